#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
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
    engine.clickHandler = [ui](const std::string& name) {
        std::string why;
        const bool pressed = ui->Click(name, &why);
        ui->lastClickFailure_ = pressed ? "" : why;
        return pressed;
    };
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

namespace {

// "Canvas/Menu/Play": the object's path, for messages.
std::string PathOf(const GameObject* o) {
    std::string path;
    for (; o; o = o->parent()) path = path.empty() ? o->name : o->name + "/" + path;
    return path;
}

bool Pressable(const Selectable* s) {
    return dynamic_cast<const Button*>(s) || dynamic_cast<const Toggle*>(s);
}

int DrawOrderOf(const Component& c) {
    int order = -1;
    for (const Graphic* g : c.gameObject()->GetComponentsInChildren<Graphic>()) {
        if (g->visible) order = std::max(order, g->drawOrder);
    }
    return order;
}

bool PressSelectable(Selectable* s) {
    if (auto* b = dynamic_cast<Button*>(s)) return b->Press();
    if (auto* t = dynamic_cast<Toggle*>(s)) return t->Press();
    return false;
}

}  // namespace

Component* UISystem::PressTargetAt(Vec2 screenPoint) const {
    for (GameObject* o = Raycast(screenPoint); o; o = o->parent()) {
        for (const auto& c : o->components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (h && c->isActiveAndEnabled() && h->TakesPress()) return c.get();
        }
    }
    return nullptr;
}

std::optional<Vec2> UISystem::TapPoint(const Component& control) const {
    const GameObject* o = control.gameObject();
    if (!o->activeInHierarchy()) return std::nullopt;
    UIRect area;
    if (const auto* rt = o->GetComponent<RectTransform>()) {
        area = rt->screenRect;
    } else if (const auto* g = o->GetComponent<Graphic>()) {
        area = g->screenRect;
    } else {
        return std::nullopt;
    }
    area = area.Intersect(
        {0, 0, static_cast<float>(engine_.screen.width), static_cast<float>(engine_.screen.height)});
    // A control inside a scrolled list is tapped where the list shows it.
    for (const Graphic* g : o->GetComponents<Graphic>()) {
        if (g->visible && g->clipped) area = area.Intersect(g->clipRect);
    }
    if (area.width <= 0 || area.height <= 0) return std::nullopt;
    return area.center();
}

std::string UISystem::TapProblem(const Component& control) const {
    const std::string path = PathOf(control.gameObject());
    const std::optional<Vec2> at = TapPoint(control);
    if (!at) return path + " is not on screen";
    Component* target = PressTargetAt(*at);
    if (target == &control) return "";
    char where[64];
    std::snprintf(where, sizeof where, " at (%.0f, %.0f)", at->x, at->y);
    if (!target) {
        GameObject* hit = Raycast(*at);
        return path + " is not on screen: a tap at its centre" + where +
               (hit ? " lands on " + PathOf(hit) + ", which takes no press" : " hits nothing");
    }
    return path + " is covered by " + PathOf(target->gameObject()) + where;
}

bool UISystem::Click(const std::string& name, std::string* why) {
    Refresh();  // taps hit what is on the screen now
    std::vector<std::pair<int, Selectable*>> matches;
    for (Selectable* s : engine_.FindObjectsOfType<Selectable>()) {
        if (!Pressable(s)) continue;
        const std::string& objectName = s->gameObject()->name;
        if (objectName != name && WithoutCloneSuffixes(objectName) != name && s->automationName != name)
            continue;
        matches.emplace_back(DrawOrderOf(*s), s);
    }
    std::stable_sort(matches.begin(), matches.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string problem = "no active button named '" + name + "'";
    for (size_t i = 0; i < matches.size(); ++i) {
        Selectable* s = matches[i].second;
        std::string p = TapProblem(*s);
        if (p.empty() && !s->IsInteractable()) p = PathOf(s->gameObject()) + " is not interactable";
        if (p.empty()) {
            // Noted before the press, so that presses its handlers make follow it in a replay.
            engine_.input().NoteClick(name);
            return PressSelectable(s);
        }
        if (i == 0) problem = "cannot press '" + name + "': " + p;
    }
    if (why) *why = problem;
    return false;
}

bool UISystem::PressDefault(std::string* why) {
    Refresh();
    std::vector<std::pair<int, Button*>> defaults;
    for (Button* b : engine_.FindObjectsOfType<Button>()) {
        if (b->isDefault && b->IsInteractable()) defaults.emplace_back(DrawOrderOf(*b), b);
    }
    std::stable_sort(defaults.begin(), defaults.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string problem = "no default button on screen";
    for (size_t i = 0; i < defaults.size(); ++i) {
        std::string p = TapProblem(*defaults[i].second);
        if (p.empty()) return defaults[i].second->Press();
        if (i == 0) problem = "the default button " + p;
    }
    if (why) *why = problem;
    return false;
}

}  // namespace tb
