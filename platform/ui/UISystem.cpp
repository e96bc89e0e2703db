#include "platform/ui/UISystem.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UILayoutPass.h"

namespace tb {
namespace {

// Copies are named "<original>(Clone)", copies of copies "<original>(Clone)(Clone)".
std::string_view WithoutCloneSuffixes(std::string_view name) {
    constexpr std::string_view suffix = "(Clone)";
    while (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix) {
        name.remove_suffix(suffix.size());
    }
    return name;
}

}  // namespace

UISystem::UISystem(Engine& engine) : engine_(engine), measurer_(std::make_unique<FixedAdvanceMeasurer>()) {}
UISystem::~UISystem() = default;

UISystem& UISystem::Install(Engine& engine) {
    if (UISystem* existing = Of(engine)) return *existing;
    UISystem* ui = engine.AddSystem(std::make_unique<UISystem>(engine));
    GameObject* holder = engine.CreateObject("EventSystem");
    holder->SetSurvivesSceneChange(true);
    ui->eventSystem_ = holder->AddComponent<EventSystem>();
    engine.clickHandler = [ui](const std::string& name) { return ui->Click(name); };
    return *ui;
}

UISystem* UISystem::Of(const Engine& engine) { return engine.GetSystem<UISystem>(); }

const TextMeasurer& UISystem::MeasurerFor(const Engine& engine) {
    if (const UISystem* ui = Of(engine)) return ui->measurer();
    static const FixedAdvanceMeasurer fallback;
    return fallback;
}

void UISystem::SetTextMeasurer(std::unique_ptr<TextMeasurer> measurer) {
    measurer_ = measurer ? std::move(measurer) : std::make_unique<FixedAdvanceMeasurer>();
}

EventSystem* UISystem::eventSystem() const { return dynamic_cast<EventSystem*>(eventSystem_.Get()); }

void UISystem::Refresh() {
    // Objects may have been destroyed since the last pass: clear the flags through handles only.
    for (auto& h : drawHandles_) {
        if (Graphic* g = h.Get()) g->visible = false;
    }
    drawList_.clear();
    UILayoutPass(engine_, drawList_).Run();
    drawHandles_.assign(drawList_.begin(), drawList_.end());
}

GameObject* UISystem::Raycast(Vec2 screenPoint) const {
    for (auto it = drawHandles_.rbegin(); it != drawHandles_.rend(); ++it) {
        Graphic* g = it->Get();
        if (!g || !g->raycastTarget || !g->blocksRaycasts || !g->gameObject()->activeInHierarchy()) continue;
        if (g->HitTest(screenPoint)) return g->gameObject();
    }
    return nullptr;
}

bool UISystem::Click(const std::string& name) {
    Selectable* best = nullptr;
    int bestOrder = -1;
    for (Selectable* s : engine_.FindObjectsOfType<Selectable>()) {
        if (!dynamic_cast<Button*>(s) && !dynamic_cast<Toggle*>(s)) continue;
        if (!s->IsInteractable()) continue;
        const std::string& objectName = s->gameObject()->name;
        if (objectName != name && WithoutCloneSuffixes(objectName) != name && s->automationName != name)
            continue;
        int order = -1;
        for (const Graphic* g : s->gameObject()->GetComponents<Graphic>()) {
            if (g->visible) order = std::max(order, g->drawOrder);
        }
        if (!best || order >= bestOrder) {
            best = s;
            bestOrder = order;
        }
    }
    // Noted before the press, so that presses its handlers make follow it in a replay.
    if (best) engine_.input().NoteClick(name);
    if (auto* b = dynamic_cast<Button*>(best)) return b->Press();
    if (auto* t = dynamic_cast<Toggle*>(best)) return t->Press();
    return false;
}

}  // namespace tb
