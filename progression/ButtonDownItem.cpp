/*
 * Opens and closes a shop row by changing the preferred height of its grandparent's layout element
 * over timeRun physics steps. ButtonDown and ButtonUp only set up a move, with typeRun as its
 * direction; FixedUpdate carries it out and settles the height and statusOpen. While mesRun is
 * set, further clicks on the row are ignored. Opening a row also starts closing the other open
 * rows of the list.
 */
#include "platform/engine/Engine.h"
#include "progression/PageShopItems.h"
#include "state/Modules.h"

namespace tb {

// ---- Rows that open and close

void ButtonDownItem::Start() {
    if (ScrollRect* scroll = myScrollrect.Get()) {
        // Kept because ButtonDown sets both to 0 and the end of the opening puts these back.
        originElas = scroll->elasticity;
        originDeceler = scroll->decelerationRate;
    }
    // From 100 to 300 over 10 steps is 20 a step. With timeRun 0 there are no steps, and the first
    // FixedUpdate of a move goes straight to the final height.
    stepRun = timeRun > 0 ? (maxHeightItem - minHeightItem) / static_cast<float>(timeRun) : 0;
    GameObject* parent = gameObject()->parent();
    GameObject* grandparent = parent ? parent->parent() : nullptr;
    layoutEdit = grandparent ? grandparent->GetComponent<LayoutElement>() : nullptr;
}

void ButtonDownItem::ButtonClick() {
    if (statusOpen) {
        ButtonUp();
    } else {
        ButtonDown();
    }
}

void ButtonDownItem::ButtonUp() {
    if (mesRun) return;
    runTime = 0;
    typeRun = -1;
    mesRun = true;
}

void ButtonDownItem::ButtonDown() {
    if (mesRun) return;
    runTime = 0;
    typeRun = 1;
    mesRun = true;
    if (ScrollRect* scroll = myScrollrect.Get()) {
        // Elasticity and deceleration are zeroed so that the scroll view does not spring or glide
        // while the content grows.
        scroll->elasticity = 0;
        scroll->decelerationRate = 0;
    }
    pullUp = false;
    const auto& touches = engine().input().touches();
    if (!touches.empty() && engine().screen.height > 0) {
        // Rescales the latest touch from the screen's height to KTCScenes.y: if that is 800, a
        // touch at 400 on a screen 1600 high becomes 200. With no touch, pullUp stays false and
        // the list is not shifted.
        const float y =
            touches.back().position.y * Modules::KTCScenes.y / static_cast<float>(engine().screen.height);
        pullUp = y < pointWorld;
    }
    GameObject* list = listItems.Get();
    if (!list) return;
    for (GameObject* row : list->children()) {
        // The button is found by this exact path, so a row built differently is passed over and
        // stays as it is.
        GameObject* button = row->Find("AllElements/ButDown");
        auto* other = button ? button->GetComponent<ButtonDownItem>() : nullptr;
        if (other && other != this && other->statusOpen && !other->mesRun) other->ButtonUp();
    }
}

void ButtonDownItem::FixedUpdate() {
    if (!mesRun) return;
    LayoutElement* layout = layoutEdit.Get();
    if (runTime < timeRun) {
        ++runTime;
        if (layout) layout->preferredHeight += static_cast<float>(typeRun) * stepRun;
        // Shifts the list by the same step as the row grows. statusOpen turns true only at the end
        // of an opening, so this applies while opening and not while an open row closes.
        if (objParent && !statusOpen && pullUp) {
            if (auto* rect = objParent->GetComponent<RectTransform>())
                rect->anchoredPosition = {0,
                                          rect->anchoredPosition.y + static_cast<float>(typeRun) * stepRun};
        }
        return;
    }
    // Reached on the call after the last step. Writing the exact bound removes any rounding left
    // by the repeated additions.
    if (typeRun > 0) {
        if (layout) layout->preferredHeight = maxHeightItem;
        statusOpen = true;
        // Only an opening takes the scroll settings away, so only its end gives them back.
        if (ScrollRect* scroll = myScrollrect.Get()) {
            scroll->elasticity = originElas;
            scroll->decelerationRate = originDeceler;
        }
    } else {
        if (layout) layout->preferredHeight = minHeightItem;
        statusOpen = false;
    }
    mesRun = false;
    pullUp = false;
}

void ButtonDownItem::Describe(TypeDescriber<ButtonDownItem>& d) {
    using V = ButtonDownItem;
    d.Field("listItems", &V::listItems)
        .Field("minHeightItem", &V::minHeightItem)
        .Field("maxHeightItem", &V::maxHeightItem)
        .Field("timeRun", &V::timeRun)
        .Field("statusOpen", &V::statusOpen)
        .Field("objParent", &V::objParent)
        .Field("myScrollrect", &V::myScrollrect)
        .Field("pointWorld", &V::pointWorld)
        .Operation("ButtonClick", &V::ButtonClick)
        .Operation("ButtonDown", &V::ButtonDown)
        .Operation("ButtonUp", &V::ButtonUp);
}

TB_COMPONENT(ButtonDownItem)

}  // namespace tb
