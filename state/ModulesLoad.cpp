// The start-up load of every saved value, in the order the rest of the game relies on.

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/Modules.h"
#include "state/SaveLoadData.h"
#include "state/SavedFormats.h"

namespace tb {
namespace {

// The saved text of a value, or its load default when nothing valid is saved.
std::string Load(const char* key, const char* loadDefault) {
    std::string text = SaveLoadData::LoadData(key, true);
    return text.empty() ? loadDefault : text;
}

int LoadNumber(const char* key, const char* loadDefault) {
    return Modules::IntParseFast(Load(key, loadDefault));
}

std::string LoadName(const char* key, const char* prefix) {
    std::string name = SavedFormats::WithoutSpaces(SaveLoadData::LoadData(key, true));
    if (name.empty()) name = prefix + std::to_string(Random::Range(0, 1000));
    return name;
}

void CheckVersion() {
    PreferenceStore* store = PreferenceStore::Current();
    const int stored = store ? store->GetInt("SaveVersionCode").value_or(0) : 0;
    if (stored == Modules::versionCode) return;
    if (store) {
        store->SetInt("SaveVersionCode", Modules::versionCode);
        store->Flush();
    }
    // The hero's distance stays: only the track layout changed meaning.
    for (const char* key :
         {"SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain", "SaveCodeRunTerrain"})
        SaveLoadData::DeleteVar(key);
}

void CheckNewDay() {
    std::vector<int> old = SavedFormats::SplitNumbers(Load("SaveOldDay", "1;1;2000"), 3);
    const DateTime today = DateTime::Now();
    if (today.day == old[0] && today.month == old[1] && today.year == old[2]) {
        Modules::newMissions = false;
        Modules::newChallenge = false;
        return;
    }
    Modules::newMissions = true;
    Modules::newChallenge = true;
    SaveLoadData::SaveData(
        "SaveOldDay",
        std::to_string(today.day) + ";" + std::to_string(today.month) + ";" + std::to_string(today.year),
        true);
    Modules::coinMaxInvite = 5000;
    Modules::SaveCheckInviteFB();
}

}  // namespace

void Modules::LoadDataSave() {
    // 1. The cipher key of this device, before any enciphered value is touched.
    if (PreferenceStore* store = PreferenceStore::Current()) {
        SaveLoadData::khoaBiMat = store->deviceIdentifier().substr(0, 5);
    } else {
        Log::Error("LoadDataSave: no preference store is open; every value takes its default");
    }

    // 2. Currencies and totals.
    totalScore = static_cast<float>(LoadNumber("SaveScore", SavedFormats::WholeNumber(totalScore).c_str()));
    // A store edited by hand (or a number that wrapped in an older build) never gives a negative
    // currency.
    totalCoin = std::max(0, LoadNumber("SaveCoin", "0"));
    totalKey = std::max(0, LoadNumber("SaveKey", "0"));
    totalSkis = std::max(0, LoadNumber("SaveSkis", "5"));
    totalHeadStart = std::max(0, LoadNumber("SaveHeadStart", "3"));
    totalScoreBooster = std::max(0, LoadNumber("SaveScoreBooster", "0"));

    // 3. The selected hero and board.
    codeHeroUse = Load("SaveBodyHero", "001");
    codeSkisUse = Load("SaveSkisHero", "001");

    // 4. Upgrade levels.
    const auto level = [](const char* key) { return std::clamp(LoadNumber(key, "0"), 0, maxLevelItem); };
    levelUpgradeRocket = level("SaveLevelRocket");
    levelUpgradePower = level("SaveLevelPower");
    levelUpgradeMagnet = level("SaveLevelMagnet");
    levelUpgradeXPoint = level("SaveLevelXPoint");
    levelUpgradeCable = level("SaveLevelCable");
    levelUpgradeSkis = level("SaveLevelSkis");

    // 5. Unlocks.
    listHeroUnlock = SavedFormats::SplitList(Load("SaveHeroUnlock", "001"));
    listSkisUnlock = SavedFormats::SplitList(Load("SaveSkisUnlock", "001"));

    // 6.
    bonusFacebook = Load("SaveBonusFacebook", "No");

    // 7. The language.
    if (hooks().chooseLanguage) hooks().chooseLanguage();
    if (indexLanguage < 0) indexLanguage = 0;
    if (fbName == "Null" && hooks().text) fbName = hooks().text("topNoName", indexLanguage);

    // 8. Settings.
    volumeBackground = LoadNumber("SaveSetVolumeBG", "1");
    volumeAction = LoadNumber("SaveSetVolumeAT", "1");
    reducedEffect = LoadNumber("SaveReducedEffect", "0");
    skyEffect = LoadNumber("SaveSkyEffect", "0");
    valueSensitivity = std::clamp(LoadNumber("SaveSensitivity", "60"), 0, 100);
    countryEnemy = LoadNumber("SaveCountryEnemy", "1");
    curvedWorld = LoadNumber("SaveCurvedWorld", "1");
    clickRate = LoadNumber("SaveRateGame", "0");
    coinMaxInvite = LoadNumber("SaveCheckInviteFB", "5000");

    // 9. A new data layout forgets the saved track position.
    CheckVersion();

    // 10. The saved track position.
    indexTypeTerrain = LoadNumber("SaveIndexTypeTerrain", "0");
    indexRunTerrain = LoadNumber("SaveIndexRunTerrain", "0");
    pointRunTerrain = SavedFormats::FromThousandths(Load("SavePointRunTerrain", "0"));
    pointHeroTerrain = SavedFormats::FromThousandths(Load("SavePointHeroTerrain", "0"));
    listCodeTerrain = SaveLoadData::LoadData("SaveCodeRunTerrain", true);

    // 11.
    gameGuide = Load("SaveGameGuide", "YES");

    // 12. A new calendar day brings new goals and a fresh invitation allowance.
    CheckNewDay();

    // 13. Mission and challenge goals.
    dataMissionsUse = SaveLoadData::LoadData("SaveDataMissions", true);
    dataChallengeUse = SaveLoadData::LoadData("SaveDataChallenge", true);
    dataMissionsOld = SaveLoadData::LoadData("SaveDataMissionsOld", true);
    dataChallengeOld = SaveLoadData::LoadData("SaveDataChallengeOld", true);

    // 14. Online names.
    namePlayOnline = LoadName("NetworkNamePlay", "Play");
    nameRoomOnline = LoadName("NetworkNameRoom", "Room");

    // 15.
    std::vector<int> win = SavedFormats::SplitNumbers(Load("SaveBonusWinFirst", "0;0;0"), 3);
    bonusFirst = win[0];
    bonusWin = win[1];
    totalWin = win[2];
}

}  // namespace tb
