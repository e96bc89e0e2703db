// The writers of every saved value and the time stamps of the timed rewards.

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/Modules.h"
#include "state/SaveLoadData.h"
#include "state/SavedFormats.h"

namespace tb {
namespace {

using SavedFormats::WholeNumber;

// LoadDataSave passes the same true when it reads these keys, so the flag has to change on both
// sides together.
void Save(const char* key, const std::string& text) { SaveLoadData::SaveData(key, text, true); }

// The order must match the `parts` arrays below. Each word is appended to the caller's prefix, so
// "Gift" is stored as "GiftYear", "GiftMonth" and so on; renaming one cuts off the stamps already
// stored.
constexpr const char* kDateParts[] = {"Year", "Month", "Day", "Hour", "Minute", "Second"};

}  // namespace

// The score is a float in memory but is stored as a whole number, and the load reads it back
// through an integer parse.
void Modules::SaveScore() { Save("SaveScore", WholeNumber(totalScore)); }
void Modules::SaveCoin() { Save("SaveCoin", WholeNumber(totalCoin)); }
void Modules::SaveKey() { Save("SaveKey", WholeNumber(totalKey)); }
void Modules::SaveSkis() { Save("SaveSkis", WholeNumber(totalSkis)); }
void Modules::SaveHeadStart() { Save("SaveHeadStart", WholeNumber(totalHeadStart)); }
void Modules::SaveScoreBooster() { Save("SaveScoreBooster", WholeNumber(totalScoreBooster)); }
// Hero and board codes stay text: "001" would lose its zeros as a number.
void Modules::SaveBodyHero() { Save("SaveBodyHero", codeHeroUse); }
void Modules::SaveSkisHero() { Save("SaveSkisHero", codeSkisUse); }
// Levels are written as they stand; the range 0 to maxLevelItem is enforced when they are loaded.
void Modules::SaveLevelRocket() { Save("SaveLevelRocket", WholeNumber(levelUpgradeRocket)); }
void Modules::SaveLevelPower() { Save("SaveLevelPower", WholeNumber(levelUpgradePower)); }
void Modules::SaveLevelMagnet() { Save("SaveLevelMagnet", WholeNumber(levelUpgradeMagnet)); }
void Modules::SaveLevelXPoint() { Save("SaveLevelXPoint", WholeNumber(levelUpgradeXPoint)); }
void Modules::SaveLevelCable() { Save("SaveLevelCable", WholeNumber(levelUpgradeCable)); }
void Modules::SaveLevelSkis() { Save("SaveLevelSkis", WholeNumber(levelUpgradeSkis)); }
// The load takes this text apart with SplitList, so the two list formats must agree.
void Modules::SaveListHeroUnlock() { Save("SaveHeroUnlock", SavedFormats::JoinList(listHeroUnlock)); }
void Modules::SaveListSkisUnlock() { Save("SaveSkisUnlock", SavedFormats::JoinList(listSkisUnlock)); }

// The settings go out in one call instead of one write each. The rating and invitation values are
// not among them and have their own writers.
void Modules::SaveSettingValue() {
    std::vector<std::pair<std::string, std::string>> values;
    std::string code = hooks().languageCode ? hooks().languageCode(indexLanguage) : "";
    // With no language hook, or no code for the current index, the key is left out, so a language
    // saved earlier is not overwritten by an empty one.
    if (!code.empty()) values.emplace_back("SaveSetLanguage", code);
    values.emplace_back("SaveSetVolumeBG", WholeNumber(volumeBackground));
    values.emplace_back("SaveSetVolumeAT", WholeNumber(volumeAction));
    values.emplace_back("SaveReducedEffect", WholeNumber(reducedEffect));
    values.emplace_back("SaveSkyEffect", WholeNumber(skyEffect));
    values.emplace_back("SaveSensitivity", WholeNumber(valueSensitivity));
    values.emplace_back("SaveCountryEnemy", WholeNumber(countryEnemy));
    values.emplace_back("SaveCurvedWorld", WholeNumber(curvedWorld));
    SaveLoadData::SaveDataTogether(values);
}

void Modules::SaveCheckLanguage() { Save("SaveCheckLanguage", WholeNumber(autoCheckLang)); }
void Modules::SaveBonusFacebook() { Save("SaveBonusFacebook", bonusFacebook); }

// Three numbers share one key, and their order is the format: bonusFirst 1, bonusWin 0 and
// totalWin 3 give "1;0;3", which the load reads back by position. The first number is what stops
// ShowBonusFirst from paying twice after a restart.
void Modules::SaveBonusWinFirst() {
    Save("SaveBonusWinFirst",
         WholeNumber(bonusFirst) + ";" + WholeNumber(bonusWin) + ";" + WholeNumber(totalWin));
}

// Spaces never verify (the cipher table has none), so they are dropped before writing: a name
// typed with a space comes back without it instead of as a new random name.
void Modules::SaveNetworkNamePlay() { Save("NetworkNamePlay", SavedFormats::WithoutSpaces(namePlayOnline)); }
// A name made only of spaces becomes empty here, and LoadName replaces an empty name with a random
// one.
void Modules::SaveNetworkNameRoom() { Save("NetworkNameRoom", SavedFormats::WithoutSpaces(nameRoomOnline)); }

void Modules::SaveGameGuide() { Save("SaveGameGuide", gameGuide); }
void Modules::SaveRateGame() { Save("SaveRateGame", WholeNumber(clickRate)); }
// CheckNewDay also writes through this, after setting the allowance back to 5000.
void Modules::SaveCheckInviteFB() { Save("SaveCheckInviteFB", WholeNumber(coinMaxInvite)); }
void Modules::SaveDataMissions() { Save("SaveDataMissions", dataMissionsUse); }
void Modules::SaveDataChallenge() { Save("SaveDataChallenge", dataChallengeUse); }
void Modules::SaveDataMissionsOld() { Save("SaveDataMissionsOld", dataMissionsOld); }
void Modules::SaveDataChallengeOld() { Save("SaveDataChallengeOld", dataChallengeOld); }
void Modules::SaveIndexTypeTerrain() { Save("SaveIndexTypeTerrain", WholeNumber(indexTypeTerrain)); }
void Modules::SaveIndexRunTerrain() { Save("SaveIndexRunTerrain", WholeNumber(indexRunTerrain)); }
// The load undoes this with FromThousandths, so the scale must stay the same on both sides.
void Modules::SavePointRunTerrain() {
    Save("SavePointRunTerrain", SavedFormats::Thousandths(pointRunTerrain));
}
// CheckVersion keeps this key when it deletes the rest of the track position, so it can outlive
// the values saved beside it.
void Modules::SavePointHeroTerrain() {
    Save("SavePointHeroTerrain", SavedFormats::Thousandths(pointHeroTerrain));
}
void Modules::SaveCodeRunTerrain() { Save("SaveCodeRunTerrain", listCodeTerrain); }

// Writes the stamp as six separate integers, bypassing SaveLoadData; LoadOldDateTime reads them
// back the same way.
void Modules::SaveNewDateTime(const std::string& firstSave) {
    PreferenceStore* store = PreferenceStore::Current();
    if (!store) {
        Log::Error("SaveNewDateTime: no preference store is open; \"" + firstSave + "\" is not kept");
        return;
    }
    // The clock is read once for all six parts. Separate reads could straddle a change of hour:
    // the hour from 10:59:59 with the minute and second from 11:00:00 would give 10:00:00.
    const DateTime now = DateTime::Now();
    const int parts[] = {now.year, now.month, now.day, now.hour, now.minute, now.second};
    // One batch carries all six parts, so they are handed to the store together, and the flush
    // follows at once.
    PreferenceStore::Batch batch;
    for (size_t i = 0; i < 6; ++i) batch.SetInt(firstSave + kDateParts[i], parts[i]);
    store->Apply(batch);
    store->Flush();
}

// A stamp that was never saved reads as the present moment, as does any stamp while no store is
// open, so a caller measuring elapsed time finds about none.
DateTime Modules::LoadOldDateTime(const std::string& firstSave) {
    const DateTime now = DateTime::Now();
    int parts[] = {now.year, now.month, now.day, now.hour, now.minute, now.second};
    if (PreferenceStore* store = PreferenceStore::Current()) {
        // Each absent part is filled from the current time on its own. A stored month of 2 with no
        // stored day, read on the 31st, gives 31 February, which the check below turns away.
        for (size_t i = 0; i < 6; ++i) parts[i] = store->GetInt(firstSave + kDateParts[i]).value_or(parts[i]);
    }
    if (std::optional<DateTime> stored =
            DateTime::FromParts(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]))
        return *stored;
    Log::Error("LoadOldDateTime: the time stamp \"" + firstSave +
               "\" names no real moment; reading it as now");
    return now;
}

}  // namespace tb
