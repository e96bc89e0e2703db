#pragma once
// Every field of Modules by its own name, in the order of state/ModulesFieldList.h: for the
// "modules" section of the state dump, for the deployment settings that override defaults (server
// addresses), for putting the model back to its declared defaults (tests, a fresh start in one
// process) and for the run reset.

#include <string>

#include "platform/core/Json.h"
#include "state/ModulesFieldList.h"

namespace tb {

class Engine;

class ModulesFields {
public:
    ModulesFields() = delete;

    // { "totalCoin": 0, "statusGame": "menu", "containMainGame": null, … }
    static Json Dump();
    static void AddDumpSection(Engine& engine);
    static void RestoreDefaults();
    // The declared defaults of the fields that the run reset restores at that point of
    // Modules::ResetGame: `reset` as it begins, `resetLast` as it ends.
    static void RestoreForRun(ModulesReset when);
    // Sets the named fields from a JSON object of plain values; unknown names and fields that
    // hold scene objects or resources are reported and skipped. `where` names the source.
    static void ApplySettings(const Json& values, const std::string& where);
};

}  // namespace tb
