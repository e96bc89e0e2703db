#include "state/StartUp.h"

#include <cstdlib>
#include <string_view>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "state/Modules.h"
#include "state/ModulesFields.h"
#include "state/SaveLoadData.h"

namespace tb {

std::unique_ptr<PreferenceStore> StartUp::OpenPreferences(const std::string& directory) {
    auto store = PreferenceStore::Open({directory});
    if (!store)
        Log::Error("StartUp: no preference store in " + directory + "; the game cannot keep its progress");
    return store;
}

namespace {

// A score server of the tester's or the operator's own (a test's loopback server) in place of the
// deployment's: its scheme and host replace those of every score-server address.
void ApplyScoresAddress() {
    const char* value = std::getenv("TRUNDLEBOLT_SCORES_ADDRESS");
    if (!value || !*value) return;
    std::string base = value;
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (base.rfind("http://", 0) != 0 && base.rfind("https://", 0) != 0) {
        Log::Error("StartUp: TRUNDLEBOLT_SCORES_ADDRESS must start with http:// or https://; it is ignored");
        return;
    }
    for (std::string* link :
         {&Modules::linkPost, &Modules::linkGet, &Modules::linkGetCountry, &Modules::linkGetDataMultiplayer,
          &Modules::linkGetMissions, &Modules::linkGetChallenge}) {
        const size_t scheme = link->find("://");
        const size_t path = scheme == std::string::npos ? std::string::npos : link->find('/', scheme + 3);
        *link = base + (path == std::string::npos ? std::string("/") : link->substr(path));
    }
}

}  // namespace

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
    ApplyScoresAddress();
    // The cipher key is a secret of sorts: it is read, never written to the log.
    const Json& saved = settings->value("SaveLoadData", Json::object());
    if (saved.is_object() && saved.contains("khoaBiMat") && saved["khoaBiMat"].is_string()) {
        SaveLoadData::khoaBiMat = saved["khoaBiMat"].get<std::string>();
    } else {
        Log::Error(std::string("StartUp: ") + kSettingsFile + " has no SaveLoadData.khoaBiMat");
    }
}

}  // namespace tb
