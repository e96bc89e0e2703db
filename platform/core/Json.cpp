#include "platform/core/Json.h"

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace tb {

namespace {
struct TooDeep {};
}  // namespace

std::optional<Json> ParseJson(const std::string& text, const std::string& where) {
    // Everything that walks a document (the scene builder, template copies, the destructor of a
    // document) recurses once a level; a file nested thousands deep would overflow the stack.
    const auto limitDepth = [](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth)
            throw TooDeep{};
        return true;
    };
    try {
        return Json::parse(text, limitDepth, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const Json::exception& e) {
        Log::Error(where + ": invalid JSON: " + e.what());
    } catch (const TooDeep&) {
        Log::Error(where + ": invalid JSON: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }
    return std::nullopt;
}

std::optional<Json> ReadJsonFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error(path + ": cannot open file");
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return ParseJson(buffer.str(), path);
}

}  // namespace tb
