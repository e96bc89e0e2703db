#pragma once
// A fresh model, a fresh preference store in a temporary folder and an engine for each test.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/wiring/WireGame.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/Modules.h"
#include "state/ModulesFields.h"
#include "state/SaveLoadData.h"
#include "tests/prefs/TempDir.h"

namespace tb::testing {

inline constexpr const char* kMachineA = "0123456789abcdef0123456789abcdef";
inline constexpr const char* kMachineB = "fedcba9876543210fedcba9876543210";

class StateTest : public ::testing::Test {
protected:
    // The game is wired as the game wires it; the model's hooks that wiring installed are then
    // put aside, so each test sets only its own.
    StateTest() : engine(TB_ASSETS_DIR) {
        Log::SetQuiet(true);
        WireGame();
        installedHooks = Modules::hooks();
        ModulesFields::RestoreDefaults();
        Modules::hooks() = {};
        SaveLoadData::khoaBiMat = "Zq7Tb2";
        store = OpenStore(kMachineA);
    }
    ~StateTest() override {
        store.reset();
        ModulesFields::RestoreDefaults();
        Modules::hooks() = installedHooks;
        Log::SetQuiet(false);
    }

    // Reopens the store as a device with this machine id would see it.
    std::unique_ptr<PreferenceStore> OpenStore(const char* machineId) {
        store.reset();
        std::ofstream(dir / "machine-id", std::ios::trunc) << machineId << "\n";
        auto opened = PreferenceStore::Open({dir.str(), dir / "machine-id"});
        EXPECT_TRUE(opened);
        return opened;
    }
    // A new launch: the model back at its declared defaults, the saved data loaded again.
    void Relaunch() {
        ModulesFields::RestoreDefaults();
        Modules::LoadDataSave();
    }
    std::string Plain(const std::string& key) const { return store->GetString(key).value_or("<absent>"); }

    TempDir dir;
    Engine engine;
    ModulesHooks installedHooks;
    std::unique_ptr<PreferenceStore> store;
};

}  // namespace tb::testing
