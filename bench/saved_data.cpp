// The start-up load of the whole saved-data catalogue, and one saved value written with its
// flush. Both are reported as the median of repeated runs. The store lives in a fresh folder under
// the system's temporary directory, so the write shows that disk's sync cost.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/Modules.h"
#include "state/ModulesFields.h"

namespace {

// Times two calls on tb::Modules, LoadDataSave and SaveCoin, against a real PreferenceStore on
// disk. Each benchmark run opens its own ScratchStore, and FillCatalogue then gives it a full set
// of values before the timed loop. The values sit in static fields of tb::Modules, which outlive
// the store, so each completed run ends with RestoreDefaults. The store has to be open before
// FillCatalogue runs, as that both loads and saves.
class ScratchStore {
public:
    ScratchStore() {
        // mkdtemp replaces the six X's in place, so pattern must be a writable string, and
        // afterwards it holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "tb-bench-XXXXXX").string();
        dir_ = mkdtemp(pattern.data()) ? pattern : "";
        // The temporary stream closes at the end of this statement, so the id is in the file
        // before Open is given its path.
        std::ofstream(dir_ + "/machine-id") << "0123456789abcdef0123456789abcdef\n";
        store_ = tb::PreferenceStore::Open({dir_, dir_ + "/machine-id"});
    }
    ~ScratchStore() {
        // Members are destroyed only after this body, so the store is reset by hand to close it
        // before its folder goes.
        store_.reset();
        std::error_code ec;
        // The error_code overload reports a failure instead of throwing out of a destructor.
        std::filesystem::remove_all(dir_, ec);
    }
    bool ok() const { return store_ != nullptr; }

private:
    std::string dir_;
    std::unique_ptr<tb::PreferenceStore> store_;
};

// Every value of the catalogue written once, as a player's store holds after some play.
void FillCatalogue() {
    using M = tb::Modules;
    // Loading comes first, so the values set below are the ones the savers write.
    M::LoadDataSave();
    M::totalScore = 48250;
    M::totalCoin = 12840;
    M::totalKey = 17;
    M::totalSkis = 9;
    M::totalHeadStart = 4;
    M::totalScoreBooster = 2;
    M::codeHeroUse = "003";
    M::codeSkisUse = "002";
    M::levelUpgradeRocket = M::levelUpgradePower = M::levelUpgradeMagnet = 4;
    M::levelUpgradeXPoint = M::levelUpgradeCable = M::levelUpgradeSkis = 6;
    M::listHeroUnlock = {"001", "002", "003", "005"};
    M::listSkisUnlock = {"001", "002"};
    M::bonusFacebook = "Yes";
    M::bonusFirst = 1;
    M::totalWin = 12;
    M::namePlayOnline = "Runner42";
    M::nameRoomOnline = "FastLane";
    M::gameGuide = "NO";
    M::clickRate = 1;
    M::coinMaxInvite = 4100;
    M::dataMissionsUse = "m1;Collect;3;120;0;500";
    M::dataChallengeUse = "c1;Word;TRUNDLE;1;200,400";
    M::dataMissionsOld = "m0;Collect;2;80;1;2";
    M::dataChallengeOld = "c0;Word;BOLT;2;1,3";
    M::indexTypeTerrain = 1;
    M::indexRunTerrain = 37;
    M::pointRunTerrain = 1834.5f;
    M::pointHeroTerrain = -12.25f;
    M::listCodeTerrain = "A00;A01;B03;B04;C02;A00;A07;B01;C05;C06;A02;A03;B08;B09;C01;A05";
    // The list's type is deduced from its elements, so every saver here must share one signature.
    for (auto writer : {M::SaveScore,
                        M::SaveCoin,
                        M::SaveKey,
                        M::SaveSkis,
                        M::SaveHeadStart,
                        M::SaveScoreBooster,
                        M::SaveBodyHero,
                        M::SaveSkisHero,
                        M::SaveLevelRocket,
                        M::SaveLevelPower,
                        M::SaveLevelMagnet,
                        M::SaveLevelXPoint,
                        M::SaveLevelCable,
                        M::SaveLevelSkis,
                        M::SaveListHeroUnlock,
                        M::SaveListSkisUnlock,
                        M::SaveSettingValue,
                        M::SaveCheckLanguage,
                        M::SaveBonusFacebook,
                        M::SaveBonusWinFirst,
                        M::SaveNetworkNamePlay,
                        M::SaveNetworkNameRoom,
                        M::SaveGameGuide,
                        M::SaveRateGame,
                        M::SaveCheckInviteFB,
                        M::SaveDataMissions,
                        M::SaveDataChallenge,
                        M::SaveDataMissionsOld,
                        M::SaveDataChallengeOld,
                        M::SaveIndexTypeTerrain,
                        M::SaveIndexRunTerrain,
                        M::SavePointRunTerrain,
                        M::SavePointHeroTerrain,
                        M::SaveCodeRunTerrain})
        writer();
    // This saver takes a name, so it can't join the list above.
    M::SaveNewDateTime("GetSkis");
    M::SaveNewDateTime("GetKey");
}

}  // namespace

static void BM_LoadDataSave(benchmark::State& state) {
    tb::Log::SetQuiet(true);
    ScratchStore scratch;
    if (!scratch.ok()) {
        state.SkipWithError("no preference store");
        return;
    }
    FillCatalogue();
    for (auto _ : state) {
        // The reset is inside the timed loop, so its cost is part of the reported figure.
        tb::ModulesFields::RestoreDefaults();
        tb::Modules::LoadDataSave();
        benchmark::DoNotOptimize(tb::Modules::totalCoin);
    }
    tb::ModulesFields::RestoreDefaults();
}
// Each repetition calls the function again and so gets a new folder; the median of nine is the
// fifth in order.
BENCHMARK(BM_LoadDataSave)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

static void BM_SaveCoinWithFlush(benchmark::State& state) {
    tb::Log::SetQuiet(true);
    ScratchStore scratch;
    if (!scratch.ok()) {
        state.SkipWithError("no preference store");
        return;
    }
    FillCatalogue();
    for (auto _ : state) {
        // Changing the total on each pass, 12840 to 12841 and on, means no save repeats the value
        // before it.
        tb::Modules::totalCoin += 1;
        tb::Modules::SaveCoin();
    }
    tb::ModulesFields::RestoreDefaults();
}
BENCHMARK(BM_SaveCoinWithFlush)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
