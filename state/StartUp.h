#pragma once
// What the game executable does before its first scene: it opens the preference store in the
// data folder (before the engine, so the store outlives every component that may still save),
// then applies the deployment settings and puts the model into the state dump.

#include <memory>
#include <string>

#include "platform/prefs/PreferenceStore.h"

namespace tb {

class Engine;

class StartUp {
public:
    StartUp() = delete;

    // Nothing, with a log line, when the folder cannot hold a store.
    static std::unique_ptr<PreferenceStore> OpenPreferences(const std::string& directory);
    // Reads assets/settings/Deployment.json and adds the "modules" dump section.
    static void Prepare(Engine& engine);

    static constexpr const char* kSettingsFile = "settings/Deployment.json";
};

}  // namespace tb
