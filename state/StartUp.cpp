#include "state/StartUp.h"

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "state/ModulesFields.h"
#include "state/SaveLoadData.h"

namespace tb {

std::unique_ptr<PreferenceStore> StartUp::OpenPreferences(const std::string& directory) {
    auto store = PreferenceStore::Open({directory});
    if (!store)
        Log::Error("StartUp: no preference store in " + directory + "; the game cannot keep its progress");
    return store;
}

void StartUp::Prepare(Engine& engine) {
    ModulesFields::AddDumpSection(engine);

    const std::string path = engine.FindAsset(kSettingsFile);
    std::optional<Json> settings = path.empty() ? std::nullopt : ReadJsonFile(path);
    if (!settings || !settings->is_object()) {
        Log::Error(std::string("StartUp: ") + kSettingsFile +
                   " is missing or unreadable; the built-in addresses apply");
        return;
    }
    if (settings->contains("Modules")) ModulesFields::ApplySettings((*settings)["Modules"], kSettingsFile);
    // The cipher key is a secret of sorts: it is read, never written to the log.
    const Json& saved = settings->value("SaveLoadData", Json::object());
    if (saved.is_object() && saved.contains("khoaBiMat") && saved["khoaBiMat"].is_string()) {
        SaveLoadData::khoaBiMat = saved["khoaBiMat"].get<std::string>();
    } else {
        Log::Error(std::string("StartUp: ") + kSettingsFile + " has no SaveLoadData.khoaBiMat");
    }
}

}  // namespace tb
