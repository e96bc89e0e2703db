#pragma once
// Every field of Modules by its own name: for the "modules" section of the state dump, for the
// deployment settings that override defaults (server addresses), and for putting the model back
// to the defaults it had when the process started (tests, a fresh start in one process).

#include <string>

#include "platform/core/Json.h"

namespace tb {

class Engine;

class ModulesFields {
public:
    ModulesFields() = delete;

    // { "totalCoin": 0, "statusGame": "menu", "containMainGame": null, … }
    static Json Dump();
    static void AddDumpSection(Engine& engine);
    static void RestoreDefaults();
    // Sets the named fields from a JSON object of plain values; unknown names and fields that
    // hold scene objects or resources are reported and skipped. `where` names the source.
    static void ApplySettings(const Json& values, const std::string& where);
};

}  // namespace tb
