#pragma once
// The one global model of the game: static fields only, read and written directly by every
// component on the main thread (no accessors, no locks). The fields, their defaults when the
// process starts and their meanings are listed once, in state/ModulesFieldList.h. At start-up the
// loader replaces the persisted ones with the saved values (LoadDataSave), the resource component
// fills the lists, images and sounds, and the main page fills the scene references.
//
// Persisted fields change through direct assignment followed by their writer (SaveCoin after
// totalCoin, …), which stores and flushes at once.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "state/DateTime.h"
#include "state/ModulesFieldList.h"
#include "state/StatusGame.h"
#include "state/TypeItems.h"

namespace tb {

// Only declared here: the fields of these types are defined in ModulesFields.cpp, so the many
// files that include the model do not also include the audio, render and interface headers. A
// file that uses one of them includes its header itself.
class AudioClip;
class AudioSource;
class ParticleSystem;
class Text;
struct Sprite;
struct ListMissionsClass;
struct ListChallengeClass;
using AudioClipRef = std::shared_ptr<AudioClip>;  // as platform/audio/AudioClip.h

// Calls from the model and the start-up into subsystems that fill them in when they are built.
// An unset hook leaves its step out; nothing pretends to have done it.
struct ModulesHooks {
    // The start-up language choice from "SaveCheckLanguage", the device language and
    // "SaveSetLanguage" (step 7 of LoadDataSave); it sets indexLanguage and autoCheckLang. Unset:
    // the language stays at indexLanguage.
    std::function<void()> chooseLanguage;
    // The two-letter code of a language index, stored under "SaveSetLanguage". Unset or "": the
    // settings writer leaves that key as it is.
    std::function<std::string(int indexLanguage)> languageCode;
    // A text of the localisation tables by key ("topNoName", "topLoading", "menuWaitMoment") in a
    // language. Unset: texts stay as they are ("Null" names, the scene's labels).
    std::function<std::string(const std::string& key, int indexLanguage)> text;
    // Hands the flags and the two font sets of every language to the localisation tables.
    std::function<void(const std::vector<Sprite>& listIconLang, const std::vector<std::string>& listFontLangA,
                       const std::vector<std::string>& listFontLangB)>
        setLanguageResources;
    // Load the active mission or challenge goal into the run counters (ResetGame step 2).
    std::function<void()> resetMissions;
    std::function<void()> resetChallenge;
    // Font set A of a language, for the banners' texts. Unset or "": the texts keep their font.
    std::function<std::string(int indexLanguage)> fontA;
    // The main page sets its swipe thresholds to their loaded values plus `offset` reference
    // pixels (UpdateValueSensitivity). Unset: there is no main page, so nothing changes.
    std::function<void(int offset)> applySwipeOffset;
    // Whether the run-video service holds a recording that can be shared (SetStatusButShareVideo).
    // Unset: there is no recording service, so no recording.
    std::function<bool()> videoAvailable;
};

class Modules {
public:
    Modules() = delete;

    // Every field, its default and its meaning: state/ModulesFieldList.h.
#define TB_DECLARE_MODULES_FIELD(type, name, value, reset, meaning) static type name;
    TB_MODULES_FIELDS(TB_DECLARE_MODULES_FIELD)
#undef TB_DECLARE_MODULES_FIELD

    static ModulesHooks& hooks();

    // ---- The model's own operations
    static void ResetGame();
    static void RebornGame();
    static void SetAllowHoverbike(bool valueSet);
    static Vec2 GetTimeItemUse(TypeItems codeItem);
    static int SecondsToTimePerFrame(int seconds);
    static int IntParseFast(std::string_view value);

    // ==== Shared services (ModulesServices.cpp, ModulesPanels.cpp). None keeps state outside the
    // fields above; a missing object, clip or name makes a service do nothing.
    // Sound effects on a free player of the pool `audioSource`; coins rise in pitch in quick series.
    static void PlayAudioClipFree(const AudioClipRef& audio, bool typeCoin);
    // Music: a looped clip at volumeBackground on `tran`, which gets a player if it has none.
    static void PlayAudioClipLoop(const AudioClipRef& audio, GameObject* tran);
    // The first descendant of `obj` with that name, depth first (a child before its own children).
    static GameObject* GetChildObject(const GameObject* obj, std::string_view name);
    // Attaches a copy of `itemAdd` to the bone its ItemAddHero rule for `codeBody` names; the copy
    // or null.
    static GameObject* SetModelUseItem(GameObject* tran, const std::string& codeBody,
                                       const GameObject* itemAdd, const std::string& nameItem,
                                       bool autoScale);
    static void RemoveModelUseItem(GameObject* tran, std::string_view nameItem);
    static GameObject* HideModelUseItem(GameObject* tran, std::string_view nameItem);
    // Shows or hides every mesh renderer of a model, skipping the sub-trees named in `nameStop`.
    static void SetAllRenderer(GameObject* tran, const std::vector<std::string>& nameStop, bool status);
    static void SetLayer(GameObject* parent, std::string_view layerName, bool includeChildren);
    // The floating "+N" of panelEffectAddPoint at `location` in the local space of `parent`.
    static void ShowPanelEffectAddPoint(int pointAdd, Vec3 location, GameObject* parent, float timeDestroy);
    // Shows a power-up's timer panel under containMesItems, or restarts the one it has.
    static void SetPanelShowItem(TypeItems codeItem, const Sprite& icon);
    // The banners: panelTextEffectBonus (0 win, 1 lose, other: the bonus road) and
    // panelTextEffectWinLose, which also pays `valueBonus` coins when a title comes with it.
    static void ShowMessageBonusRoad(int typeMessage);
    static void ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus);
    // Applies valueSensitivity to the main page's swipe thresholds.
    static void UpdateValueSensitivity();
    // Enables the ButtonStatus of a share-video button when a recording can be shared.
    static void SetStatusButShareVideo(GameObject* objButton);
    // ==== End of the shared services

    // ==== Run end, revival and rewards (ModulesRunEnd.cpp; the advert rule in ModulesAds.cpp)
    // Ends the run for good: counts it for the interstitial, saves the track position, adds and
    // saves the run's coins, saves a new best (a tie is none) and opens the new-best, mystery-box
    // or leaderboards page. Once per run: a second call before ResetGame is logged and ignored.
    static void HandleGameOver();
    // Sells a revival for 2^timeSaveMe keys and clears the hero's surroundings; false, with
    // nothing changed, when the keys do not reach the price.
    static bool HandleReborn();
    // The one-time first-run bonus: 5000 coins and the reward board, then its box opens.
    static void ShowBonusFirst();
    // The reward of a watched video by itemBonusViewAds ("Skis", "Key"; anything else pays none).
    static void RewardKeysSkis();
    // Removes the banner, then offers the interstitial at every (timeShowInterstitial - 1)-th call.
    static void CheckShowAds();
    // Hides containMainGame, shows `root` and calls CallStart of the page on its "MainCamera"
    // child. False, with a log line and nothing changed, when there is no root.
    static bool OpenPage(GameObject* root, std::string_view what);
    // ==== End of the run end

    // ==== The social network's share (social/ModulesShare.cpp)
    // Opens the network's link-share dialog with the game's link and the best score; whatever the
    // dialog answers, the share hero (codeHeroReward) is unlocked and saved, once.
    static void ClickShareFB();
    // Whether the share hero is unlocked.
    static bool CheckReceivedFB();
    // The share's description: menuInforDetail ". " menuInforStart " " best " " menuInforEnd.
    static std::string ShareDescription();
    // ==== End of the share

    // ---- Saved data: one writer per value, each stores and flushes at once
    static void SaveScore();
    static void SaveCoin();
    static void SaveKey();
    static void SaveSkis();
    static void SaveHeadStart();
    static void SaveScoreBooster();
    static void SaveBodyHero();
    static void SaveSkisHero();
    static void SaveLevelRocket();
    static void SaveLevelPower();
    static void SaveLevelMagnet();
    static void SaveLevelXPoint();
    static void SaveLevelCable();
    static void SaveLevelSkis();
    static void SaveListHeroUnlock();
    static void SaveListSkisUnlock();
    static void SaveSettingValue();  // all eight settings together
    static void SaveCheckLanguage();
    static void SaveBonusFacebook();
    static void SaveBonusWinFirst();
    static void SaveNetworkNamePlay();
    static void SaveNetworkNameRoom();
    static void SaveGameGuide();
    static void SaveRateGame();
    static void SaveCheckInviteFB();
    static void SaveDataMissions();
    static void SaveDataChallenge();
    static void SaveDataMissionsOld();
    static void SaveDataChallengeOld();
    static void SaveIndexTypeTerrain();
    static void SaveIndexRunTerrain();
    static void SavePointRunTerrain();
    static void SavePointHeroTerrain();
    static void SaveCodeRunTerrain();

    // Time stamps of the timed rewards: six plain integers under firstSave + "Year" … "Second".
    static void SaveNewDateTime(const std::string& firstSave);
    static DateTime LoadOldDateTime(const std::string& firstSave);

    // The start-up load of every saved value, once per launch.
    static void LoadDataSave();

    // ==== Track position (ModulesTerrain.cpp)
    // Takes the track's snapshot (TerrainController on the main camera) and saves it, so that the
    // menu shows the same place; a snapshot that found no place for the menu keeps the old one.
    static void UpdateIndexRunTerrain();
    // ==== End of the track position

    // ==== Rewards (ModulesBonus.cpp)
    // Pays a reward of a kind (0 coins, 1 keys, 2 hoverboards, 3 head starts, 4 score boosters;
    // any other kind pays nothing), saves it, and shows it on the reward pop-up panelBonus with
    // `title` ("" hides the title line).
    static void BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus);
    // ==== End of the rewards
};

}  // namespace tb
