/*
 * Resets the global model between runs, revives a run in progress, locks the head-start buttons
 * and converts item times and numbers. ResetGame restores whole groups of fields through
 * ModulesFields, while RebornGame changes a few by hand so that the rest of the run carries on.
 * Scene references may be empty and are tested before use. Other components are reached by name,
 * and other subsystems through the hooks.
 */
#include "state/Modules.h"

#include <cmath>
#include <cstdint>

#include "platform/engine/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/ModulesFields.h"

namespace tb {
namespace {

// The tutorial's first instruction, shown before the first run.
constexpr const char* kFirstGuideText = "Swipe left";

void Hide(const Handle<GameObject>& object) {
    if (object) object->SetActive(false);
}

void DestroyChildren(const Handle<GameObject>& parent) {
    if (!parent) return;
    for (GameObject* child : parent->children()) parent->engine().Destroy(child);
}

// Used by a revival, which must not call RestoreForRun because that would also clear the run's
// counters.
void ClearUseFlags() {
    Modules::useSkis = false;
    Modules::usePower = false;
    Modules::useMagnet = false;
    Modules::useRocket = false;
    Modules::useJumper = false;
    Modules::useXPoint = false;
    Modules::useCable = false;
    Modules::useBonus = false;
}

// The step goes back to 0 even without a panel. The children are switched on first, and only then
// is the buy icon's image disabled: its object stays active but draws nothing. The panel itself is
// not shown here.
void ResetGuidePanel() {
    Modules::stepGuide = 0;
    GameObject* panel = Modules::panelGameGuide.Get();
    if (!panel) return;
    for (GameObject* child : panel->children()) child->SetActive(true);
    if (GameObject* guide = panel->Find("TextGuide")) {
        if (Text* text = guide->GetComponent<Text>()) text->text = kFirstGuideText;
    }
    if (GameObject* arrow = panel->Find("ArrowGuide")) arrow->transform().SetEulerAngles({0, 0, 0});
    if (GameObject* icon = panel->Find("IconItemBuy")) {
        if (Image* image = icon->GetComponent<Image>()) image->SetEnabled(false);
    }
}

// Reads codeItem through the type's field description, so no header of the button is needed; a
// missing component or field counts as no.
bool IsHeadStartButton(const GameObject& button) {
    Component* c = button.GetComponent("ButtonItemBuy");
    if (!c) return false;
    const FieldInfo* codeItem = c->type().FindField("codeItem");
    return codeItem && codeItem->write(*c) == "headStart";
}

}  // namespace

// A local static is built on the first call, so a hook can be set even while other statics are
// still being initialised.
ModulesHooks& Modules::hooks() {
    static ModulesHooks hooks;
    return hooks;
}

void Modules::ResetGame() {
    // The status, the run's counters, the power-up flags, the coin pitch and the once-a-run flags
    // (those marked `reset` in the field list).
    ModulesFields::RestoreForRun(ModulesReset::reset);

    // These load goals into the run counters, so they must follow the restore above, which would
    // wipe them.
    if (hooks().resetMissions) hooks().resetMissions();
    if (hooks().resetChallenge) hooks().resetChallenge();
    Hide(panelCrackGlass);
    CallByName(listResources.Get(), "LoadListEnemy", "CallStart");
    for (const Handle<GameObject>* panel :
         {&panelHighScoreNow, &panelViewEnemy, &panelBonus, &panelBGEffectBonus, &panelTextEffectBonus,
          &panelTextEffectWinLose, &parentResultOnline}) {
        Hide(*panel);
    }
    if (gameGuide == "YES") ResetGuidePanel();
    DestroyChildren(containButtonBuy);
    DestroyChildren(containMesItems);
    if (textXPointPlay) textXPointPlay->text = "x" + std::to_string(xPointPlayer);
    CallByName(poolOthers.Get(), "HighItemsController", "ResetAllItems");
    // Restored last, so the steps above still run with the values the previous run left in these
    // fields.
    ModulesFields::RestoreForRun(ModulesReset::resetLast);  // the online view
}

void Modules::RebornGame() {
    statusGame = StatusGame::play;
    speedAddMoreUse = 1;
    ClearUseFlags();
    distanceEnemy = 2;  // the chaser starts far away after a revival
    // The revival price is 2^timeSaveMe keys, so each revival doubles the next: 4 keys at 2, 8 at
    // 3.
    timeSaveMe += 1;
    Hide(panelCrackGlass);
    runGameOverEffect = false;
    getPointFirst = false;
}

void Modules::SetAllowHoverbike(bool valueSet) {
    if (allowUseHoverbike == valueSet) return;
    // Stored before the container is looked at, so the rule holds even when there are no buttons
    // to update.
    allowUseHoverbike = valueSet;
    if (!containButtonBuy) return;
    const bool locked = !allowUseHoverbike;
    for (GameObject* button : containButtonBuy->children()) {
        if (!IsHeadStartButton(*button)) continue;
        GameObject* lock = button->Find("IconLock");
        if (!lock) continue;
        if (Image* image = lock->GetComponent<Image>()) image->SetEnabled(locked);
        for (GameObject* child : lock->children()) child->SetActive(locked);
    }
}

// Returns the item's base range with its upgrade bonus added to both ends, so the width stays the
// same. A base of (10, 15) at level 3 with 2 per level gives (16, 21). Kinds without a case use
// the hoverboard values set first.
Vec2 Modules::GetTimeItemUse(TypeItems codeItem) {
    Vec2 base = timeUseSkis;
    int level = levelUpgradeSkis;
    switch (codeItem) {
        case TypeItems::sneaker:
            base = timeUsePower;
            level = levelUpgradePower;
            break;
        case TypeItems::magnet:
            base = timeUseMagnet;
            level = levelUpgradeMagnet;
            break;
        case TypeItems::jetpack:
            base = timeUseRocket;
            level = levelUpgradeRocket;
            break;
        case TypeItems::xpoint:
            base = timeUseXPoint;
            level = levelUpgradeXPoint;
            break;
        case TypeItems::hoverbike:
            base = timeUseCable;
            level = levelUpgradeCable;
            break;
        default:
            break;
    }
    const float added = static_cast<float>(level) * timeAddPerLevel;
    return {base.x + added, base.y + added};
}

int Modules::SecondsToTimePerFrame(int seconds) {
    // The quotient stays in 32-bit float: 1 s at a step of 0.02f is 50 steps there, 51 in double.
    const float step = Engine::HasCurrent() ? Time::fixedDeltaTime() : TimeState{}.fixedDeltaTime;
    // Rounds up, so a started step counts in full: 1 s at a step of 0.3 is 3.33, hence 4.
    const float steps = std::ceil(static_cast<float>(seconds) / step);
    // Converting a float outside the int range is undefined, so both ends are caught first. The
    // upper test uses 2^31 because INT32_MAX has no exact float; a zero step with positive seconds
    // gives infinity and ends there.
    if (!(steps > -2147483648.0f)) return INT32_MIN;  // also NaN
    if (steps >= 2147483648.0f) return INT32_MAX;
    return static_cast<int>(steps);
}

int Modules::IntParseFast(std::string_view value) {
    // Unsigned, so that the wrap on overflow is defined; every code unit counts as a digit.
    uint32_t result = 0;
    // Each character shifts the result one decimal place: "42" gives 4, then 42. An empty text
    // gives 0, and "4294967297" wraps to 1. The unsigned char cast keeps characters above 127 from
    // being sign-extended.
    for (char c : value) result = result * 10u + (static_cast<uint32_t>(static_cast<unsigned char>(c)) - 48u);
    return static_cast<int32_t>(result);
}

}  // namespace tb
