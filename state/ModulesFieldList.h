/*
 * Supplies an X-macro table: an including file defines a macro with five parameters, passes its
 * name to TB_MODULES_FIELDS, and gets one expansion per field, top to bottom. Apart from the enum
 * for the reset column, including this header declares nothing. Types and defaults are plain
 * tokens until they are expanded, so names such as Vec2, Handle or StatusGame must be visible
 * where the list is used, not here. Macros ignore namespaces, so the expansion belongs in tb or
 * where its names can be found. Reordering rows changes the order of everything derived from the
 * list, and adding a row adds the field to each expansion.
 */
#pragma once
// Every field of the global model, written once: X(type, name, default, reset, "meaning").
// Modules.h declares the fields from this list; ModulesFields.cpp defines them with their defaults
// and derives from it the state dump's "modules" section (keys in this order), the table of
// deployment settings, the restore of the declared defaults and the run reset's restores.
//
// - default: the value when the process starts; a default with a comma goes in parentheses.
// - reset: keep (the run reset leaves it), reset (ResetGame restores the default as it begins),
//   resetLast (ResetGame restores it as it ends, after the panels and loaders it calls).
// - meaning: unit, who writes it, the saved key of a persisted field ("saved as SaveCoin"); the
//   loader overwrites a persisted field at start-up, with its load default when nothing is saved.
//
// Types are named as Modules.h sees them: the audio, render and interface types are only
// declared there, so a file that reaches into a clip, a particle system, a text or a picture
// includes its header itself.

namespace tb {

// The built-in host of the score and cross-promotion servers (a deployment setting: assets/settings
// overrides the addresses).
#define TB_SERVICE_HOST "http://127.0.0.1:8765"

// Says at which of two moments in ResetGame a field goes back to its default, if at all. The rows
// write the bare enumerator, so an expansion that needs the value must qualify it, as in
// ModulesReset:: followed by the column. Because the enum is scoped, short names like keep and
// reset do not spill into tb. The timing matters when code called by ResetGame reads or writes the
// field: the choice decides whether that code sees the old value or the default, and whether its
// own write survives. A further enumerator needs handling wherever this column is interpreted.
enum class ModulesReset {
    // For whatever must outlive a run: savings, settings, tuning constants, loaded resources and
    // scene references. Each row whose meaning names a saved key uses it, because a restore would
    // replace the loaded value in memory: totalCoin would drop to 0 and totalKey would jump to 10
    // whatever the player owned. For the Handle rows a restore to {} would lose the reference that
    // was set at start-up. A keep field that changes during play carries its last value into the
    // next run, so code that needs a fresh start must set it itself.
    keep,
    // For values that belong to one run. The restore comes before the panels and loaders that
    // ResetGame calls, so they already read the defaults, and what they write afterwards stays.
    // Anything still needed from the finished run must be taken first: coinPlayer goes back to 0,
    // so its coins have to be in totalCoin by then. Some rows rearm a once-a-run step, as
    // runEndBooked returning to false lets the next run be booked. With timeSaveMe back at 0, the
    // price of a revival starts again at 2^0 = 1 key, then 2, then 4.
    reset,
    // For a field that the code called by ResetGame must still see with its old value, or may
    // write without the write lasting. The restore at the end overrides whatever those calls left
    // behind. startViewOnline is the one row that uses it: it keeps its value while the panels and
    // loaders run and is false once ResetGame is done. Changing that row to reset would show them
    // false from the start and let a later write of true survive.
    resetLast,
};

// The preprocessor splits arguments at commas that parentheses do not protect; braces and angle
// brackets do not help. So (Vec2{10, 12}) is parenthesised while {"001"} needs nothing, and a type
// containing a comma needs an alias. A bare {} suits an initialiser, not every expression. Each
// line but the last ends in a backslash, even blank ones, and notes use block comments because a
// line comment would swallow the rows after it. Ranges work together: timeAddPerLevel 3 at
// maxLevelItem 10 adds 30 s, turning 5 to 10 into 35 to 40; numberSkisBonus {1, 3} gives 1 or 2.
#define TB_MODULES_FIELDS(X)                                                                                 \
    /* ---- Progress and currencies */                                                                       \
    X(int, versionCode, 2, keep, "saved-data layout version; a stored one that differs forgets the track")   \
    X(int, totalKey, 10, keep, "keys owned; saved as SaveKey (load default 0)")                              \
    X(int, totalCoin, 0, keep, "coins owned; saved as SaveCoin")                                             \
    X(float, totalScore, 100, keep, "best score ever; saved as SaveScore, rounded")                          \
    X(float, totalScoreNow, 0, keep, "score to beat in this run, set by the main page as a run starts")      \
    X(int, totalSkis, 5, keep, "hoverboards owned, one used up a ride; saved as SaveSkis")                   \
    X(int, totalScoreBooster, 0, keep, "score boosters owned; saved as SaveScoreBooster")                    \
    X(int, totalHeadStart, 0, keep, "head starts owned; saved as SaveHeadStart (load default 3)")            \
    X(int, totalMysteryBox, 0, reset, "mystery boxes picked up in this run, not yet opened")                 \
                                                                                                             \
    /* ---- Run values */                                                                                    \
    X(float, speedGame, 0.78f, reset, "speed factor of the run, raised by the track")                        \
    X(float, maxSpeedGame, 1.5f, keep, "upper bound of speedGame")                                           \
    X(float, moreSpeedAni, 0, keep, "extra speed of the run animations")                                     \
    X(float, maxSpeedAni, 1.75f, keep, "upper bound of the run-animation speed")                             \
    X(float, speedAddMoreUse, 1, reset, "track speed multiplier: slowed, rocket, or 1")                      \
    X(float, speedSlowCollider, 0, keep, "speedAddMoreUse after the hero hits a slowing obstacle")           \
    X(float, speedAddUseRocket, 2, keep, "factor of speedAddMoreUse while the rocket flies")                 \
    X(int, coinPlayer, 0, reset, "coins of this run, added to totalCoin as it ends")                         \
    X(float, scorePlayer, 0, reset, "score of this run")                                                     \
    X(int, xPointPlayer, 1, reset, "score multiplier now, shown as x1, x2, ...")                             \
    X(int, numberXpoint, 1, reset, "what the x-point power-up adds to the multiplier")                       \
    X(int, timeSaveMe, 0, reset, "revivals bought in this run; the next costs 2^timeSaveMe keys")            \
    X(bool, showScorePlay, false, reset, "a run just ended: the next page shows its result, then clears it") \
    X(bool, autoTapPlay, false, keep, "start a run once the menu is reached; set by other pages' play")      \
    X(std::string, nextPageOpenBox, "ShowAchievement", keep, "page after the mystery box: or ShopItems")     \
    X(bool, startBonusRoad, false, reset, "the hero is being launched onto the bonus road")                  \
    X(int, distanceEnemy, 1, reset, "chaser stage: 1 near, 2 far (0 caught)")                                \
    X(int, timeFarEnemy, 5, keep, "seconds after which the chaser drops back a stage")                       \
    X(bool, runAffterDownBonus, false, keep, "the hero came down from the bonus road and runs on")           \
    X(bool, runGameOverEffect, false, reset, "the track has started its run-end effect")                     \
    X(bool, getPointFirst, false, reset, "once-a-run flag of the track")                                     \
    X(int, oldTypeMessage, 2, keep, "type of the last banner of ShowMessageBonusRoad")                       \
    X(float, timeShowChest, 1.5f, keep, "seconds of the camera swing into the bonus road")                   \
    X(bool, runEndBooked, false, reset, "HandleGameOver has booked this run (once a run)")                   \
                                                                                                             \
    /* ---- Power-ups and upgrades */                                                                        \
    X(bool, useSkis, false, reset, "the hoverboard is on")                                                   \
    X(bool, usePower, false, reset, "the power shoes are on")                                                \
    X(bool, useMagnet, false, reset, "the magnet is on")                                                     \
    X(bool, useRocket, false, reset, "the rocket (jetpack) flies")                                           \
    X(bool, useJumper, false, reset, "the trampoline jump is on")                                            \
    X(bool, useXPoint, false, reset, "the score multiplier is on")                                           \
    X(bool, useCable, false, reset, "the cable ride is on")                                                  \
    X(bool, useBonus, false, reset, "the bonus road runs")                                                   \
    X(Vec2, timeUseSkis, (Vec2{10, 12}), keep, "hoverboard duration range at level 0, s")                    \
    X(Vec2, timeUsePower, (Vec2{5, 10}), keep, "power shoes duration range at level 0, s")                   \
    X(Vec2, timeUseMagnet, (Vec2{5, 10}), keep, "magnet duration range at level 0, s")                       \
    X(Vec2, timeUseRocket, (Vec2{5, 10}), keep, "rocket duration range at level 0, s")                       \
    X(Vec2, timeUseXPoint, (Vec2{5, 10}), keep, "multiplier duration range at level 0, s")                   \
    X(Vec2, timeUseCable, (Vec2{5, 10}), keep, "cable ride duration range at level 0, s")                    \
    X(int, levelUpgradePower, 0, keep, "power shoes upgrade level; saved as SaveLevelPower")                 \
    X(int, levelUpgradeMagnet, 0, keep, "magnet upgrade level; saved as SaveLevelMagnet")                    \
    X(int, levelUpgradeRocket, 0, keep, "rocket upgrade level; saved as SaveLevelRocket")                    \
    X(int, levelUpgradeXPoint, 0, keep, "multiplier upgrade level; saved as SaveLevelXPoint")                \
    X(int, levelUpgradeCable, 0, keep, "cable ride upgrade level; saved as SaveLevelCable")                  \
    X(int, levelUpgradeSkis, 0, keep, "hoverboard upgrade level; saved as SaveLevelSkis")                    \
    X(int, maxLevelItem, 10, keep, "highest upgrade level")                                                  \
    X(float, timeAddPerLevel, 3, keep, "seconds added to both ends of a duration range per level")           \
    X(bool, allowUseHoverbike, true, reset, "a head start may be used now; see SetAllowHoverbike")           \
    X(int, maxHoverboard, 9999, keep, "most hoverboards a player holds")                                     \
    X(int, maxHeadstart, 10, keep, "most head starts a player holds")                                        \
    X(int, maxScorebooster, 7, keep, "most score boosters a player holds")                                   \
                                                                                                             \
    /* ---- Global status, selection and unlocks */                                                          \
    X(StatusGame, statusGame, StatusGame::menu, reset, "global status, read every frame by the run")         \
    X(std::string, codeHeroUse, "001", keep, "selected hero; saved as SaveBodyHero")                         \
    X(std::string, codeSkisUse, "001", keep, "selected hoverboard; saved as SaveSkisHero")                   \
    X(std::vector<std::string>, listHeroUnlock, {"001"}, keep, "heroes owned; saved as SaveHeroUnlock")      \
    X(std::vector<std::string>, listSkisUnlock, {"001"}, keep, "hoverboards owned; saved as SaveSkisUnlock") \
    X(std::vector<Handle<GameObject>>, listHeroUse, {}, keep, "hero templates, from the character list")     \
    X(std::vector<Handle<GameObject>>, listSkisUse, {}, keep, "hoverboard templates, from the same")         \
    X(std::string, codeSkisReward, "002", keep, "hoverboard of the first-win bonus")                         \
    X(std::string, codeHeroReward, "002", keep, "hero given for sharing the game")                           \
    X(int, bonusFirst, 0, keep, "1 once the first-win bonus is paid; saved in SaveBonusWinFirst")            \
    X(int, bonusWin, 0, keep, "online-race win bonus state; saved in SaveBonusWinFirst")                     \
    X(int, totalWin, 0, keep, "online-race wins; saved in SaveBonusWinFirst")                                \
    X(std::string, gameGuide, "YES", keep, "tutorial pending: YES, done: NO; saved as SaveGameGuide")        \
    X(int, stepGuide, 0, keep, "tutorial step: 0 left, 1 right, 2 up, 3 down, 4 hoverboard, 5 head start")   \
                                                                                                             \
    /* ---- Distances of the run simulation, world units */                                                  \
    X(float, rangeReborn, 100, keep, "radius, times speedGame, cleared around a revived hero")               \
    X(float, rangeRunObj, 100, keep, "distance at which moving obstacles start")                             \
    X(float, rangeShowCoin, 50, keep, "distance of the collectibles' show logic")                            \
    X(float, rangeTakeOff, 30, keep, "take-off distance of obstacles and collectibles")                      \
    X(float, rangeHireBack, 10, keep, "distance behind the hero after which things are taken back")          \
                                                                                                             \
    /* ---- Settings (the settings dialog and the language list) */                                          \
    X(int, indexLanguage, 0, keep, "interface language; saved as SaveSetLanguage, by code")                  \
    X(int, autoCheckLang, 1, keep, "1: device language at next start, 0 keep; saved as SaveCheckLanguage")   \
    X(int, volumeBackground, 1, keep, "music on 1 / off 0, its volume; saved as SaveSetVolumeBG")            \
    X(int, volumeAction, 1, keep, "sound effects on 1 / off 0; saved as SaveSetVolumeAT")                    \
    X(int, reducedEffect, 0, keep, "reduced visual effects; saved as SaveReducedEffect")                     \
    X(int, skyEffect, 0, keep, "sky effect; saved as SaveSkyEffect")                                         \
    X(int, valueSensitivity, 60, keep, "swipe sensitivity 0 to 100; saved as SaveSensitivity")               \
    X(int, countryEnemy, 1, keep, "opponents on the track: 1 the country table, else friends")               \
    X(int, curvedWorld, 1, keep, "curved-world rendering on 1 / off 0; saved as SaveCurvedWorld")            \
    X(int, clickRate, 0, keep, "1 once the player followed the rating request; saved as SaveRateGame")       \
    X(int, totalUseGame, 0, keep, "launches, counted up to 1000; plain SaveTotalUseGame")                    \
    X(Vec2, KTCScenes, (Vec2{480, 800}), keep, "reference screen size, pixels")                              \
                                                                                                             \
    /* ---- Saved track position */                                                                          \
    X(int, indexTypeTerrain, 0, keep, "kind of track scene; saved as SaveIndexTypeTerrain")                  \
    X(int, indexRunTerrain, 0, keep, "position in the chunk sequence; saved as SaveIndexRunTerrain")         \
    X(float, pointRunTerrain, 0, keep, "track distance reached; saved as SavePointRunTerrain")               \
    X(float, pointHeroTerrain, 0, keep, "hero distance reached; saved as SavePointHeroTerrain")              \
    X(std::string, listCodeTerrain, "", keep, "chunk codes of the track; saved as SaveCodeRunTerrain")       \
                                                                                                             \
    /* ---- Social network, score service and online race */                                                 \
    X(std::string, fbID, "Null", keep, "social-network id; Null when not logged in")                         \
    X(std::string, fbLinkAvatar, "Null", keep, "address of the player's picture; Null when none")            \
    X(std::string, fbName, "Null", keep, "display name; the loader puts the no-name text for Null")          \
    X(Sprite, fbMyAvatar, {}, keep, "the player's picture")                                                  \
    X(Sprite, fbEnemyAvatar, {}, keep, "the opponent's picture")                                             \
    X(std::vector<std::string>, fbAvatarEnemy, {}, keep, "pictures of the opponents along the track")        \
    X(std::vector<std::string>, fbNameEnemy, {}, keep, "names of the opponents along the track")             \
    X(std::vector<float>, fbHighScore, {}, keep, "scores of the opponents along the track")                  \
    X(std::string, bonusFacebook, "No", keep, "Yes: the login bonus is paid; saved as SaveBonusFacebook")    \
    X(Color, colorListLine, (Color{0.9215686f, 0.9215686f, 0.9215686f, 1}), keep, "alternate list lines")    \
    X(int, coinBonusInvite, 300, keep, "coins per social-network invitation")                                \
    X(int, coinMaxInvite, 5000, keep, "invitation coins still payable today; saved as SaveCheckInviteFB")    \
    X(std::string, namePlayOnline, "", keep, "player name in the online race; saved as NetworkNamePlay")     \
    X(std::string, nameRoomOnline, "", keep, "room name of the online race; saved as NetworkNameRoom")       \
    X(std::vector<std::string>, listNamePlayer, {}, keep, "players in the room")                             \
    X(bool, startViewOnline, false, resetLast, "the opponent's live view runs")                              \
    X(int, winNow, 0, keep, "online-race wins sent with the score")                                          \
    X(int, loseNow, 0, keep, "online-race losses sent with the score")                                       \
    X(int, failNow, 0, keep, "online races given up, sent with the score")                                   \
                                                                                                             \
    /* ---- Service addresses and rewards (hosts are deployment settings: assets/settings) */                \
    X(std::string, linkPost, TB_SERVICE_HOST "/PostScoreTB.php", keep, "score posting")                      \
    X(std::string, linkGet, TB_SERVICE_HOST "/GetScoreTB.php", keep, "world table")                          \
    X(std::string, linkGetCountry, TB_SERVICE_HOST "/GetScoreCountryTB.php", keep, "country table")          \
    X(std::string, linkGetDataMultiplayer, TB_SERVICE_HOST "/GetDataMultiplayerTB.php", keep, "race table")  \
    X(std::string, linkGetMissions, TB_SERVICE_HOST "/GetMissions.php", keep, "missions fetch")              \
    X(std::string, linkGetChallenge, TB_SERVICE_HOST "/GetChallenge.php", keep, "challenge fetch")           \
    X(float, requestTime, 0.1f, keep, "seconds between checks of a pending web request")                     \
    X(float, maxTime, 10, keep, "seconds after which a pending web request is given up")                     \
    X(std::string, linkChange, TB_SERVICE_HOST "/Others/ChangeLink.php", keep, "the shared link's base")     \
    X(std::string, linkStoreGame, "?index=0", keep, "query appended to linkChange")                          \
    X(std::string, linkIconGame, TB_SERVICE_HOST "/Others/Icons/IconVornaby.png", keep, "icon of the link")  \
    X(std::vector<std::string>, listProductID, (std::vector<std::string>{"ProductCoinA", "ProductKeyA"}),    \
      keep, "store products: the coin pack, the key pack")                                                   \
    X(std::string, itemBonusViewAds, "Skis", keep, "reward of the next rewarded video: Skis or Key")         \
    X(Vec2, numberSkisBonus, (Vec2{1, 3}), keep, "hoverboards per rewarded video, from x up to not y")       \
    X(Vec2, numberKeyBonus, (Vec2{1, 2}), keep, "keys per rewarded video, from x up to not y")               \
    X(int, timeShowInterstitial, 2, keep, "an interstitial every this many ends of run")                     \
    X(int, runTimeShowInterstitial, 0, keep, "ends of run counted towards the next interstitial")            \
                                                                                                             \
    /* ---- Missions and challenges (filled by the resource component and the missions) */                   \
    X(std::vector<ListMissionsClass>, listMissions, {}, keep, "mission item kinds")                          \
    X(std::vector<ListChallengeClass>, listChallenge, {}, keep, "challenge kinds")                           \
    X(std::vector<Sprite>, listIconBonus, {}, keep, "icons of the reward kinds")                             \
    X(bool, newMissions, false, keep, "set on the first start of a calendar day")                            \
    X(bool, newChallenge, false, keep, "set on the first start of a calendar day")                           \
    X(std::string, dataMissionsUse, "", keep, "active missions; saved as SaveDataMissions")                  \
    X(std::string, dataChallengeUse, "", keep, "active challenge; saved as SaveDataChallenge")               \
    X(std::string, dataMissionsOld, "", keep, "previous missions; saved as SaveDataMissionsOld")             \
    X(std::string, dataChallengeOld, "", keep, "previous challenge; saved as SaveDataChallengeOld")          \
    X(std::string, dataMissionsNew, "", keep, "missions fetched, not yet taken up")                          \
    X(std::string, dataChallengeNew, "", keep, "challenge fetched, not yet taken up")                        \
    X(int, indexItemMissions, 0, keep, "mission item kind of the active mission")                            \
    X(int, totalItemMissions, 0, keep, "items the active mission asks for")                                  \
    X(int, runItemMissions, 0, keep, "items of the active mission collected")                                \
    X(int, indexBonusMissions, 0, keep, "reward kind of the active mission")                                 \
    X(int, totalBonusMissions, 0, keep, "reward amount of the active mission")                               \
    X(int, indexBonusChallenge, 0, keep, "reward kind of the active challenge")                              \
    X(int, totalBonusChallenge, 0, keep, "reward amount of the active challenge")                            \
    X(std::vector<std::string>, listTextRequire, {}, keep, "texts of what a mission requires")               \
    X(std::vector<std::string>, listTextColect, {}, keep, "texts of what a mission collects")                \
    X(bool, autoGetMissions, true, keep, "fetch the missions by themselves")                                 \
    X(bool, autoGetChallenge, true, keep, "fetch the challenge by itself")                                   \
                                                                                                             \
    /* ---- Resources copied in at start-up */                                                               \
    X(std::vector<Sprite>, listIconItem, {}, keep, "power-up icons, 0 the hoverboard")                       \
    X(Sprite, iconHeadStart, {}, keep, "icon of the head start")                                             \
    X(Sprite, iconScoreBooster, {}, keep, "icon of the score booster")                                       \
    X(Sprite, iconAvatarNull, {}, keep, "picture of a player without one")                                   \
                                                                                                             \
    /* ---- Sound (clips from the resource component; PlayAudioClipFree, PlayAudioClipLoop) */               \
    X(std::vector<Handle<AudioSource>>, audioSource, {}, keep, "pool of players for sound effects")          \
    X(AudioClipRef, audioBackgrond, {}, keep, "music")                                                       \
    X(AudioClipRef, audioRoadBonus, {}, keep, "bonus-road music")                                            \
    X(AudioClipRef, audioButton, {}, keep, "every button")                                                   \
    X(AudioClipRef, audioTapPlay, {}, keep, "start of a run")                                                \
    X(AudioClipRef, audioOpenBox, {}, keep, "mystery box")                                                   \
    X(AudioClipRef, audioSwipeMove, {}, keep, "swipe across")                                                \
    X(AudioClipRef, audioSwipeUp, {}, keep, "swipe up")                                                      \
    X(AudioClipRef, audioSwipeDown, {}, keep, "swipe down")                                                  \
    X(AudioClipRef, audioUpSkis, {}, keep, "hoverboard on")                                                  \
    X(AudioClipRef, audioCollider, {}, keep, "a hit")                                                        \
    X(AudioClipRef, audioColliderDie, {}, keep, "the last hit")                                              \
    X(AudioClipRef, audioSurprise, {}, keep, "surprise")                                                     \
    X(AudioClipRef, audioShowMessage, {}, keep, "a dialog opens")                                            \
    X(AudioClipRef, audioRocket, {}, keep, "the rocket starts")                                              \
    X(AudioClipRef, audioCable, {}, keep, "the cable ride starts")                                           \
    X(AudioClipRef, audioTrapoline, {}, keep, "the trampoline")                                              \
    X(AudioClipRef, audioBrokenGlass, {}, keep, "crash on the screen")                                       \
    X(AudioClipRef, audioParReborn, {}, keep, "revival")                                                     \
    X(AudioClipRef, audioParColSkis, {}, keep, "hoverboard lost")                                            \
    X(AudioClipRef, audioBonusText, {}, keep, "banner")                                                      \
    X(AudioClipRef, audioEatBonusBox, {}, keep, "reward box taken")                                          \
    X(AudioClipRef, audioPoStart, {}, keep, "chaser siren at the start")                                     \
    X(AudioClipRef, audioPoNear, {}, keep, "chaser siren near")                                              \
    X(AudioClipRef, audioPoFar, {}, keep, "chaser siren far")                                                \
    X(float, maxPitchCoin, 0.95f, keep, "highest pitch of the coin sound")                                   \
    X(float, minPitchCoin, 0.75f, keep, "lowest pitch of the coin sound")                                    \
    X(float, pitchCoin, 0.95f, reset, "pitch of the next coin sound")                                        \
    X(float, numChangePith, 0.04f, keep, "pitch step of coins in quick series")                              \
    X(float, oldTime, 0, reset, "time of the last coin sound, s")                                            \
    X(float, oldTimePlayCoin, 0, keep, "time a coin sound last played, s")                                   \
                                                                                                             \
    /* ---- Scene references: null until set, by the main page unless named */                               \
    X(Handle<GameObject>, containMainGame, {}, keep, "root of the menu page")                                \
    X(Handle<GameObject>, containHeroConstruct, {}, keep, "root of the hero page")                           \
    X(Handle<GameObject>, containAchievement, {}, keep, "root of the leaderboards page")                     \
    X(Handle<GameObject>, containShopItem, {}, keep, "root of the shop page")                                \
    X(Handle<GameObject>, containHighScore, {}, keep, "root of the end-of-run page")                         \
    X(Handle<GameObject>, containOpenBox, {}, keep, "root of the mystery-box page")                          \
    X(Handle<GameObject>, poolTerrains, {}, keep, "pool of track chunks; set by the loading screen")         \
    X(Handle<GameObject>, poolOthers, {}, keep, "pool of items; set by the loading screen")                  \
    X(Handle<GameObject>, listResources, {}, keep, "the resource object; set by the loader")                 \
    X(Handle<GameObject>, mainCharacter, {}, keep, "the hero in the run")                                    \
    X(Handle<GameObject>, itemShoeLeft, {}, keep, "power shoe model, left")                                  \
    X(Handle<GameObject>, itemShoeRight, {}, keep, "power shoe model, right")                                \
    X(Handle<GameObject>, itemMagnet, {}, keep, "magnet model")                                              \
    X(Handle<GameObject>, itemRocket, {}, keep, "rocket model")                                              \
    X(Handle<GameObject>, itemCable, {}, keep, "cable ride model")                                           \
    X(Handle<Text>, textCoinPlay, {}, keep, "run HUD: coins")                                                \
    X(Handle<Text>, textScorePlay, {}, keep, "run HUD: score")                                               \
    X(Handle<Text>, textXPointPlay, {}, keep, "run HUD: multiplier")                                         \
    X(Handle<Text>, textHighScore, {}, keep, "run HUD: score to beat")                                       \
    X(Handle<GameObject>, panelShowEatItemsLeft, {}, keep, "template of the power-up timer panel, left")     \
    X(Handle<GameObject>, panelShowEatItemsRight, {}, keep, "template of the power-up timer panel, right")   \
    X(Handle<GameObject>, containMesItems, {}, keep, "parent of the timer panels")                           \
    X(Handle<GameObject>, panelEffectAddPoint, {}, keep, "template of the +N effect")                        \
    X(Handle<GameObject>, containEffectAddPoint, {}, keep, "parent of the +N effects")                       \
    X(Handle<GameObject>, panelHighScoreNow, {}, keep, "run HUD: the score to beat")                         \
    X(Handle<GameObject>, panelViewEnemy, {}, keep, "run HUD: the opponents")                                \
    X(Handle<GameObject>, panelGameGuide, {}, keep, "run HUD: the tutorial")                                 \
    X(Handle<GameObject>, panelMissions, {}, keep, "run HUD: the mission")                                   \
    X(Handle<GameObject>, panelChallenge, {}, keep, "run HUD: the challenge")                                \
    X(Handle<GameObject>, panelBonus, {}, keep, "reward pop-up")                                             \
    X(Handle<GameObject>, panelCrackGlass, {}, keep, "crack on the screen")                                  \
    X(Handle<GameObject>, containButtonBuy, {}, keep, "buy buttons of the boosts at run start")              \
    X(Handle<GameObject>, panelBGEffectBonus, {}, keep, "bonus-road effect background")                      \
    X(Handle<GameObject>, panelTextEffectBonus, {}, keep, "bonus-road banner")                               \
    X(Handle<GameObject>, panelTextEffectWinLose, {}, keep, "win or lose banner")                            \
    X(Handle<GameObject>, parentResultOnline, {}, keep, "online-race result")                                \
    X(Handle<GameObject>, panelFakeCity, {}, keep, "fake city backdrop")                                     \
    X(Handle<GameObject>, mesSaveMeBox, {}, keep, "save-me dialog")                                          \
    X(Handle<GameObject>, mesNotEnoughKey, {}, keep, "not-enough-keys dialog")                               \
    X(Handle<GameObject>, bonusFirstBox, {}, keep, "first-run bonus dialog")                                 \
    X(Handle<GameObject>, resultOnlineBox, {}, keep, "online-race result dialog")                            \
    X(Handle<ParticleSystem>, parReborn, {}, keep, "revival particles")                                      \
    X(Handle<ParticleSystem>, parSkisCollider, {}, keep, "hoverboard-lost particles")                        \
    X(Handle<ParticleSystem>, parSpeedFly, {}, keep, "speed particles")                                      \
    X(Handle<Component>, facebookController, {}, keep, "set by the social-network component")                \
    X(Handle<Component>, networkManager, {}, keep, "set by the online-race manager")

}  // namespace tb
