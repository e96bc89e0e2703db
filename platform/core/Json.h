#pragma once
// The JSON reader and writer that scenes, templates, the state dump and server answers share.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tb {

using Json = nlohmann::ordered_json;

// The deepest nesting of arrays and objects a document may have; the game's own files stay far
// below it.
inline constexpr int kMaxJsonDepth = 128;

// Parses text that may hold // and /* */ comments. On failure (bad syntax, nesting deeper than
// kMaxJsonDepth) logs "<where>: <reason>" and returns nothing, so a bad file never takes the game
// down.
std::optional<Json> ParseJson(const std::string& text, const std::string& where);
std::optional<Json> ReadJsonFile(const std::string& path);

}  // namespace tb
