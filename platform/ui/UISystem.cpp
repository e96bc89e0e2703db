/*
 * Keeps the laid-out state of an engine's canvases and derives from it the draw order, hit tests
 * and simulated taps. Refresh compares the layout inputs of each canvas, and of each child of its
 * object, with those stored after the last layout, lays out what differs and renumbers the
 * graphics. Raycast walks the resulting list from front to back, PressTargetAt climbs from the hit
 * to a control, and TapProblem checks that a control is what its own tap point reaches. Click and
 * PressDefault call Refresh first, because those tests read the rectangles and visibility that the
 * last one left.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIKinds.h"
#include "platform/ui/UILayoutPass.h"

namespace tb {
namespace {

// Copies are named "<original>(Clone)", copies of copies "<original>(Clone)(Clone)".
std::string_view WithoutCloneSuffixes(std::string_view name) {
    constexpr std::string_view suffix = "(Clone)";
    // The name must be longer than the suffix, so "Play(Clone)(Clone)" becomes "Play" in two
    // rounds, while an object named just "(Clone)" keeps its name.
    while (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix) {
        name.remove_suffix(suffix.size());
    }
    return name;
}

}  // namespace

UISystem::UISystem(Engine& engine) : engine_(engine), measurer_(std::make_unique<FixedAdvanceMeasurer>()) {}
UISystem::~UISystem() = default;

// A second call returns the system already present and adds no second holder or click handler. The
// holder survives scene changes, because nothing here would create it again.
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
    // measurer() dereferences this pointer unchecked, so null selects the default instead of being
    // stored. References obtained from measurer() earlier end here.
    measurer_ = measurer ? std::move(measurer) : std::make_unique<FixedAdvanceMeasurer>();
}

EventSystem* UISystem::eventSystem() const { return dynamic_cast<EventSystem*>(eventSystem_.Get()); }

namespace {

bool AllAlive(const std::vector<Handle<Graphic>>& graphics) {
    return std::all_of(graphics.begin(), graphics.end(),
                       [](const Handle<Graphic>& h) { return h.Get() != nullptr; });
}

void HideAll(const std::vector<Handle<Graphic>>& graphics) {
    for (const auto& h : graphics) {
        if (Graphic* g = h.Get()) g->visible = false;
    }
}

}  // namespace

// Works in three steps: bring each listed canvas's stored layout up to date in `next`, hide what
// belonged to canvases no longer listed, and recount the draw order if needed.
void UISystem::Refresh() {
    UILayoutPass pass(engine_);
    const std::vector<Canvas*> canvases = pass.Canvases();
    std::vector<CanvasLayout> next;
    next.reserve(canvases.size());
    laidOut_ = 0;
    childrenLaidOut_ = 0;
    for (Canvas* canvas : canvases) {
        CanvasLayout entry;
        // The cache is found by the live canvas only: a destroyed one's address may come back.
        for (CanvasLayout& old : layouts_) {
            if (old.canvas.Get() == canvas) {
                entry = std::move(old);
                // Emptied so that the loop after the canvases finds nothing to hide here: what
                // layouts_ still holds by then belongs to canvases that were not listed.
                old = CanvasLayout{};
                break;
            }
        }
        entry.canvas = canvas;
        const GameObject& root = *canvas->gameObject();
        const auto& children = root.children();
        // The canvas's own object decides for all: it places its children. With the same object
        // and children, each child is laid out again only when something under it changed.
        pass.CanvasInputs(*canvas, rootInputs_);
        // The child count is compared because the loop below indexes entry.children by the current
        // children; when the counts differ, rootSame is false and no missing slot is read.
        const bool rootSame = entry.laidOut && !entry.settling && rootInputs_ == entry.inputs &&
                              AllAlive(entry.graphics) && entry.children.size() == children.size();
        const bool rootGroup = FirstOfKind<Component>(root, kUILayoutGroup) != nullptr;
        // Never shrunk: each slot keeps its room for the next canvas and the next frame.
        if (childInputs_.size() < children.size()) childInputs_.resize(children.size());
        layOutChild_.assign(children.size(), 0);
        bool any = !rootSame;
        for (size_t i = 0; i < children.size(); ++i) {
            // Read even when the root already forces a layout: these values from before the layout
            // are compared with those after it to set `settling`.
            pass.ElementInputs(*children[i], childInputs_[i]);
            const bool same = rootSame && !entry.children[i].settling &&
                              childInputs_[i] == entry.children[i].inputs &&
                              AllAlive(entry.children[i].graphics);
            layOutChild_[i] = !same;
            any = any || !same;
        }
        if (!any) {
            next.push_back(std::move(entry));
            continue;
        }
        // A group on the canvas itself arranges all its children together.
        if (rootGroup || !rootSame) layOutChild_.assign(children.size(), 1);

        // Hidden before the layout, because a graphic the new pass no longer reaches would
        // otherwise stay visible; those it reaches get their flag back in the recount at the end.
        HideAll(entry.graphics);
        if (entry.children.size() != children.size()) {
            for (const ChildLayout& c : entry.children) HideAll(c.graphics);
            entry.children.assign(children.size(), {});
        }
        for (size_t i = 0; i < children.size(); ++i) {
            if (layOutChild_[i]) HideAll(entry.children[i].graphics);
        }
        placed_.clear();
        pass.LayOut(*canvas, placed_, layOutChild_, childStart_);
        ++laidOut_;
        // Copies one part's range [from, to) out of placed_. With childStart_ {2, 5} and 9
        // graphics placed, the canvas's own object gets 0 to 1, the first child 2 to 4 and the
        // second 5 to 8.
        auto take = [&](size_t from, size_t to, std::vector<Handle<Graphic>>& graphics,
                        std::vector<bool>& shown) {
            graphics.assign(to - from, {});
            shown.resize(to - from);
            for (size_t k = from; k < to; ++k) {
                graphics[k - from] = placed_[k].graphic;
                shown[k - from] = placed_[k].shown;
            }
        };
        // Fitters, groups and sliders write sizes and anchors that the pass reads back (a fitter
        // its own size, from its children's at the last pass): while a pass changes what it reads,
        // the next one runs as well, until the layout holds still.
        take(0, children.empty() ? placed_.size() : childStart_[0], entry.graphics, entry.shown);
        // The values after the layout are the ones stored. If the pass changed a width it reads
        // from 100 to 140, 140 is stored and differs from the 100 in rootInputs_, so `settling`
        // forces another layout at the next Refresh; if that one leaves 140 alone, `settling`
        // clears.
        pass.CanvasInputs(*canvas, entry.inputs);
        entry.settling = entry.inputs != rootInputs_;
        for (size_t i = 0; i < children.size(); ++i) {
            if (!layOutChild_[i]) continue;
            ++childrenLaidOut_;
            ChildLayout& c = entry.children[i];
            take(childStart_[i], i + 1 < children.size() ? childStart_[i + 1] : placed_.size(), c.graphics,
                 c.shown);
            pass.ElementInputs(*children[i], c.inputs);
            c.settling = c.inputs != childInputs_[i];
        }
        entry.laidOut = true;
        next.push_back(std::move(entry));
    }
    // Canvases gone, disabled or deactivated draw nothing.
    for (CanvasLayout& old : layouts_) {
        HideAll(old.graphics);
        for (const ChildLayout& c : old.children) HideAll(c.graphics);
    }
    layouts_ = std::move(next);

    // Draw order runs over every canvas, so it is counted again whenever one was laid out or the
    // canvases changed; otherwise every graphic kept its place and the last count holds.
    if (laidOut_ == 0 && canvases == drawnCanvases_) return;
    drawnCanvases_ = canvases;
    drawList_.clear();
    // Numbers run on from one canvas to the next, and a clipped graphic uses one up too. With
    // three graphics of which the second is clipped away, the orders are 0, 1, 2 and drawList_
    // holds the first and third.
    int order = 0;
    auto add = [&](const std::vector<Handle<Graphic>>& graphics, const std::vector<bool>& shown) {
        for (size_t i = 0; i < graphics.size(); ++i) {
            Graphic* g = graphics[i].Get();
            if (!g) continue;
            g->drawOrder = order++;
            g->visible = shown[i];
            if (g->visible) drawList_.push_back(g);
        }
    };
    for (const CanvasLayout& entry : layouts_) {
        add(entry.graphics, entry.shown);
        for (const ChildLayout& c : entry.children) add(c.graphics, c.shown);
    }
    // Raycast may run after some of these objects are destroyed, so it gets handles, which then
    // yield null.
    drawHandles_.assign(drawList_.begin(), drawList_.end());
}

// drawHandles_ is back to front, so walking it in reverse makes the first hit the top-most.
// Activity is tested again because an object may have been switched off since the last Refresh. A
// graphic that fails a test is passed over, and the point reaches what lies behind it.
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

// The highest draw order among the control's visible graphics, so it ranks by its front-most part.
// Orders start at 0, so -1 puts a control with nothing visible behind those that show something.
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

// Climbs from the hit object through its ancestors, so a tap on a label inside a button finds the
// button. On each object the first enabled handler that takes presses wins; one that declines lets
// the search go on.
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
    // On a screen 1920 wide, a control at x = 1800 with width 300 keeps 120 pixels, so its tap
    // point is at x = 1860 rather than off the screen at 1950.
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
        // Asked after the tap test, so a covered control is reported as covered even if it is not
        // interactable either.
        if (p.empty() && !s->IsInteractable()) p = PathOf(s->gameObject()) + " is not interactable";
        if (p.empty()) {
            // Noted before the press, so that presses its handlers make follow it in a replay.
            engine_.input().NoteClick(name);
            return PressSelectable(s);
        }
        // Later matches are still tried, but the message describes the front-most one.
        if (i == 0) problem = "cannot press '" + name + "': " + p;
    }
    if (why) *why = problem;
    return false;
}

bool UISystem::PressDefault(std::string* why) {
    Refresh();
    std::vector<std::pair<int, Button*>> defaults;
    for (Button* b : engine_.FindObjectsOfType<Button>()) {
        // Buttons that are not interactable are left out here, so if no other default exists the
        // reason given is the general one.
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
