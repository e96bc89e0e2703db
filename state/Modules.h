#pragma once
// The one global model of the game: static fields only, read and written directly by every
// component on the main thread (no accessors, no locks). Fields take the defaults below when the
// process starts; at start-up the loader replaces the persisted ones with the saved values
// (LoadDataSave), the resource component fills the lists, images and sounds, and the main page
// fills the scene references.
//
// Persisted fields change through direct assignment followed by their writer (SaveCoin after
// totalCoin, …), which stores and flushes at once.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Math.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "state/DateTime.h"
#include "state/ListChallengeClass.h"
#include "state/ListMissionsClass.h"
#include "state/StatusGame.h"
#include "state/TypeItems.h"

namespace tb {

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

    // ---- Progress and currencies
    static inline int versionCode = 2;      // data-layout version; a change forgets the saved track position
    static inline int totalKey = 10;        // "SaveKey" (load default 0)
    static inline int totalCoin = 0;        // "SaveCoin"
    static inline float totalScore = 100;   // best score ever, "SaveScore"
    static inline float totalScoreNow = 0;  // score to beat in the current run
    static inline int totalSkis = 5;        // hoverboards owned, "SaveSkis"
    static inline int totalScoreBooster = 0;  // "SaveScoreBooster"
    static inline int totalHeadStart = 0;     // "SaveHeadStart" (load default 3)
    static inline int totalMysteryBox = 0;    // boxes picked up in this run, not yet opened

    // ---- Run values (ResetGame resets those marked R)
    static inline float speedGame = 0.78f;  // R
    static inline float maxSpeedGame = 1.5f;
    static inline float moreSpeedAni = 0;
    static inline float maxSpeedAni = 1.75f;
    static inline float speedAddMoreUse = 1;  // R
    static inline float speedSlowCollider = 0;
    static inline float speedAddUseRocket = 2;
    static inline int coinPlayer = 0;          // R
    static inline float scorePlayer = 0;       // R
    static inline int xPointPlayer = 1;        // R
    static inline int numberXpoint = 1;        // R
    static inline int timeSaveMe = 0;          // R: revivals bought in this run
    static inline bool showScorePlay = false;  // R
    static inline bool autoTapPlay = false;
    static inline std::string nextPageOpenBox = "ShowAchievement";
    static inline bool startBonusRoad = false;  // R
    static inline int distanceEnemy = 1;        // R: 1 near, 2 far
    static inline int timeFarEnemy = 5;
    static inline bool runAffterDownBonus = false;
    static inline bool runGameOverEffect = false;  // R
    static inline bool getPointFirst = false;      // R
    static inline int oldTypeMessage = 2;
    static inline float timeShowChest = 1.5f;

    // ---- Power-ups and upgrades
    static inline bool useSkis = false;  // R, all eight
    static inline bool usePower = false;
    static inline bool useMagnet = false;
    static inline bool useRocket = false;
    static inline bool useJumper = false;
    static inline bool useXPoint = false;
    static inline bool useCable = false;
    static inline bool useBonus = false;
    static inline Vec2 timeUseSkis{10, 12};
    static inline Vec2 timeUsePower{5, 10};
    static inline Vec2 timeUseMagnet{5, 10};
    static inline Vec2 timeUseRocket{5, 10};
    static inline Vec2 timeUseXPoint{5, 10};
    static inline Vec2 timeUseCable{5, 10};
    static inline int levelUpgradePower = 0;  // "SaveLevelPower" and so on
    static inline int levelUpgradeMagnet = 0;
    static inline int levelUpgradeRocket = 0;
    static inline int levelUpgradeXPoint = 0;
    static inline int levelUpgradeCable = 0;
    static inline int levelUpgradeSkis = 0;
    static inline int maxLevelItem = 10;
    static inline float timeAddPerLevel = 3;
    static inline bool allowUseHoverbike = true;  // R
    static inline int maxHoverboard = 9999;
    static inline int maxHeadstart = 10;
    static inline int maxScorebooster = 7;

    // ---- Global status, selection and unlocks
    static inline StatusGame statusGame = StatusGame::menu;
    static inline std::string codeHeroUse = "001";                 // "SaveBodyHero"
    static inline std::string codeSkisUse = "001";                 // "SaveSkisHero"
    static inline std::vector<std::string> listHeroUnlock{"001"};  // "SaveHeroUnlock"
    static inline std::vector<std::string> listSkisUnlock{"001"};  // "SaveSkisUnlock"
    static inline std::vector<Handle<GameObject>> listHeroUse;     // hero templates
    static inline std::vector<Handle<GameObject>> listSkisUse;     // hoverboard templates
    static inline std::string codeSkisReward = "002";
    static inline std::string codeHeroReward = "002";
    static inline int bonusFirst = 0;  // "SaveBonusWinFirst", with the next two
    static inline int bonusWin = 0;
    static inline int totalWin = 0;
    static inline std::string gameGuide = "YES";  // "SaveGameGuide"
    static inline int stepGuide = 0;

    // ---- Distances of the run simulation (world units)
    static inline float rangeReborn = 100;
    static inline float rangeRunObj = 100;
    static inline float rangeShowCoin = 50;
    static inline float rangeTakeOff = 30;
    static inline float rangeHireBack = 10;

    // ---- Settings
    static inline int indexLanguage = 0;      // "SaveSetLanguage", by language code
    static inline int autoCheckLang = 1;      // "SaveCheckLanguage"
    static inline int volumeBackground = 1;   // "SaveSetVolumeBG"
    static inline int volumeAction = 1;       // "SaveSetVolumeAT"
    static inline int reducedEffect = 0;      // "SaveReducedEffect"
    static inline int skyEffect = 0;          // "SaveSkyEffect"
    static inline int valueSensitivity = 60;  // "SaveSensitivity"
    static inline int countryEnemy = 1;       // "SaveCountryEnemy"
    static inline int curvedWorld = 1;        // "SaveCurvedWorld"
    static inline int clickRate = 0;          // "SaveRateGame"
    static inline int totalUseGame = 0;       // launches, up to 1000: plain "SaveTotalUseGame"
    static inline Vec2 KTCScenes{480, 800};   // reference screen size

    // ---- Saved track position
    static inline int indexTypeTerrain = 0;     // "SaveIndexTypeTerrain"
    static inline int indexRunTerrain = 0;      // "SaveIndexRunTerrain"
    static inline float pointRunTerrain = 0;    // "SavePointRunTerrain"
    static inline float pointHeroTerrain = 0;   // "SavePointHeroTerrain"
    static inline std::string listCodeTerrain;  // "SaveCodeRunTerrain"

    // ---- Social network, score service and online race
    static inline std::string fbID = "Null";
    static inline std::string fbLinkAvatar = "Null";
    static inline std::string fbName = "Null";
    static inline Sprite fbMyAvatar;
    static inline Sprite fbEnemyAvatar;
    static inline std::vector<std::string> fbAvatarEnemy;
    static inline std::vector<std::string> fbNameEnemy;
    static inline std::vector<float> fbHighScore;
    static inline std::string bonusFacebook = "No";  // "SaveBonusFacebook"
    static inline Color colorListLine{0.9215686f, 0.9215686f, 0.9215686f, 1};
    static inline int coinBonusInvite = 300;
    static inline int coinMaxInvite = 5000;    // "SaveCheckInviteFB"
    static inline std::string namePlayOnline;  // "NetworkNamePlay"
    static inline std::string nameRoomOnline;  // "NetworkNameRoom"
    static inline std::vector<std::string> listNamePlayer;
    static inline bool startViewOnline = false;  // R
    static inline int winNow = 0;
    static inline int loseNow = 0;
    static inline int failNow = 0;

    // ---- Service addresses and rewards (hosts are deployment settings: assets/settings)
    static inline std::string linkPost = "http://127.0.0.1:8470/PostScoreTB.php";
    static inline std::string linkGet = "http://127.0.0.1:8470/GetScoreTB.php";
    static inline std::string linkGetCountry = "http://127.0.0.1:8470/GetScoreCountryTB.php";
    static inline std::string linkGetDataMultiplayer = "http://127.0.0.1:8470/GetDataMultiplayerTB.php";
    static inline std::string linkGetMissions = "http://127.0.0.1:8470/GetMissions.php";
    static inline std::string linkGetChallenge = "http://127.0.0.1:8470/GetChallenge.php";
    static inline float requestTime = 0.1f;
    static inline float maxTime = 10;
    static inline std::string linkChange = "http://127.0.0.1:8470/Others/ChangeLink.php";
    static inline std::string linkStoreGame = "?index=0";
    static inline std::string linkIconGame = "http://127.0.0.1:8470/Others/Icons/IconVornaby.png";
    static inline std::vector<std::string> listProductID{"ProductCoinA", "ProductKeyA"};
    static inline std::string itemBonusViewAds = "Skis";
    static inline Vec2 numberSkisBonus{1, 3};
    static inline Vec2 numberKeyBonus{1, 2};
    static inline int timeShowInterstitial = 2;
    static inline int runTimeShowInterstitial = 0;

    // ---- Missions and challenges
    static inline std::vector<ListMissionsClass> listMissions;
    static inline std::vector<ListChallengeClass> listChallenge;
    static inline std::vector<Sprite> listIconBonus;
    static inline bool newMissions = false;
    static inline bool newChallenge = false;
    static inline std::string dataMissionsUse;   // "SaveDataMissions"
    static inline std::string dataChallengeUse;  // "SaveDataChallenge"
    static inline std::string dataMissionsOld;   // "SaveDataMissionsOld"
    static inline std::string dataChallengeOld;  // "SaveDataChallengeOld"
    static inline std::string dataMissionsNew;
    static inline std::string dataChallengeNew;
    static inline int indexItemMissions = 0;
    static inline int totalItemMissions = 0;
    static inline int runItemMissions = 0;
    static inline int indexBonusMissions = 0;
    static inline int totalBonusMissions = 0;
    static inline int indexBonusChallenge = 0;
    static inline int totalBonusChallenge = 0;
    static inline std::vector<std::string> listTextRequire;
    static inline std::vector<std::string> listTextColect;
    static inline bool autoGetMissions = true;
    static inline bool autoGetChallenge = true;

    // ---- Resources copied in at start-up
    static inline std::vector<Sprite> listIconItem;  // power-up icons, 0 the hoverboard
    static inline Sprite iconHeadStart;
    static inline Sprite iconScoreBooster;
    static inline Sprite iconAvatarNull;

    // ---- Sound
    static inline std::vector<Handle<AudioSource>> audioSource;  // the pool for sound effects
    static inline AudioClipRef audioBackgrond;
    static inline AudioClipRef audioRoadBonus;
    static inline AudioClipRef audioButton;
    static inline AudioClipRef audioTapPlay;
    static inline AudioClipRef audioOpenBox;
    static inline AudioClipRef audioSwipeMove;
    static inline AudioClipRef audioSwipeUp;
    static inline AudioClipRef audioSwipeDown;
    static inline AudioClipRef audioUpSkis;
    static inline AudioClipRef audioCollider;
    static inline AudioClipRef audioColliderDie;
    static inline AudioClipRef audioSurprise;
    static inline AudioClipRef audioShowMessage;
    static inline AudioClipRef audioRocket;
    static inline AudioClipRef audioCable;
    static inline AudioClipRef audioTrapoline;
    static inline AudioClipRef audioBrokenGlass;
    static inline AudioClipRef audioParReborn;
    static inline AudioClipRef audioParColSkis;
    static inline AudioClipRef audioBonusText;
    static inline AudioClipRef audioEatBonusBox;
    static inline AudioClipRef audioPoStart;
    static inline AudioClipRef audioPoNear;
    static inline AudioClipRef audioPoFar;
    static inline float maxPitchCoin = 0.95f;
    static inline float minPitchCoin = 0.75f;
    static inline float pitchCoin = 0.95f;  // R
    static inline float numChangePith = 0.04f;
    static inline float oldTime = 0;  // R
    static inline float oldTimePlayCoin = 0;

    // ---- Scene references (null until set; the main page sets most of them)
    static inline Handle<GameObject> containMainGame;
    static inline Handle<GameObject> containHeroConstruct;
    static inline Handle<GameObject> containAchievement;
    static inline Handle<GameObject> containShopItem;
    static inline Handle<GameObject> containHighScore;
    static inline Handle<GameObject> containOpenBox;
    static inline Handle<GameObject> poolTerrains;   // set by the loading screen
    static inline Handle<GameObject> poolOthers;     // set by the loading screen
    static inline Handle<GameObject> listResources;  // set by the loader
    static inline Handle<GameObject> mainCharacter;
    static inline Handle<GameObject> itemShoeLeft;
    static inline Handle<GameObject> itemShoeRight;
    static inline Handle<GameObject> itemMagnet;
    static inline Handle<GameObject> itemRocket;
    static inline Handle<GameObject> itemCable;
    static inline Handle<Text> textCoinPlay;
    static inline Handle<Text> textScorePlay;
    static inline Handle<Text> textXPointPlay;
    static inline Handle<Text> textHighScore;
    static inline Handle<GameObject> panelShowEatItemsLeft;
    static inline Handle<GameObject> panelShowEatItemsRight;
    static inline Handle<GameObject> containMesItems;
    static inline Handle<GameObject> panelEffectAddPoint;
    static inline Handle<GameObject> containEffectAddPoint;
    static inline Handle<GameObject> panelHighScoreNow;
    static inline Handle<GameObject> panelViewEnemy;
    static inline Handle<GameObject> panelGameGuide;
    static inline Handle<GameObject> panelMissions;
    static inline Handle<GameObject> panelChallenge;
    static inline Handle<GameObject> panelBonus;
    static inline Handle<GameObject> panelCrackGlass;
    static inline Handle<GameObject> containButtonBuy;
    static inline Handle<GameObject> panelBGEffectBonus;
    static inline Handle<GameObject> panelTextEffectBonus;
    static inline Handle<GameObject> panelTextEffectWinLose;
    static inline Handle<GameObject> parentResultOnline;
    static inline Handle<GameObject> panelFakeCity;
    static inline Handle<GameObject> mesSaveMeBox;
    static inline Handle<GameObject> mesNotEnoughKey;
    static inline Handle<GameObject> bonusFirstBox;
    static inline Handle<GameObject> resultOnlineBox;
    static inline Handle<ParticleSystem> parReborn;
    static inline Handle<ParticleSystem> parSkisCollider;
    static inline Handle<ParticleSystem> parSpeedFly;
    static inline Handle<Component> facebookController;  // set by the social-network component
    static inline Handle<Component> networkManager;      // set by the online-race manager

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
    static inline bool runEndBooked = false;  // R: HandleGameOver has booked this run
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
