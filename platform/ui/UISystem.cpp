#include "platform/ui/UISystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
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
    UILayoutPass pass(engine_);
    const std::vector<Canvas*> canvases = pass.Canvases();
    std::vector<CanvasLayout> next;
    next.reserve(canvases.size());
    laidOut_ = 0;
    for (Canvas* canvas : canvases) {
        CanvasLayout entry;
        // The cache is found by the live canvas only: a destroyed one's address may come back.
        for (CanvasLayout& old : layouts_) {
            if (old.canvas.Get() == canvas) {
                entry = std::move(old);
                old.graphics.clear();
                old.canvas = nullptr;
                break;
            }
        }
        entry.canvas = canvas;
        const uint64_t before = pass.Fingerprint(*canvas);
        // A graphic destroyed since is a change even if a new one took its place at its address.
        const bool allAlive = std::all_of(entry.graphics.begin(), entry.graphics.end(),
                                          [](const Handle<Graphic>& h) { return h.Get() != nullptr; });
        if (entry.laidOut && !entry.settling && allAlive && before == entry.fingerprint) {
            next.push_back(std::move(entry));
            continue;
        }
        for (auto& h : entry.graphics) {
            if (Graphic* g = h.Get()) g->visible = false;
        }
        placed_.clear();
        pass.LayOut(*canvas, placed_);
        ++laidOut_;
        entry.graphics.assign(placed_.size(), {});
        entry.shown.resize(placed_.size());
        for (size_t i = 0; i < placed_.size(); ++i) {
            entry.graphics[i] = placed_[i].graphic;
            entry.shown[i] = placed_[i].shown;
        }
        entry.laidOut = true;
        // Fitters, groups and sliders write sizes and anchors that the pass reads back (a fitter
        // its own size, from its children's at the last pass): while a pass changes what it reads,
        // the next one runs as well, until the layout holds still.
        entry.fingerprint = pass.Fingerprint(*canvas);
        entry.settling = entry.fingerprint != before;
        next.push_back(std::move(entry));
    }
    // Canvases gone, disabled or deactivated draw nothing.
    for (CanvasLayout& old : layouts_) {
        for (auto& h : old.graphics) {
            if (Graphic* g = h.Get()) g->visible = false;
        }
    }
    layouts_ = std::move(next);

    // Draw order runs over every canvas, so it is counted again whichever were laid out.
    drawList_.clear();
    int order = 0;
    for (CanvasLayout& entry : layouts_) {
        for (size_t i = 0; i < entry.graphics.size(); ++i) {
            Graphic* g = entry.graphics[i].Get();
            if (!g) continue;
            g->drawOrder = order++;
            g->visible = entry.shown[i];
            if (g->visible) drawList_.push_back(g);
        }
    }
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
