#include "state/ModulesFields.h"

#include <functional>
#include <type_traits>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "state/Modules.h"

namespace tb {
namespace {

// Settings hold plain values only; a reference in them names nothing.
class NoReferences : public ReferenceReader {
public:
    void Defer(std::function<void()>) override {}
    GameObject* ResolveObject(const std::string&, const std::string&) override { return nullptr; }
};

template <class V>
Json DumpValue(const V& value) {
    return FieldTraits<V>::Write(value);
}

// Pictures show as their texture's name; a downloaded one has none.
template <>
Json DumpValue<Sprite>(const Sprite& value) {
    if (!value.texture.empty()) return value.texture;
    return value.runtimeTexture ? Json("(downloaded)") : Json(nullptr);
}

template <>
Json DumpValue<std::vector<Sprite>>(const std::vector<Sprite>& value) {
    Json list = Json::array();
    for (const Sprite& s : value) list.push_back(DumpValue(s));
    return list;
}

template <class V>
constexpr bool kSettable =
    std::is_arithmetic_v<V> || std::is_enum_v<V> || std::is_same_v<V, std::string> ||
    std::is_same_v<V, Vec2> || std::is_same_v<V, Color> || std::is_same_v<V, std::vector<std::string>>;

struct Entry {
    std::string name;
    std::function<Json()> dump;
    std::function<void()> restore;
    std::function<bool(const Json&, const std::string&)> apply;  // false: not a setting
};

class Table {
public:
    template <class V>
    Table& operator()(const char* name, V* field) {
        Entry e;
        e.name = name;
        e.dump = [field] { return DumpValue(*field); };
        e.restore = [field, initial = *field] { *field = initial; };
        e.apply = [field](const Json& j, const std::string& where) {
            if constexpr (kSettable<V>) {
                NoReferences refs;
                FieldTraits<V>::Read(j, *field, refs, where);
                return true;
            } else {
                (void)j;
                (void)where;
                return false;
            }
        };
        entries.push_back(std::move(e));
        return *this;
    }
    std::vector<Entry> entries;
};

// The table is laid out by hand in the model's groups.
// clang-format off
#define TB_FIELD(name) (#name, &Modules::name)

Table BuildTable() {
    Table t;
    // Progress and currencies.
    t TB_FIELD(versionCode) TB_FIELD(totalKey) TB_FIELD(totalCoin) TB_FIELD(totalScore) TB_FIELD(totalScoreNow)
        TB_FIELD(totalSkis) TB_FIELD(totalScoreBooster) TB_FIELD(totalHeadStart) TB_FIELD(totalMysteryBox);
    // Run values.
    t TB_FIELD(speedGame) TB_FIELD(maxSpeedGame) TB_FIELD(moreSpeedAni) TB_FIELD(maxSpeedAni)
        TB_FIELD(speedAddMoreUse) TB_FIELD(speedSlowCollider) TB_FIELD(speedAddUseRocket) TB_FIELD(coinPlayer)
            TB_FIELD(scorePlayer) TB_FIELD(xPointPlayer) TB_FIELD(numberXpoint) TB_FIELD(timeSaveMe)
                TB_FIELD(showScorePlay) TB_FIELD(autoTapPlay) TB_FIELD(nextPageOpenBox) TB_FIELD(startBonusRoad)
                    TB_FIELD(distanceEnemy) TB_FIELD(timeFarEnemy) TB_FIELD(runAffterDownBonus)
                        TB_FIELD(runGameOverEffect) TB_FIELD(getPointFirst) TB_FIELD(oldTypeMessage)
                            TB_FIELD(timeShowChest) TB_FIELD(runEndBooked);
    // Power-ups and upgrades.
    t TB_FIELD(useSkis) TB_FIELD(usePower) TB_FIELD(useMagnet) TB_FIELD(useRocket) TB_FIELD(useJumper)
        TB_FIELD(useXPoint) TB_FIELD(useCable) TB_FIELD(useBonus) TB_FIELD(timeUseSkis) TB_FIELD(timeUsePower)
            TB_FIELD(timeUseMagnet) TB_FIELD(timeUseRocket) TB_FIELD(timeUseXPoint) TB_FIELD(timeUseCable)
                TB_FIELD(levelUpgradePower) TB_FIELD(levelUpgradeMagnet) TB_FIELD(levelUpgradeRocket)
                    TB_FIELD(levelUpgradeXPoint) TB_FIELD(levelUpgradeCable) TB_FIELD(levelUpgradeSkis)
                        TB_FIELD(maxLevelItem) TB_FIELD(timeAddPerLevel) TB_FIELD(allowUseHoverbike)
                            TB_FIELD(maxHoverboard) TB_FIELD(maxHeadstart) TB_FIELD(maxScorebooster);
    // Status, selection and unlocks.
    t TB_FIELD(statusGame) TB_FIELD(codeHeroUse) TB_FIELD(codeSkisUse) TB_FIELD(listHeroUnlock)
        TB_FIELD(listSkisUnlock) TB_FIELD(listHeroUse) TB_FIELD(listSkisUse) TB_FIELD(codeSkisReward)
            TB_FIELD(codeHeroReward) TB_FIELD(bonusFirst) TB_FIELD(bonusWin) TB_FIELD(totalWin) TB_FIELD(gameGuide)
                TB_FIELD(stepGuide);
    // Distances.
    t TB_FIELD(rangeReborn) TB_FIELD(rangeRunObj) TB_FIELD(rangeShowCoin) TB_FIELD(rangeTakeOff)
        TB_FIELD(rangeHireBack);
    // Settings.
    t TB_FIELD(indexLanguage) TB_FIELD(autoCheckLang) TB_FIELD(volumeBackground) TB_FIELD(volumeAction)
        TB_FIELD(reducedEffect) TB_FIELD(skyEffect) TB_FIELD(valueSensitivity) TB_FIELD(countryEnemy)
            TB_FIELD(curvedWorld) TB_FIELD(clickRate) TB_FIELD(totalUseGame) TB_FIELD(KTCScenes);
    // Saved track position.
    t TB_FIELD(indexTypeTerrain) TB_FIELD(indexRunTerrain) TB_FIELD(pointRunTerrain) TB_FIELD(pointHeroTerrain)
        TB_FIELD(listCodeTerrain);
    // Social network, score service and online race.
    t TB_FIELD(fbID) TB_FIELD(fbLinkAvatar) TB_FIELD(fbName) TB_FIELD(fbMyAvatar) TB_FIELD(fbEnemyAvatar)
        TB_FIELD(fbAvatarEnemy) TB_FIELD(fbNameEnemy) TB_FIELD(fbHighScore) TB_FIELD(bonusFacebook)
            TB_FIELD(colorListLine) TB_FIELD(coinBonusInvite) TB_FIELD(coinMaxInvite) TB_FIELD(namePlayOnline)
                TB_FIELD(nameRoomOnline) TB_FIELD(listNamePlayer) TB_FIELD(startViewOnline) TB_FIELD(winNow)
                    TB_FIELD(loseNow) TB_FIELD(failNow);
    // Service addresses and rewards.
    t TB_FIELD(linkPost) TB_FIELD(linkGet) TB_FIELD(linkGetCountry) TB_FIELD(linkGetDataMultiplayer)
        TB_FIELD(linkGetMissions) TB_FIELD(linkGetChallenge) TB_FIELD(requestTime) TB_FIELD(maxTime)
            TB_FIELD(linkChange) TB_FIELD(linkStoreGame) TB_FIELD(linkIconGame) TB_FIELD(listProductID)
                TB_FIELD(itemBonusViewAds) TB_FIELD(numberSkisBonus) TB_FIELD(numberKeyBonus)
                    TB_FIELD(timeShowInterstitial) TB_FIELD(runTimeShowInterstitial);
    // Missions and challenges.
    t TB_FIELD(listMissions) TB_FIELD(listChallenge) TB_FIELD(listIconBonus) TB_FIELD(newMissions)
        TB_FIELD(newChallenge) TB_FIELD(dataMissionsUse) TB_FIELD(dataChallengeUse) TB_FIELD(dataMissionsOld)
            TB_FIELD(dataChallengeOld) TB_FIELD(dataMissionsNew) TB_FIELD(dataChallengeNew)
                TB_FIELD(indexItemMissions) TB_FIELD(totalItemMissions) TB_FIELD(runItemMissions)
                    TB_FIELD(indexBonusMissions) TB_FIELD(totalBonusMissions) TB_FIELD(indexBonusChallenge)
                        TB_FIELD(totalBonusChallenge) TB_FIELD(listTextRequire) TB_FIELD(listTextColect)
                            TB_FIELD(autoGetMissions) TB_FIELD(autoGetChallenge);
    // Resources.
    t TB_FIELD(listIconItem) TB_FIELD(iconHeadStart) TB_FIELD(iconScoreBooster) TB_FIELD(iconAvatarNull);
    // Sound.
    t TB_FIELD(audioSource) TB_FIELD(audioBackgrond) TB_FIELD(audioRoadBonus) TB_FIELD(audioButton)
        TB_FIELD(audioTapPlay) TB_FIELD(audioOpenBox) TB_FIELD(audioSwipeMove) TB_FIELD(audioSwipeUp)
            TB_FIELD(audioSwipeDown) TB_FIELD(audioUpSkis) TB_FIELD(audioCollider) TB_FIELD(audioColliderDie)
                TB_FIELD(audioSurprise) TB_FIELD(audioShowMessage) TB_FIELD(audioRocket) TB_FIELD(audioCable)
                    TB_FIELD(audioTrapoline) TB_FIELD(audioBrokenGlass) TB_FIELD(audioParReborn)
                        TB_FIELD(audioParColSkis) TB_FIELD(audioBonusText) TB_FIELD(audioEatBonusBox)
                            TB_FIELD(audioPoStart) TB_FIELD(audioPoNear) TB_FIELD(audioPoFar) TB_FIELD(maxPitchCoin)
                                TB_FIELD(minPitchCoin) TB_FIELD(pitchCoin) TB_FIELD(numChangePith) TB_FIELD(oldTime)
                                    TB_FIELD(oldTimePlayCoin);
    // Scene references.
    t TB_FIELD(containMainGame) TB_FIELD(containHeroConstruct) TB_FIELD(containAchievement) TB_FIELD(containShopItem)
        TB_FIELD(containHighScore) TB_FIELD(containOpenBox) TB_FIELD(poolTerrains) TB_FIELD(poolOthers)
            TB_FIELD(listResources) TB_FIELD(mainCharacter) TB_FIELD(itemShoeLeft) TB_FIELD(itemShoeRight)
                TB_FIELD(itemMagnet) TB_FIELD(itemRocket) TB_FIELD(itemCable) TB_FIELD(textCoinPlay)
                    TB_FIELD(textScorePlay) TB_FIELD(textXPointPlay) TB_FIELD(textHighScore)
                        TB_FIELD(panelShowEatItemsLeft) TB_FIELD(panelShowEatItemsRight) TB_FIELD(containMesItems)
                            TB_FIELD(panelEffectAddPoint) TB_FIELD(containEffectAddPoint) TB_FIELD(panelHighScoreNow)
                                TB_FIELD(panelViewEnemy) TB_FIELD(panelGameGuide) TB_FIELD(panelMissions)
                                    TB_FIELD(panelChallenge) TB_FIELD(panelBonus) TB_FIELD(panelCrackGlass)
                                        TB_FIELD(containButtonBuy) TB_FIELD(panelBGEffectBonus)
                                            TB_FIELD(panelTextEffectBonus) TB_FIELD(panelTextEffectWinLose)
                                                TB_FIELD(parentResultOnline) TB_FIELD(panelFakeCity)
                                                    TB_FIELD(mesSaveMeBox) TB_FIELD(mesNotEnoughKey)
                                                        TB_FIELD(bonusFirstBox) TB_FIELD(resultOnlineBox)
                                                            TB_FIELD(parReborn) TB_FIELD(parSkisCollider)
                                                                TB_FIELD(parSpeedFly) TB_FIELD(facebookController)
                                                                    TB_FIELD(networkManager);
    return t;
}

#undef TB_FIELD
// clang-format on

const std::vector<Entry>& Entries() {
    static const Table table = BuildTable();
    return table.entries;
}

// Taken while the process starts, so that the defaults it restores are the declared ones.
[[maybe_unused]] const bool kTableTaken = !Entries().empty();

}  // namespace

Json ModulesFields::Dump() {
    Json out = Json::object();
    for (const Entry& e : Entries()) out[e.name] = e.dump();
    return out;
}

void ModulesFields::AddDumpSection(Engine& engine) {
    engine.AddDumpSection("modules", [] { return Dump(); });
}

void ModulesFields::RestoreDefaults() {
    for (const Entry& e : Entries()) e.restore();
}

void ModulesFields::ApplySettings(const Json& values, const std::string& where) {
    if (!values.is_object()) {
        Log::Error(where + ": expected an object of Modules field values");
        return;
    }
    for (const auto& [name, value] : values.items()) {
        const Entry* entry = nullptr;
        for (const Entry& e : Entries())
            if (e.name == name) entry = &e;
        if (!entry) {
            Log::Error(where + ": Modules has no field \"" + name + "\"");
        } else if (!entry->apply(value, where + "." + name)) {
            Log::Error(where + ": Modules." + name + " is not a setting");
        }
    }
}

}  // namespace tb
