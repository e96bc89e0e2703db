#include <algorithm>
#include <climits>

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Rounding.h"
#include "platform/core/Saturate.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"
#include "state/GameHooks.h"
#include "state/Modules.h"

namespace tb {

namespace {

// An operation of a component known here only by its type name. Quiet when the type or the
// operation does not exist yet, so a step of a later subsystem is simply left out.
void CallIfPresent(GameObject* object, std::string_view typeName, std::string_view operation,
                   const OperationArg& arg = {}) {
    Component* c = object ? object->GetComponent(typeName) : nullptr;
    if (c && c->type().FindOperation(operation)) c->type().Call(*c, operation, arg);
}

// Gates and tunnel markers steer the camera and the head start: a revival never clears them.
bool KeptByClearance(const Component& item) {
    const FieldInfo* kind = item.type().FindField("typeItem");
    if (!kind) return false;
    const Json value = kind->write(item);
    if (value.is_string()) {
        const std::string name = value.get<std::string>();
        return name == "nextGate" || name == "startTunner" || name == "endTunner";
    }
    if (value.is_number_integer()) {
        const int code = value.get<int>();
        return code == static_cast<int>(TypeItems::nextGate) ||
               code == static_cast<int>(TypeItems::startTunner) ||
               code == static_cast<int>(TypeItems::endTunner);
    }
    return false;
}

void ClearAround(Vec3 centre, float radius) {
    const auto& barrierToClear = GameHooks::Get().barrierToClear;
    for (Collider* collider : Physics::OverlapSphere(centre, radius)) {
        GameObject* object = collider->gameObject();
        if (!object) continue;
        if (GameObject* parent = barrierToClear ? barrierToClear(*object) : nullptr) {
            CallIfPresent(parent, "BarrierController", "ResetBarrier");
            parent->SetActive(false);
        }
        if (Component* item = object->GetComponent("ItemInformation"); item && !KeptByClearance(*item)) {
            CallIfPresent(object, "ItemInformation", "ResetItem");
            object->SetActive(false);
        }
    }
}

int RevivalPrice(int revivalsBought) {
    if (revivalsBought <= 0) return 1;
    if (revivalsBought >= 31) return INT_MAX;  // beyond any purse, and no overflow
    return 1 << revivalsBought;
}

int DrawBetween(Vec2 range) { return Random::Range(RoundToInt(range.x), RoundToInt(range.y)); }

}  // namespace

bool Modules::OpenPage(GameObject* root, std::string_view what) {
    if (!root) {
        Log::Warning(std::string("Modules: there is no ") + std::string(what) + " page in this scene");
        return false;
    }
    if (GameObject* main = containMainGame.Get()) main->SetActive(false);
    root->SetActive(true);
    GameObject* camera = nullptr;
    for (GameObject* child : root->children()) {
        if (child->name == "MainCamera") camera = child;
    }
    Component* page = nullptr;
    if (camera) {
        for (const auto& c : camera->components()) {
            if (c->type().FindOperation("CallStart")) {
                page = c.get();
                break;
            }
        }
    }
    if (page) {
        page->type().Call(*page, "CallStart");
    } else {
        // The page is shown even while its component is still to come.
        Log::Info(std::string("Modules: the ") + std::string(what) + " page has no CallStart yet");
    }
    return true;
}

void Modules::HandleGameOver() {
    // A fall out of the world and a dialog's time-out can both end the same run; only the first
    // may book its coins and open a page.
    if (runEndBooked) {
        Log::Warning("HandleGameOver: this run has already ended; the second end is ignored");
        return;
    }
    runEndBooked = true;
    CheckShowAds();
    UpdateIndexRunTerrain();
    showScorePlay = true;
    totalCoin = SaturatingAdd(totalCoin, coinPlayer);
    SaveCoin();
    if (scorePlayer > totalScore) {
        totalScore = scorePlayer;
        SaveScore();
        if (OpenPage(containHighScore.Get(), "new-best")) return;
    }
    if (totalMysteryBox > 0) {
        nextPageOpenBox = "ShowAchievement";
        if (OpenPage(containOpenBox.Get(), "mystery-box")) return;
    }
    if (!OpenPage(containAchievement.Get(), "leaderboards")) {
        Log::Error("HandleGameOver: no page to show the run's result; the game scene stays");
    }
}

bool Modules::HandleReborn() {
    const int price = RevivalPrice(timeSaveMe);
    if (totalKey < price) return false;
    const GameHooks& run = GameHooks::Get();
    GameObject* hero = mainCharacter.Get();
    if (!hero || !run.isHero || !run.isHero(*hero)) {
        // Keys paid for a revival that cannot happen would be lost.
        Log::Error("HandleReborn: there is no hero to revive; no keys are taken");
        return false;
    }
    totalKey -= price;
    SaveKey();
    CallIfPresent(hero, "HeroController", "ResetItemUse");
    RebornGame();
    if (run.restartHero) run.restartHero(*hero);
    if (ParticleSystem* effect = parReborn.Get()) effect->Play();
    PlayAudioClipFree(audioParReborn, false);
    ClearAround(hero->transform().position(), rangeReborn * speedGame);
    if (run.chaser) CallIfPresent(run.chaser(), "EnemyController", "ReStart", 0);
    if (run.heroRunsAgain) run.heroRunsAgain(*hero);
    return true;
}

void Modules::ShowBonusFirst() {
    if (bonusFirst >= 1) {
        // Paid once for good; a second way into it ends the run as the dialogs' rule would.
        Log::Warning("ShowBonusFirst: the first-run bonus was paid before; the run ends instead");
        HandleGameOver();
        return;
    }
    totalCoin = SaturatingAdd(totalCoin, 5000);
    SaveCoin();
    if (std::find(listSkisUnlock.begin(), listSkisUnlock.end(), codeSkisReward) == listSkisUnlock.end()) {
        listSkisUnlock.push_back(codeSkisReward);
        SaveListSkisUnlock();
    }
    bonusFirst = 1;
    SaveBonusWinFirst();
    GameObject* box = bonusFirstBox.Get();
    if (!box) {
        Log::Warning("ShowBonusFirst: there is no bonus box in this scene; the run ends");
        HandleGameOver();
        return;
    }
    box->SetActive(true);
    if (Animator* animator = box->GetComponent<Animator>()) animator->SetTrigger("TriOpen");
}

void Modules::RewardKeysSkis() {
    if (itemBonusViewAds == "Skis") {
        const int n = DrawBetween(numberSkisBonus);
        // A count already past the cap (older data) is not cut down by a reward.
        if (totalSkis < maxHoverboard)
            totalSkis =
                static_cast<int>(std::min<long long>(static_cast<long long>(totalSkis) + n, maxHoverboard));
        SaveSkis();
    } else if (itemBonusViewAds == "Key") {
        totalKey = SaturatingAdd(totalKey, DrawBetween(numberKeyBonus));
        SaveKey();
    } else {
        Log::Info("RewardKeysSkis: \"" + itemBonusViewAds + "\" is not paid here");
    }
}

}  // namespace tb
