#pragma once
// Reading optional members of asset data without ever throwing: a member of the wrong kind is
// logged and the default kept.

#include <string>

#include "platform/core/Json.h"
#include "platform/core/Log.h"

namespace tb::json_read {

inline std::string String(const Json& object, const char* key, const std::string& fallback,
                          const std::string& where) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return fallback;
    if (it->is_string()) return it->get<std::string>();
    Log::Error(where + ": \"" + key + "\" must be a text");
    return fallback;
}

inline bool Bool(const Json& object, const char* key, bool fallback, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return fallback;
    if (it->is_boolean()) return it->get<bool>();
    Log::Error(where + ": \"" + key + "\" must be true or false");
    return fallback;
}

}  // namespace tb::json_read
