#include "state/PanelShowUseItem.h"

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Rounding.h"
#include "platform/engine/Engine.h"
#include "state/Modules.h"

namespace tb {
namespace {

constexpr float kCloseAnimation = 0.3f;

// The hero's ends of the timed power-ups, by operation name with its animation flag.
struct PowerUpEnd {
    TypeItems kind;
    const char* operation;
    bool withArgument;
};
constexpr PowerUpEnd kEnds[] = {
    {TypeItems::sneaker, "RemovePowerItem", false},
    {TypeItems::magnet, "RemoveMagnetItem", true},
    {TypeItems::xpoint, "RemoveXPointItem", false},
    {TypeItems::hoverboard, "RemoveSkisItem", true},
};

bool Vehicle(TypeItems kind) { return kind == TypeItems::jetpack || kind == TypeItems::hoverbike; }

}  // namespace

void PanelShowUseItem::Start() {
    if (GameObject* bar = Modules::GetChildObject(gameObject(), "RunTime"))
        imgProgressBar = bar->GetComponent<Image>();
    // The first pick-up's duration; a second pick-up before this runs has drawn one already.
    if (!timed_) ResetTime(timeUseItem);
}

void PanelShowUseItem::ResetTime(Vec2 newTime) {
    timeUseItem = newTime;
    const float drawn = Random::Range(newTime.x, newTime.y);
    totalTime = Modules::SecondsToTimePerFrame(RoundToInt(drawn));
    runTimeCool = 0;
    timed_ = true;
}

void PanelShowUseItem::RemovePanel(bool handleContentInput) {
    handleContent = handleContentInput;
    // A panel closed in the frame it was made has not drawn its duration yet; drawing it later
    // would start the count afresh.
    if (!timed_) ResetTime(timeUseItem);
    runTimeCool = totalTime;
}

bool PanelShowUseItem::Counts() const {
    if (Vehicle(codeItemNow)) return true;
    return !Modules::useJumper && !Modules::useRocket && !Modules::useCable &&
           Modules::statusGame == StatusGame::play;
}

void PanelShowUseItem::FixedUpdate() {
    if (destroyed_) return;
    if (Modules::statusGame == StatusGame::over) {
        destroyed_ = true;
        CancelInvoke();
        engine().Destroy(gameObject());
        return;
    }
    if (!timed_) ResetTime(timeUseItem);
    Image* bar = imgProgressBar.Get();
    if (runTimeCool < totalTime) {
        if (Counts()) ++runTimeCool;
        if (bar)
            bar->fillAmount = static_cast<float>(totalTime - runTimeCool) / static_cast<float>(totalTime);
        return;
    }
    if (bar) bar->fillAmount = 0;
    if (Animator* animator = GetComponent<Animator>()) animator->SetTrigger("TriClose");
    Invoke("DestroyPanel", kCloseAnimation);
}

void PanelShowUseItem::DestroyPanel() {
    if (destroyed_) return;
    destroyed_ = true;
    CancelInvoke();
    if (handleContent) EndPowerUp();
    CloseGap();
    engine().Destroy(gameObject());
}

// The flights end by themselves once their panel is gone, so only the ground power-ups end here.
void PanelShowUseItem::EndPowerUp() const {
    GameObject* hero = Modules::mainCharacter.Get();
    Component* controller = hero ? hero->GetComponent("HeroController") : nullptr;
    for (const PowerUpEnd& end : kEnds) {
        if (end.kind != codeItemNow) continue;
        if (!controller) {
            Log::Warning("PanelShowUseItem: no hero to end its power-up on");
            return;
        }
        controller->type().Call(*controller, end.operation,
                                end.withArgument ? OperationArg{1} : OperationArg{});
        return;
    }
}

// Panels of the same column above this one drop a row. Rows are evenly spaced from row 0, so a
// panel's own height tells the row pitch the panel service laid it out with.
void PanelShowUseItem::CloseGap() const {
    const GameObject* container = gameObject()->parent();
    if (!container) return;
    for (GameObject* child : container->children()) {
        if (child == gameObject() || child->isDestroying()) continue;
        auto* other = child->GetComponent<PanelShowUseItem>();
        if (!other || other->numberSlot % 2 != numberSlot % 2 || other->numberSlot <= numberSlot) continue;
        const int row = other->numberSlot / 2;
        Vec3 p = child->transform().localPosition();
        p.y -= p.y / static_cast<float>(row);
        child->transform().SetLocalPosition(p);
        other->numberSlot -= 2;
    }
}

void PanelShowUseItem::Describe(TypeDescriber<PanelShowUseItem>& d) {
    using P = PanelShowUseItem;
    d.Field("numberSlot", &P::numberSlot)
        .Field("codeItemNow", &P::codeItemNow)
        .Field("timeUseItem", &P::timeUseItem)
        .Field("totalTime", &P::totalTime)
        .Field("runTimeCool", &P::runTimeCool)
        .Field("imgProgressBar", &P::imgProgressBar)
        .Field("handleContent", &P::handleContent);
    d.Operation("DestroyPanel", &P::DestroyPanel);
}

TB_COMPONENT(PanelShowUseItem)

}  // namespace tb
