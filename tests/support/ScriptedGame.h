#pragma once
// What the tests that drive the game executable share: the saved data of a data folder, written
// and read the way the game does it, and the files a run leaves behind.

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/core/Json.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/SaveLoadData.h"
#include "state/StartUp.h"

namespace tb::testing {

// The saved data of a data folder, enciphered with this device's key, which the game takes from
// the device identifier as it loads.
class SavedData {
public:
    explicit SavedData(const std::string& folder)
        : store_(StartUp::OpenPreferences(folder)), previousKey_(SaveLoadData::khoaBiMat) {
        if (store_) SaveLoadData::khoaBiMat = store_->deviceIdentifier().substr(0, 5);
    }
    ~SavedData() { SaveLoadData::khoaBiMat = previousKey_; }
    SavedData(const SavedData&) = delete;
    SavedData& operator=(const SavedData&) = delete;

    bool open() const { return store_ != nullptr; }
    void Write(const char* key, const std::string& value) const { SaveLoadData::SaveData(key, value, true); }
    std::string Read(const char* key) const { return SaveLoadData::LoadData(key, true); }

private:
    std::unique_ptr<PreferenceStore> store_;
    std::string previousKey_;
};

// A state dump or other JSON the run wrote; null when it is missing, discarded when it is broken.
inline Json ReadJson(const std::string& path) {
    std::ifstream in(path);
    if (!in) return nullptr;
    return Json::parse(in, nullptr, false);
}

// A whole text file (a run's log); empty when it is missing.
inline std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether a state dump lists this root among the active ones.
inline bool Shows(const Json& dump, const std::string& root) {
    const Json& active = dump["active"];
    return std::find(active.begin(), active.end(), root) != active.end();
}

// The shell line that plays one of docs/scripts headless in `folder`, on the data folder "prefs"
// there, with seed 3 and the log in run.log.
inline std::string ScriptRunCommand(const std::string& folder, const std::string& scriptName) {
    return "cd '" + folder + "' && TRUNDLEBOLT_ASSETS='" + TB_ASSETS_DIR +
           "' '" TB_BIN_DIR "/trundlebolt' --headless --prefs prefs --seed 3 --script '" TB_SOURCE_DIR
           "/docs/scripts/" +
           scriptName + "' > run.log 2>&1";
}

}  // namespace tb::testing
