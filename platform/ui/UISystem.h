#pragma once
// The interface layer of one engine. Install it once, before the first scene loads (app/main.cpp
// and the UI tests do):
//
//     tb::UISystem::Install(engine);
//
// It adds this system, the EventSystem object and engine.clickHandler (the automation's
// "click NAME"). Once a frame, in the render phase, Refresh() lays out every canvas whose layout
// inputs changed since its last layout (UILayoutPass::CanvasInputs and ElementInputs: texts, sizes, anchors,
// activity, the screen's size...): rectangles, layout groups, slider visuals, text lines, clipping; the draw
// order is counted again over all of them. A renderer calls
// Refresh() itself before drawing (a second call in a frame is harmless), then draws drawList()
// back to front: each Image as Image::BuildMesh's triangles, each Text as Text.h describes, both
// passed through Graphic::ModifyMesh and clipped to clipRect where `clipped` is set.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/EngineSystem.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextMeasurer.h"
#include "platform/ui/UILayoutPass.h"

namespace tb {

class Canvas;
class Engine;
class EventSystem;
class GameObject;

class UISystem : public EngineSystem {
public:
    explicit UISystem(Engine& engine);
    ~UISystem() override;

    static UISystem& Install(Engine& engine);
    static UISystem* Of(const Engine& engine);
    // The installed measurer of the engine's interface, else a fixed-advance one.
    static const TextMeasurer& MeasurerFor(const Engine& engine);

    void Render() override { Refresh(); }
    void Refresh();
    // Visible graphics, back to front, as of the last Refresh.
    const std::vector<Graphic*>& drawList() const { return drawList_; }
    // How many canvases the last Refresh laid out (the others had not changed); within one, only
    // the children of the canvas's object under which something changed are laid out again.
    int canvasesLaidOut() const { return laidOut_; }
    int canvasChildrenLaidOut() const { return childrenLaidOut_; }

    void SetTextMeasurer(std::unique_ptr<TextMeasurer> measurer);
    const TextMeasurer& measurer() const { return *measurer_; }

    // The top-most raycast target under a screen point, or null.
    GameObject* Raycast(Vec2 screenPoint) const;
    // Presses the Button (or Toggle) whose object is named `name` (copies answer to their
    // original's name) or whose automationName it is, only as a player could: a tap at the centre
    // of its visible rectangle must land on it through the normal hit test (Raycast), so a control
    // under a dialog, off the screen or hidden is not pressed. The top-most when several match.
    // False when none could be, with the reason in `why` ("no button named …", "… is covered by
    // …", "… is not on screen", "… is not interactable").
    bool Click(const std::string& name, std::string* why = nullptr);
    // Why the last refused press through engine.clickHandler was refused (the automation's
    // error line).
    const std::string& lastClickFailure() const { return lastClickFailure_; }
    // The Enter key: presses the front-most default Button (Button::isDefault) that a tap at its
    // centre would press. False, with the reason, when none on screen can be.
    bool PressDefault(std::string* why = nullptr);
    // The control a tap at this screen point presses: the first one taking presses from the
    // top-most raycast target upwards (as the event system finds it), or null.
    Component* PressTargetAt(Vec2 screenPoint) const;
    // The screen point a tap on this control aims at: the centre of its rectangle's part inside
    // the screen and its clipping; null when none of it is on screen.
    std::optional<Vec2> TapPoint(const Component& control) const;
    // Empty when a tap at the control's centre presses it, else why not.
    std::string TapProblem(const Component& control) const;

    EventSystem* eventSystem() const;

private:
    // One outermost canvas as last laid out, in parts: its own object and each of its children,
    // each with its graphics back to front (and which were not clipped away) and the inputs that
    // layout left (UILayoutPass::CanvasInputs, ElementInputs).
    struct ChildLayout {
        LayoutInputs inputs;
        bool settling = false;  // the last layout changed its own inputs: lay out once more
        std::vector<Handle<Graphic>> graphics;
        std::vector<bool> shown;
    };
    struct CanvasLayout {
        Handle<Canvas> canvas;
        bool laidOut = false;
        bool settling = false;
        LayoutInputs inputs;
        std::vector<Handle<Graphic>> graphics;
        std::vector<bool> shown;
        std::vector<ChildLayout> children;
    };

    Engine& engine_;
    std::vector<CanvasLayout> layouts_;
    std::vector<UILayoutPass::Placed> placed_;
    // This pass's, of the canvas at hand.
    LayoutInputs rootInputs_;
    std::vector<LayoutInputs> childInputs_;
    std::vector<char> layOutChild_;
    std::vector<size_t> childStart_;
    int laidOut_ = 0;
    int childrenLaidOut_ = 0;
    std::unique_ptr<TextMeasurer> measurer_;
    std::vector<Graphic*> drawList_;
    std::vector<Canvas*> drawnCanvases_;  // in the order drawList_ was counted for
    std::vector<Handle<Graphic>> drawHandles_;
    Handle<Component> eventSystem_;
    std::string lastClickFailure_;
};

}  // namespace tb
