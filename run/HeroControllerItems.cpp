// The hero's items half: what a pick-up does, the timed power-ups and their ends, the multiplier,
// and the hoverboard. Flights and the mission counting belong to their own subsystems and are
// reached through HeroHooks; a missing hook is logged and its step left out.

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/CameraController.h"
#include "run/HeroController.h"
#include "run/HighItemsController.h"
#include "run/ItemInformation.h"
#include "run/MoveToMagnet.h"
#include "run/PlaySparksSkis.h"
#include "state/Modules.h"
#include "state/PanelShowUseItem.h"
#include "text/AllLanguages.h"

namespace tb {
namespace {

// Turns contact with an item object into its effect on the run. A trigger contact either is
// settled on the spot, as for gates, tunnel markers and balloons, or goes on to RunFunctionItem,
// which changes the shared counters and flags in Modules. Timed power-ups follow one pattern: set
// a flag, attach a model to the hero and open a panel, and a matching Remove method later undoes
// the flag and the model. UseSkis is the other way in, spending a stored hoverboard instead of
// touching an item.
constexpr float kAddPointShown = 0.3f;
constexpr float kGateFollowTime = 0.5f;
constexpr float kGatePass = 2;
constexpr float kChallengeShown = 2;
constexpr float kGuideGone = 1;

// Power-up icons of listIconItem.
enum Icon : size_t {
    // The values are positions in Modules::listIconItem, so they must change together with the
    // order of that list.
    iconHoverboard = 0,
    iconSneaker = 1,
    iconMagnet = 2,
    iconRocket = 3,
    iconXPoint = 4,
    iconCable = 5
};

// A list shorter than the index gives an empty Sprite instead of a read past the end.
Sprite IconItem(Icon icon) {
    return icon < Modules::listIconItem.size() ? Modules::listIconItem[icon] : Sprite{};
}

// Looked up anew on each call and null when the pool or its component is missing, so callers must
// test the result.
HighItemsController* Effects() {
    GameObject* pool = Modules::poolOthers.Get();
    return pool ? pool->GetComponent<HighItemsController>() : nullptr;
}

void ShowXPoint() {
    if (Text* label = Modules::textXPointPlay.Get())
        label->text = "x" + std::to_string(Modules::xPointPlayer);
}

// The clamp keeps a language index such as -1 from reading outside the list; it would give entry
// 0.
const std::string& Localised(const TextList& list) {
    const int index = std::clamp(Modules::indexLanguage, 0, kLanguageCount - 1);
    return list[static_cast<size_t>(index)];
}

}  // namespace

void HeroController::OnTriggerEnter(Collider& other) {
    if (Modules::statusGame != StatusGame::play || onlyShowMenu > 0) return;
    GameObject* object = other.gameObject();
    auto* item = object ? object->GetComponent<ItemInformation>() : nullptr;
    if (!item) return;
    // Kind and position are taken now because the item is reset and may be hidden before
    // RunFunctionItem needs them.
    const TypeItems kind = item->typeItem;
    const Vec3 at = object->transform().position();

    auto moveHeroTo = [this](Vec3 p) { PlaceAt(p); };
    switch (kind) {
        // The hero is set onto the object first, so the flight or bonus road starts from its exact
        // position.
        case TypeItems::trampoline:
        case TypeItems::roadBonus:
            moveHeroTo(at);
            break;
        case TypeItems::balloon: {
            moveHeroTo(at);
            // The copy is made while the original is still intact, and flies with the hero after
            // the original is reset and hidden. Its collider and item component are switched off
            // so that it cannot be picked up in turn. StartBalloon also gets called when the copy
            // failed and is null.
            GameObject* copy = engine().Instantiate(*object, nullptr);
            if (copy) {
                copy->SetParent(gameObject(), true);
                if (auto* collider = copy->GetComponent<Collider>()) collider->SetEnabled(false);
                if (auto* copyItem = copy->GetComponent<ItemInformation>()) copyItem->SetEnabled(false);
            }
            item->ResetItem();
            object->SetActive(false);
            StartBalloon(copy, at.x);
            return;
        }
        // Stored in members because RunFunctionItem receives only the kind, and read before
        // ResetItem runs on the item.
        case TypeItems::challenge:
            valueChallenge = item->valueText;
            indexChallenge = item->indexText;
            break;
        case TypeItems::nextGate: {
            GameObject* point = item->pointFllow.Get();
            if (!point) break;
            // The gate is remembered and detached from its parent, then the camera follows the
            // gate's point until SetBackObjectFollow runs two seconds later. Returning here skips
            // the reset and hiding below.
            itemCamera = object;
            object->SetParent(nullptr, true);
            if (CameraController* cam = camera()) {
                cam->timeFollow = kGateFollowTime;
                cam->SetObjectFollow(point);
            }
            Invoke("SetBackObjectFollow", kGatePass);
            return;
        }
        // The two markers forbid the hoverbike from the start to the end of the stretch. Both
        // return early, so they stay active and play no pick-up effect.
        case TypeItems::startTunner:
            Modules::SetAllowHoverbike(false);
            return;
        case TypeItems::endTunner:
            Modules::SetAllowHoverbike(true);
            return;
        default:
            break;
    }

    if (kind == TypeItems::coin) {
        // Hidden, or already on its way to a magnet: not a second coin.
        if (object->GetComponent<MoveToMagnet>() || !ItemInformation::CoinShown(*object)) return;
        if (HighItemsController* effects = Effects()) effects->PlayEffectEatCoins(at);
    } else if (HighItemsController* effects = Effects()) {
        effects->PlayEffectEatItems(at);
    }
    item->ResetItem();
    if (kind != TypeItems::trampoline && kind != TypeItems::roadBonus) object->SetActive(false);
    // Passing false for useBuy sends a score booster found on the road into the stock instead of
    // using it at once.
    RunFunctionItem(kind, at.x, false);
}

// Applies one item by kind, whether it was touched or comes from another caller. pointXItems
// matters only to the flights and the bonus road, useBuy only to the score booster.
void HeroController::RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy) {
    GameObject* self = gameObject();
    switch (codeItem) {
        case TypeItems::coin:
            Modules::coinPlayer += 1;
            if (Text* label = Modules::textCoinPlay.Get()) label->text = std::to_string(Modules::coinPlayer);
            break;
        case TypeItems::key:
            Modules::totalKey += 1;
            Modules::SaveKey();
            break;
        case TypeItems::sneaker:
            // Tested before the flag is set, so a second pair picked up while the first is active
            // calls the panel again but attaches no second model.
            if (!Modules::usePower) {
                Modules::SetModelUseItem(self, codeBody, Modules::itemShoeLeft.Get(), "ShoeLeft", true);
                Modules::SetModelUseItem(self, codeBody, Modules::itemShoeRight.Get(), "ShoeRight", true);
            }
            Modules::usePower = true;
            Modules::SetPanelShowItem(TypeItems::sneaker, IconItem(iconSneaker));
            break;
        case TypeItems::magnet:
            if (!Modules::useMagnet)
                Modules::SetModelUseItem(self, codeBody, Modules::itemMagnet.Get(), "Magnet", true);
            Modules::useMagnet = true;
            Modules::SetPanelShowItem(TypeItems::magnet, IconItem(iconMagnet));
            SetAniAddMagnet();
            break;
        case TypeItems::jetpack:
            StartVehicle(TypeItems::jetpack, pointXItems);
            break;
        case TypeItems::trampoline:
            StartVehicle(TypeItems::trampoline, pointXItems);
            break;
        case TypeItems::xpoint:
            // The bonus equals the multiplier at pick-up and is remembered for its removal: 3
            // becomes 6 with numberXpoint at 3. Another pick-up while it runs does not double it
            // again.
            if (!Modules::useXPoint) {
                Modules::numberXpoint = Modules::xPointPlayer;
                Modules::xPointPlayer += Modules::numberXpoint;
                Modules::ShowPanelEffectAddPoint(Modules::numberXpoint, Vec3{},
                                                 Modules::containEffectAddPoint.Get(), kAddPointShown);
                // The label is rewritten only after the added-points effect has had its time on
                // show. Invoke finds the method by this string, so a rename must change both.
                Invoke("UpdateXPoint", kAddPointShown);
            }
            Modules::useXPoint = true;
            Modules::SetPanelShowItem(TypeItems::xpoint, IconItem(iconXPoint));
            break;
        case TypeItems::hoverboard:
            // At the maximum the item is used up but the count stays where it is.
            Modules::totalSkis = std::min(Modules::totalSkis + 1, Modules::maxHoverboard);
            Modules::SaveSkis();
            break;
        case TypeItems::scoreBooster:
            // A bought booster raises the multiplier for this run straight away; a found one only
            // adds to the saved stock, up to its maximum.
            if (useBuy) {
                Modules::xPointPlayer += 1;
                Modules::ShowPanelEffectAddPoint(1, Vec3{}, Modules::containEffectAddPoint.Get(),
                                                 kAddPointShown);
                Invoke("UpdateXPoint", kAddPointShown);
            } else {
                Modules::totalScoreBooster =
                    std::min(Modules::totalScoreBooster + 1, Modules::maxScorebooster);
                Modules::SaveScoreBooster();
            }
            break;
        case TypeItems::headStart:
            Modules::totalHeadStart = std::min(Modules::totalHeadStart + 1, Modules::maxHeadstart);
            Modules::SaveHeadStart();
            break;
        case TypeItems::mysteryBox:
            Modules::totalMysteryBox += 1;
            break;
        case TypeItems::hoverbike:
            StartVehicle(TypeItems::hoverbike, pointXItems);
            break;
        case TypeItems::balloon:
            // Touched balloons are finished in OnTriggerEnter and never get here, so there is no
            // object to copy.
            StartBalloon(nullptr, pointXItems);
            break;
        case TypeItems::missions:
            if (hooks().countMission)
                hooks().countMission(*this);
            else
                Log::Warning("HeroController: no missions yet; the mission item counts nothing");
            break;
        case TypeItems::challenge:
            if (hooks().countChallenge)
                hooks().countChallenge(*this, valueChallenge, indexChallenge);
            else
                Log::Warning("HeroController: no challenge yet; the letter counts nothing");
            Invoke("AudoHideChallenge", kChallengeShown);
            break;
        case TypeItems::roadBonus:
            StartBonusRoad(pointXItems);
            break;
        case TypeItems::boxBonus:
            if (!Modules::useBonus) break;
            PayBonusBox();
            break;
        case TypeItems::nextGate:
        case TypeItems::startTunner:
        case TypeItems::endTunner:
            break;
    }
}

// A member wrapper, since Invoke needs a method name and ShowXPoint is a free function.
void HeroController::UpdateXPoint() { ShowXPoint(); }

void HeroController::AudoHideChallenge() {
    if (GameObject* panel = Modules::panelChallenge.Get()) panel->SetActive(false);
}

void HeroController::UseSkis() {
    if (Modules::statusGame != StatusGame::play || Modules::useBonus || !CheckAniAllowSkis() ||
        Modules::totalSkis < 1)
        return;
    // Step 4 of the guide waits for this action. With a head start in stock the guide goes on to
    // step 5 and shows that hint; without one it is marked finished and saved, and its panel is
    // removed later.
    if (Modules::gameGuide == "YES" && Modules::stepGuide == 4) {
        Modules::stepGuide = 5;
        GameObject* panel = Modules::panelGameGuide.Get();
        Text* hint = nullptr;
        if (GameObject* label = panel ? Modules::GetChildObject(panel, "TextGuide") : nullptr)
            hint = label->GetComponent<Text>();
        if (Modules::totalHeadStart >= 1) {
            if (hint) hint->text = Localised(AllLanguages::playUseHoverbike);
            if (GameObject* icon = panel ? Modules::GetChildObject(panel, "IconItemBuy") : nullptr) {
                if (Image* image = icon->GetComponent<Image>()) image->SetEnabled(true);
            }
            Modules::SetAllowHoverbike(true);
        } else {
            if (hint) hint->text = Localised(AllLanguages::playBeginMove);
            Modules::gameGuide = "NO";
            Modules::SaveGameGuide();
            Invoke("RemoveGuide", kGuideGone);
        }
    }
    // Past the block above the guide is either at step 5 or over, so this stops a board from being
    // spent during other steps.
    if (Modules::gameGuide == "YES" && Modules::stepGuide != 5) return;

    Modules::PlayAudioClipFree(Modules::audioUpSkis, false);
    Modules::SetPanelShowItem(TypeItems::hoverboard, IconItem(iconHoverboard));
    Modules::useSkis = true;
    // Cannot go below zero, because a count under 1 returned at the top.
    Modules::totalSkis -= 1;
    Modules::SaveSkis();
    skisNow = Modules::SetModelUseItem(gameObject(), codeBody, mySkis.Get(), "Skis", true);

    using T = TypeAniRun;
    // With a mounting clip, typeAniRun already changes to the board variant but only the mounting
    // clip is started here. Without one, the board run clip starts directly. The magnet pose is
    // kept in either case.
    const bool mount = static_cast<bool>(aniCallSkis);
    if (!mount) RemoveSpeedSlow();
    if (typeAniRun == T::runMagnet || typeAniRun == T::runNormal) {
        const bool magnet = typeAniRun == T::runMagnet;
        typeAniRun = magnet ? T::runSkisMagnet : T::runSkis;
        if (!mount) CallAniNew(magnet ? aniRunSkisMagnet : aniRunSkis, typeAniRun, false, 1, 0, -1);
    }
    if (mount) CallAniNew(aniCallSkis, T::callSkis, false, 1, 0, -1);
    // Ends a duck so the collider returns to full height, without a push or a check for falling.
    ResetDown(false, false);
}

void HeroController::RemoveSkisItem(bool setAni) {
    Modules::useSkis = false;
    Modules::RemoveModelUseItem(gameObject(), "Skis");
    // Cleared with the model so that PlaySkisSparks finds no board and does nothing.
    skisNow = nullptr;
    if (setAni) SetAniRemoveSkis();
}

void HeroController::RemovePowerItem() {
    Modules::usePower = false;
    Modules::RemoveModelUseItem(gameObject(), "ShoeLeft");
    Modules::RemoveModelUseItem(gameObject(), "ShoeRight");
}

void HeroController::RemoveMagnetItem(bool setAni) {
    Modules::useMagnet = false;
    Modules::RemoveModelUseItem(gameObject(), "Magnet");
    if (setAni) SetAniRemoveMagnet();
}

// Subtracts only while the multiplier runs, so its panel and the bonus road ending it both take
// the bonus off once.
void HeroController::RemoveXPointItem() {
    if (Modules::useXPoint) {
        // Subtracting the remembered amount, not halving, keeps boosters used meanwhile: 3 doubled
        // to 6, plus one booster is 7, minus 3 leaves 4.
        Modules::xPointPlayer -= Modules::numberXpoint;
        ShowXPoint();
    }
    Modules::useXPoint = false;
}

void HeroController::ResetItemUse() {
    // These strings must match the names under which the models were attached; a new wearable
    // model has to be added here too.
    for (const char* name : {"Skis", "ShoeLeft", "ShoeRight", "Magnet", "Rocket", "Parasol", "Cable"}) {
        Modules::RemoveModelUseItem(gameObject(), name);
    }
    skisNow = nullptr;
    if (Modules::useXPoint) {
        Modules::xPointPlayer -= Modules::numberXpoint;
        ShowXPoint();
    }
}

// Closes each open panel of this kind, passing over those already being destroyed so that none is
// closed twice.
void HeroController::RemoveProgress(TypeItems kind) {
    GameObject* container = Modules::containMesItems.Get();
    if (!container) return;
    for (GameObject* child : container->children()) {
        auto* panel = child->GetComponent<PanelShowUseItem>();
        if (panel && !child->isDestroying() && panel->codeItemNow == kind) panel->RemovePanel(true);
    }
}

void HeroController::RemoveProgressCode(int kind) { RemoveProgress(static_cast<TypeItems>(kind)); }

void HeroController::PlaySkisSparks(bool leftSide) {
    GameObject* board = skisNow.Get();
    if (auto* sparks = board ? board->GetComponentInChildren<PlaySparksSkis>(true) : nullptr)
        sparks->PlayParticle(leftSide);
}

void HeroController::ClearItem(GameObject& object) {
    auto* item = object.GetComponent<ItemInformation>();
    if (!item) return;
    const TypeItems kind = item->typeItem;
    // Gates and tunnel markers are left alone because they steer the camera and the hoverbike
    // permission. Clearing an end marker, for example, would leave the hoverbike forbidden after
    // the tunnel.
    if (kind == TypeItems::nextGate || kind == TypeItems::startTunner || kind == TypeItems::endTunner) return;
    item->ResetItem();
    object.SetActive(false);
}

}  // namespace tb
