// The catalogue of saved values: the first launch, every writer's format, and the start-up load.

#include <regex>

#include "state/DateTime.h"
#include "tests/state/StateFixture.h"

namespace tb {
namespace {

using testing::kMachineB;
using testing::StateTest;

// The form in which SaveOldDay is stored: day, month and year without leading zeros, so day 5 of
// month 3 starts with "5;3;".
std::string Today() {
    DateTime now = DateTime::Now();
    return std::to_string(now.day) + ";" + std::to_string(now.month) + ";" + std::to_string(now.year);
}

// With nothing stored, LoadDataSave must fill each field with its starting value, which need not
// be zero: the player begins with 5 skis, 3 head starts and a score of 100. The same call also
// writes to the store, as the last checks show.
TEST_F(StateTest, AFirstLaunchStartsFromTheLoadDefaults) {
    Modules::LoadDataSave();
    Json m = ModulesFields::Dump();
    EXPECT_EQ(m["totalKey"], 0);
    EXPECT_EQ(m["totalCoin"], 0);
    EXPECT_EQ(m["totalSkis"], 5);
    EXPECT_EQ(m["totalHeadStart"], 3);
    EXPECT_EQ(m["totalScoreBooster"], 0);
    EXPECT_EQ(m["totalScore"], 100.0);
    EXPECT_EQ(m["codeHeroUse"], "001");
    EXPECT_EQ(m["codeSkisUse"], "001");
    // The first hero and the first skis are unlocked from the start, which matches the codes in
    // use above.
    EXPECT_EQ(m["listHeroUnlock"], Json::array({"001"}));
    EXPECT_EQ(m["listSkisUnlock"], Json::array({"001"}));
    for (const char* level : {"levelUpgradePower", "levelUpgradeMagnet", "levelUpgradeRocket",
                              "levelUpgradeXPoint", "levelUpgradeCable", "levelUpgradeSkis"})
        EXPECT_EQ(m[level], 0) << level;
    EXPECT_EQ(m["gameGuide"], "YES");
    EXPECT_EQ(m["indexLanguage"], 0);
    EXPECT_EQ(m["newMissions"], true);
    EXPECT_EQ(m["newChallenge"], true);
    EXPECT_EQ(m["coinMaxInvite"], 5000);
    EXPECT_EQ(m["bonusFacebook"], "No");
    EXPECT_EQ(m["volumeBackground"], 1);
    EXPECT_EQ(m["valueSensitivity"], 60);
    EXPECT_EQ(m["pointRunTerrain"], 0.0);
    EXPECT_EQ(m["bonusFirst"], 0);
    // The number in these names differs from launch to launch, so only the pattern can be checked:
    // the word and one to three digits.
    EXPECT_TRUE(std::regex_match(m["namePlayOnline"].get<std::string>(), std::regex("Play[0-9]{1,3}")));
    EXPECT_TRUE(std::regex_match(m["nameRoomOnline"].get<std::string>(), std::regex("Room[0-9]{1,3}")));
    // The first load stamps the layout version, the day and the invite allowance, so that the next
    // launch can tell whether the version or the day has changed.
    EXPECT_EQ(store->GetInt("SaveVersionCode"), 2);
    EXPECT_EQ(SaveLoadData::LoadData("SaveOldDay", true), Today());
    EXPECT_EQ(SaveLoadData::LoadData("SaveCheckInviteFB", true), "5000");
    // The cipher key is this device's, not the built-in one.
    EXPECT_EQ(SaveLoadData::khoaBiMat, store->deviceIdentifier().substr(0, 5));
}

// Each writer's stored text, and the value that the next launch reads back from it.
TEST_F(StateTest, EveryWriterStoresItsFormatAndTheNextLaunchReadsItBack) {
    // This load sets the cipher key from the device. Without it the writers would encipher their
    // copies with another key, and the relaunch would reject them all.
    Modules::LoadDataSave();
    struct Case {
        const char* key;
        std::function<void()> change;  // sets the field and calls its writer
        const char* stored;
        std::function<void()> check;  // after the relaunch
    };
    using M = Modules;
    // Each row takes one field through its writer, the stored text and the next launch. A new
    // saved value needs a row here.
    const Case cases[] = {
        {"SaveScore",
         [] {
             // The fraction is cut off on saving: 2500.5 is stored as "2500" and comes back as
             // 2500.
             M::totalScore = 2500.5f;
             M::SaveScore();
         },
         "2500", [] { EXPECT_EQ(M::totalScore, 2500); }},
        {"SaveCoin",
         [] {
             M::totalCoin = 1234;
             M::SaveCoin();
         },
         "1234", [] { EXPECT_EQ(M::totalCoin, 1234); }},
        {"SaveKey",
         [] {
             M::totalKey = 7;
             M::SaveKey();
         },
         "7", [] { EXPECT_EQ(M::totalKey, 7); }},
        {"SaveSkis",
         [] {
             // A saved zero has to stay zero. Treating it like a missing value would give the
             // player the 5 skis of a first launch again.
             M::totalSkis = 0;
             M::SaveSkis();
         },
         "0", [] { EXPECT_EQ(M::totalSkis, 0); }},
        {"SaveHeadStart",
         [] {
             M::totalHeadStart = 10;
             M::SaveHeadStart();
         },
         "10", [] { EXPECT_EQ(M::totalHeadStart, 10); }},
        {"SaveScoreBooster",
         [] {
             M::totalScoreBooster = 6;
             M::SaveScoreBooster();
         },
         "6", [] { EXPECT_EQ(M::totalScoreBooster, 6); }},
        {"SaveBodyHero",
         [] {
             M::codeHeroUse = "004";
             M::SaveBodyHero();
         },
         "004", [] { EXPECT_EQ(M::codeHeroUse, "004"); }},
        {"SaveSkisHero",
         [] {
             M::codeSkisUse = "003";
             M::SaveSkisHero();
         },
         "003", [] { EXPECT_EQ(M::codeSkisUse, "003"); }},
        {"SaveLevelRocket",
         [] {
             M::levelUpgradeRocket = 1;
             M::SaveLevelRocket();
         },
         "1", [] { EXPECT_EQ(M::levelUpgradeRocket, 1); }},
        {"SaveLevelPower",
         [] {
             M::levelUpgradePower = 2;
             M::SaveLevelPower();
         },
         "2", [] { EXPECT_EQ(M::levelUpgradePower, 2); }},
        {"SaveLevelMagnet",
         [] {
             M::levelUpgradeMagnet = 3;
             M::SaveLevelMagnet();
         },
         "3", [] { EXPECT_EQ(M::levelUpgradeMagnet, 3); }},
        {"SaveLevelXPoint",
         [] {
             M::levelUpgradeXPoint = 4;
             M::SaveLevelXPoint();
         },
         "4", [] { EXPECT_EQ(M::levelUpgradeXPoint, 4); }},
        {"SaveLevelCable",
         [] {
             M::levelUpgradeCable = 5;
             M::SaveLevelCable();
         },
         "5", [] { EXPECT_EQ(M::levelUpgradeCable, 5); }},
        {"SaveLevelSkis",
         [] {
             M::levelUpgradeSkis = 10;
             M::SaveLevelSkis();
         },
         "10", [] { EXPECT_EQ(M::levelUpgradeSkis, 10); }},
        {"SaveHeroUnlock",
         [] {
             // Lists are joined with semicolons, so a code that contained one would come back as
             // two.
             M::listHeroUnlock = {"001", "002"};
             M::SaveListHeroUnlock();
         },
         "001;002",
         [] {
             EXPECT_EQ(M::listHeroUnlock, (std::vector<std::string>{"001", "002"}));
         }},
        {"SaveSkisUnlock",
         [] {
             // An empty list is stored as empty text, which the loader cannot tell from a missing
             // value, so the default list with "001" comes back.
             M::listSkisUnlock = {};
             M::SaveListSkisUnlock();
         },
         "", [] { EXPECT_EQ(M::listSkisUnlock, std::vector<std::string>{"001"}); }},
        {"SaveBonusFacebook",
         [] {
             M::bonusFacebook = "Yes";
             M::SaveBonusFacebook();
         },
         "Yes", [] { EXPECT_EQ(M::bonusFacebook, "Yes"); }},
        {"SaveBonusWinFirst",
         [] {
             // Three fields share one key, in the order bonusFirst, bonusWin, totalWin. The three
             // different numbers reveal a swap between writer and loader.
             M::bonusFirst = 1;
             M::bonusWin = 2;
             M::totalWin = 13;
             M::SaveBonusWinFirst();
         },
         "1;2;13",
         [] {
             EXPECT_EQ(std::vector<int>({M::bonusFirst, M::bonusWin, M::totalWin}),
                       std::vector<int>({1, 2, 13}));
         }},
        {"NetworkNamePlay",
         [] {
             // The writer takes the spaces out before saving. The cipher table has no space, so a
             // name stored with one would fail its verification and be lost at the next launch.
             M::namePlayOnline = "Big Bob";
             M::SaveNetworkNamePlay();
         },
         "BigBob", [] { EXPECT_EQ(M::namePlayOnline, "BigBob"); }},
        {"NetworkNameRoom",
         [] {
             // Spaces at both ends go as well as those between the words.
             M::nameRoomOnline = " Fast Lane ";
             M::SaveNetworkNameRoom();
         },
         "FastLane", [] { EXPECT_EQ(M::nameRoomOnline, "FastLane"); }},
        {"SaveGameGuide",
         [] {
             M::gameGuide = "NO";
             M::SaveGameGuide();
         },
         "NO", [] { EXPECT_EQ(M::gameGuide, "NO"); }},
        {"SaveRateGame",
         [] {
             M::clickRate = 1;
             M::SaveRateGame();
         },
         "1", [] { EXPECT_EQ(M::clickRate, 1); }},
        {"SaveCheckInviteFB",
         [] {
             M::coinMaxInvite = 4100;
             M::SaveCheckInviteFB();
         },
         "4100", [] { EXPECT_EQ(M::coinMaxInvite, 4100); }},
        {"SaveDataMissions",
         [] {
             M::dataMissionsUse = "a;b;3;50;0;500";
             M::SaveDataMissions();
         },
         "a;b;3;50;0;500", [] { EXPECT_EQ(M::dataMissionsUse, "a;b;3;50;0;500"); }},
        {"SaveDataChallenge",
         [] {
             // The comma in "2,5" is in the cipher table, so the text survives whole, and the
             // semicolons are kept as part of the data.
             M::dataChallengeUse = "x;y;RUN;1;2,5";
             M::SaveDataChallenge();
         },
         "x;y;RUN;1;2,5", [] { EXPECT_EQ(M::dataChallengeUse, "x;y;RUN;1;2,5"); }},
        {"SaveDataMissionsOld",
         [] {
             M::dataMissionsOld = "old";
             M::SaveDataMissionsOld();
         },
         "old", [] { EXPECT_EQ(M::dataMissionsOld, "old"); }},
        {"SaveDataChallengeOld",
         [] {
             M::dataChallengeOld = "older";
             M::SaveDataChallengeOld();
         },
         "older", [] { EXPECT_EQ(M::dataChallengeOld, "older"); }},
        {"SaveIndexTypeTerrain",
         [] {
             M::indexTypeTerrain = 1;
             M::SaveIndexTypeTerrain();
         },
         "1", [] { EXPECT_EQ(M::indexTypeTerrain, 1); }},
        {"SaveIndexRunTerrain",
         [] {
             M::indexRunTerrain = 17;
             M::SaveIndexRunTerrain();
         },
         "17", [] { EXPECT_EQ(M::indexRunTerrain, 17); }},
        {"SavePointRunTerrain",
         [] {
             // Distances are stored as whole thousandths: -2.5 * 1000 gives "-2500", and loading
             // divides by 1000 again. The sign must survive the trip.
             M::pointRunTerrain = -2.5f;
             M::SavePointRunTerrain();
         },
         "-2500", [] { EXPECT_FLOAT_EQ(M::pointRunTerrain, -2.5f); }},
        {"SavePointHeroTerrain",
         [] {
             M::pointHeroTerrain = 0.25f;
             M::SavePointHeroTerrain();
         },
         "250", [] { EXPECT_FLOAT_EQ(M::pointHeroTerrain, 0.25f); }},
        {"SaveCodeRunTerrain",
         [] {
             M::listCodeTerrain = "A00;B01;C02";
             M::SaveCodeRunTerrain();
         },
         "A00;B01;C02", [] { EXPECT_EQ(M::listCodeTerrain, "A00;B01;C02"); }},
        {"SaveCheckLanguage",
         [] {
             M::autoCheckLang = 0;
             M::SaveCheckLanguage();
         },
         "0", [] {}},
    };
    // All writers run before anything is checked, so one that overwrites another's key is caught.
    for (const Case& c : cases) c.change();
    for (const Case& c : cases) {
        // The first check reads the raw text in the store; the second also needs the enciphered
        // copy to be present and to agree.
        EXPECT_EQ(Plain(c.key), c.stored) << c.key;
        EXPECT_EQ(SaveLoadData::LoadData(c.key, true), c.stored) << c.key;
    }
    // One relaunch serves all rows, and each check then sees only what the store gave back.
    Relaunch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        c.check();
    }
}

TEST_F(StateTest, TheSettingsAreWrittenTogether) {
    Modules::LoadDataSave();
    // The language is saved as a code, not as its index, so index 7 must end up as "JP". The hook
    // stands for the language tables and answers "EN" for every other index, which would expose a
    // wrong index.
    Modules::hooks().languageCode = [](int index) {
        return index == 7 ? std::string("JP") : std::string("EN");
    };
    Modules::indexLanguage = 7;
    Modules::volumeBackground = 0;
    Modules::volumeAction = 0;
    Modules::reducedEffect = 2;
    Modules::skyEffect = 1;
    Modules::valueSensitivity = 35;
    Modules::countryEnemy = 0;
    Modules::curvedWorld = 0;
    // A single call writes all eight settings; they have no writers of their own in this test.
    Modules::SaveSettingValue();
    const std::pair<const char*, const char*> stored[] = {
        {"SaveSetLanguage", "JP"},  {"SaveSetVolumeBG", "0"}, {"SaveSetVolumeAT", "0"},
        {"SaveReducedEffect", "2"}, {"SaveSkyEffect", "1"},   {"SaveSensitivity", "35"},
        {"SaveCountryEnemy", "0"},  {"SaveCurvedWorld", "0"},
    };
    for (const auto& [key, text] : stored) EXPECT_EQ(SaveLoadData::LoadData(key, true), text) << key;
    Relaunch();
    EXPECT_EQ(Modules::volumeBackground, 0);
    EXPECT_EQ(Modules::reducedEffect, 2);
    EXPECT_EQ(Modules::valueSensitivity, 35);
    EXPECT_EQ(Modules::curvedWorld, 0);

    // Without the language tables no code is known, and the saved language is left alone.
    Modules::hooks().languageCode = nullptr;
    Modules::SaveSettingValue();
    EXPECT_EQ(SaveLoadData::LoadData("SaveSetLanguage", true), "JP");
}

// Four values are saved through their writers and each is spoiled in its own way: a space, a
// colon, an edited text and a missing copy. Each must fall back to its own default without
// stopping the rest of the load.
TEST_F(StateTest, BadSavedValuesReadAsTheirDefaults) {
    Modules::LoadDataSave();
    Modules::totalCoin = 900;
    Modules::SaveCoin();
    Modules::totalKey = 12;
    Modules::SaveKey();
    Modules::codeHeroUse = "a b";  // a space is outside the cipher table
    Modules::SaveBodyHero();
    // The colon is dropped from the copy, which then deciphers to "Yes" and does not match the
    // stored "Yes:".
    Modules::bonusFacebook = "Yes:";
    Modules::SaveBonusFacebook();
    store->SetString("SaveCoin", "90000");  // edited by hand, copy left as it was
    store->DeleteKey("SaveKeymh");
    Relaunch();
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Modules::totalKey, 0);
    EXPECT_EQ(Modules::codeHeroUse, "001");
    EXPECT_EQ(Modules::bonusFacebook, "No");
}

// The cipher key comes from the device identifier, so on another machine the copies no longer
// decipher to the plain texts and the values read as missing.
TEST_F(StateTest, AStoreMovedToAnotherDeviceReadsAsAFirstLaunch) {
    Modules::LoadDataSave();
    Modules::totalCoin = 900;
    Modules::SaveCoin();
    Modules::listHeroUnlock = {"001", "003"};
    Modules::SaveListHeroUnlock();
    store = OpenStore(kMachineB);
    Relaunch();
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Modules::listHeroUnlock, std::vector<std::string>{"001"});
    // Back on the first machine the coins are there again: the launch in between fell back to the
    // defaults in memory but did not write them over SaveCoin.
    store = OpenStore(testing::kMachineA);
    Relaunch();
    EXPECT_EQ(Modules::totalCoin, 900);
}

// Splitting "001;;002" must give three pieces, the middle one empty. Skipping empty pieces would
// move the later ones to other positions.
TEST_F(StateTest, AStoredListKeepsItsEmptyPieces) {
    Modules::LoadDataSave();
    SaveLoadData::SaveData("SaveHeroUnlock", "001;;002", true);
    Relaunch();
    EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001", "", "002"}));
}

// The track is kept in four values: its type, its index, its distance and its list of codes. When
// the stored version is not the current one, the load deletes all four and stamps version 2, while
// the hero's distance stays.
TEST_F(StateTest, ANewLayoutVersionForgetsTheTrackButNotTheHeroDistance) {
    Modules::LoadDataSave();
    Modules::indexTypeTerrain = 1;
    Modules::SaveIndexTypeTerrain();
    Modules::indexRunTerrain = 9;
    Modules::SaveIndexRunTerrain();
    Modules::pointRunTerrain = 120.5f;
    Modules::SavePointRunTerrain();
    Modules::pointHeroTerrain = 80.25f;
    Modules::SavePointHeroTerrain();
    Modules::listCodeTerrain = "A00;B01";
    Modules::SaveCodeRunTerrain();

    Relaunch();  // same version: all kept
    EXPECT_EQ(Modules::indexRunTerrain, 9);
    EXPECT_EQ(Modules::listCodeTerrain, "A00;B01");

    // Puts the store back to an older layout; the saved values themselves are still intact and
    // would verify.
    store->SetInt("SaveVersionCode", 1);
    Relaunch();
    EXPECT_EQ(store->GetInt("SaveVersionCode"), 2);
    EXPECT_EQ(Modules::indexTypeTerrain, 0);
    EXPECT_EQ(Modules::indexRunTerrain, 0);
    EXPECT_EQ(Modules::pointRunTerrain, 0);
    EXPECT_EQ(Modules::listCodeTerrain, "");
    // Stored as "80250" thousandths and read back as 80.25, untouched by the version change.
    EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, 80.25f);
    // Each of the four track values is looked up once, two by their plain key and two by the key
    // of their copy, since a deletion must remove both halves.
    for (const char* key :
         {"SaveIndexTypeTerrain", "SaveIndexRunTerrainmh", "SavePointRunTerrain", "SaveCodeRunTerrainmh"})
        EXPECT_FALSE(store->HasKey(key)) << key;
}

// The load compares the stored day with today. If they differ it asks for new missions and a new
// challenge and puts the invite allowance back to 5000.
TEST_F(StateTest, ANewCalendarDayBringsNewGoalsAndAFreshInviteAllowance) {
    Modules::LoadDataSave();  // stamps today
    // A partly used allowance, unlike the full 5000, shows whether a launch has refilled it.
    Modules::coinMaxInvite = 1200;
    Modules::SaveCheckInviteFB();

    Relaunch();  // the same day
    EXPECT_FALSE(Modules::newMissions);
    EXPECT_FALSE(Modules::newChallenge);
    EXPECT_EQ(Modules::coinMaxInvite, 1200);

    DateTime now = DateTime::Now();
    for (int yearShift : {-1, +1}) {  // a later day, or an earlier one after a clock change
        // Day and month stay today's and only the year differs, so the comparison has to include
        // the year, and any difference counts, not just a later day.
        SaveLoadData::SaveData("SaveOldDay",
                               std::to_string(now.day) + ";" + std::to_string(now.month) + ";" +
                                   std::to_string(now.year + yearShift),
                               true);
        // Used up again in each round, because the relaunch of the round before has refilled it.
        Modules::coinMaxInvite = 1200;
        Modules::SaveCheckInviteFB();
        Relaunch();
        EXPECT_TRUE(Modules::newMissions) << yearShift;
        EXPECT_TRUE(Modules::newChallenge) << yearShift;
        EXPECT_EQ(Modules::coinMaxInvite, 5000) << yearShift;
        // The refilled allowance and today's stamp must also reach the store. Otherwise the next
        // launch would find the old day again and hand out everything once more.
        EXPECT_EQ(SaveLoadData::LoadData("SaveCheckInviteFB", true), "5000") << yearShift;
        EXPECT_EQ(SaveLoadData::LoadData("SaveOldDay", true), Today()) << yearShift;
    }
}

// The chooseLanguage hook records what is already loaded when it is called, which fixes its place
// in the load order.
TEST_F(StateTest, TheLanguageIsChosenAfterTheUnlocksAndBeforeTheSettings) {
    // The values are saved before the first load, so the key that LoadDataSave will derive is set
    // by hand. With another key both would fail to verify and the hook would see defaults.
    SaveLoadData::khoaBiMat = store->deviceIdentifier().substr(0, 5);
    SaveLoadData::SaveData("SaveBonusFacebook", "Yes", true);
    SaveLoadData::SaveData("SaveSetVolumeBG", "0", true);
    std::string seenFacebook;
    // No load gives -1, so this value would remain only if the hook were never called.
    int seenVolume = -1;
    Modules::hooks().chooseLanguage = [&] {
        seenFacebook = Modules::bonusFacebook;
        seenVolume = Modules::volumeBackground;
        // A negative index stands for a bad choice; the load must turn it into 0 before it is used
        // to look up texts.
        Modules::indexLanguage = -3;
    };
    // The answer contains both arguments, so the expected "topNoName 0" shows which text was asked
    // for and that the index had been corrected by then.
    Modules::hooks().text = [](const std::string& key, int index) {
        return key + " " + std::to_string(index);
    };
    Modules::LoadDataSave();
    EXPECT_EQ(seenFacebook, "Yes");
    // The saved volume is 0, but the hook still sees the default 1, as the settings are read after
    // it.
    EXPECT_EQ(seenVolume, 1);
    EXPECT_EQ(Modules::indexLanguage, 0);
    EXPECT_EQ(Modules::fbName, "topNoName 0");
    // The placeholder name is only for a player without one; a name already set must survive
    // another load.
    Modules::fbName = "Ana";
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::fbName, "Ana");
}

// A stamp is stored as six integers, the given name followed by Year, Month, Day, Hour, Minute and
// Second. They have no enciphered copy, so nothing verifies them and the loader must cope with any
// number.
TEST_F(StateTest, TimeStampsAreSixPlainNumbers) {
    DateTime before = DateTime::Now();
    Modules::SaveNewDateTime("GetSkis");
    DateTime stamp = Modules::LoadOldDateTime("GetSkis");
    EXPECT_GE(before.SecondsUntil(stamp), 0);
    // Up to two seconds are allowed, since the clock may move on between saving and checking.
    EXPECT_LE(stamp.SecondsUntil(DateTime::Now()), 2);
    EXPECT_EQ(store->GetInt("GetSkisYear"), stamp.year);
    EXPECT_EQ(store->GetInt("GetSkisSecond"), stamp.second);

    // Absent parts are taken from now.
    EXPECT_LE(std::abs(Modules::LoadOldDateTime("GetKey").SecondsUntil(DateTime::Now())), 2);

    // Parts that name no moment read as now, with a log line, never a crash.
    for (const auto& [part, value] : std::vector<std::pair<const char*, int>>{
             {"Month", 13}, {"Day", 32}, {"Hour", -1}, {"Minute", 60}, {"Year", 0}}) {
        // A good stamp is saved afresh each time, so that exactly one part is wrong in each round.
        Modules::SaveNewDateTime("GetSkis");
        store->SetInt(std::string("GetSkis") + part, value);
        int errors = Log::ErrorCount();
        EXPECT_LE(std::abs(Modules::LoadOldDateTime("GetSkis").SecondsUntil(DateTime::Now())), 2) << part;
        EXPECT_GT(Log::ErrorCount(), errors) << part;
    }
    store->SetInt("GetKeyYear", 2023);
    store->SetInt("GetKeyMonth", 2);
    // Every part is within its own range here, so checking them one by one is not enough; the day
    // has to be checked against its month and year. The time parts are absent and come from now.
    store->SetInt("GetKeyDay", 29);  // not a leap year
    EXPECT_LE(std::abs(Modules::LoadOldDateTime("GetKey").SecondsUntil(DateTime::Now())), 2);
}

}  // namespace
}  // namespace tb
