/*
 * Turns text or a whole file into JSON, reporting failure as an empty optional and a log line
 * instead of an exception. ReadJsonFile loads the file into memory and passes it to ParseJson with
 * the path as the label.
 */
#include "platform/core/Json.h"

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace tb {

std::optional<Json> ParseJson(const std::string& text, const std::string& where) {
    try {
        return Json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const Json::exception& e) {
        Log::Error(where + ": invalid JSON: " + e.what());
        return std::nullopt;
    }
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
