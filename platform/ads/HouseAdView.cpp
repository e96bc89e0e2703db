/*
 * Keeps a list of the live advert views and turns remaining seconds into what the player sees:
 * texts, a progress bar, a moving picture and the state of the close button. Views enter the list
 * when constructed and leave it when destroyed, and the two static queries read it for one engine
 * at a time. LocalAdsService drives the Show methods from its own timer, while button presses come
 * back through Close and Open to the callbacks it has set.
 */
#include "platform/ads/HouseAdView.h"

#include <algorithm>
#include <cmath>

namespace tb {
namespace {
// Every view in existence, in the order made; views live on the main thread only.
std::vector<HouseAdView*>& AllViews() {
    static std::vector<HouseAdView*> views;
    return views;
}
}  // namespace

HouseAdView::HouseAdView() { AllViews().push_back(this); }

HouseAdView::~HouseAdView() {
    auto& views = AllViews();
    // Without this the list would keep a dangling pointer, which the next OnScreen would follow.
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
}

std::vector<HouseAdView*> HouseAdView::OnScreen(const Engine& engine) {
    std::vector<HouseAdView*> out;
    for (HouseAdView* view : AllViews()) {
        const GameObject* object = view->gameObject();
        // Views of other engines are in the same list, so the engine is compared by address.
        if (object && &object->engine() == &engine && object->activeInHierarchy()) out.push_back(view);
    }
    return out;
}

bool HouseAdView::FullScreenShown(const Engine& engine) {
    for (const HouseAdView* ad : OnScreen(engine)) {
        if (ad->closeButton) return true;
    }
    return false;
}

std::string HouseAdView::Format(const std::string& text, float secondsLeft) {
    // Rounds up, so 2.1 seconds reads as 3 and 0 appears only once the wait is over; a negative
    // rest counts as 0.
    const int whole = static_cast<int>(std::ceil(std::max(0.0f, secondsLeft)));
    std::string out = text;
    // Only the first placeholder is replaced; a text without one is returned as it is.
    if (size_t at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, std::to_string(whole));
    return out;
}

void HouseAdView::ShowInterstitialWait(float secondsLeft) {
    const bool canClose = secondsLeft <= 0;
    if (Text* line = countdown.Get()) line->text = canClose ? textCloseNow : Format(textCloseIn, secondsLeft);
    if (GameObject* button = closeButton.Get()) button->SetActive(canClose);
}

void HouseAdView::ShowVideoLeft(float secondsLeft, float totalSeconds) {
    const bool done = secondsLeft <= 0;
    if (Text* line = countdown.Get())
        line->text = done ? textRewardEarned : Format(textRewardIn, secondsLeft);
    // The played share, from 0 to 1: 4 seconds left of 10 gives 0.6, which puts a mover going from
    // 0 to 200 at 120. A total of zero or less counts as fully played, which also avoids the
    // division.
    const float played = totalSeconds > 0 ? std::clamp(1 - secondsLeft / totalSeconds, 0.0f, 1.0f) : 1;
    if (Image* bar = progress.Get()) bar->fillAmount = played;
    if (RectTransform* rect = mover.Get())
        rect->anchoredPosition.x = moverFrom + (moverTo - moverFrom) * played;
    if (GameObject* button = closeButton.Get()) button->SetActive(true);
    if (Text* label = closeLabel.Get()) label->text = done ? textCloseDone : textCloseEarly;
}

void HouseAdView::Close() {
    // The callback may destroy this view; take it first.
    auto close = onClose;
    if (close) close();
}

void HouseAdView::Open() {
    // Copied for the same reason as in Close.
    auto open = onOpen;
    if (open) open();
}

void HouseAdView::Describe(TypeDescriber<HouseAdView>& d) {
    using V = HouseAdView;
    d.Field("frame", &V::frame)
        .Field("countdown", &V::countdown)
        .Field("progress", &V::progress)
        .Field("mover", &V::mover)
        .Field("moverFrom", &V::moverFrom)
        .Field("moverTo", &V::moverTo)
        .Field("closeButton", &V::closeButton)
        .Field("closeLabel", &V::closeLabel)
        .Field("textCloseIn", &V::textCloseIn)
        .Field("textCloseNow", &V::textCloseNow)
        .Field("textRewardIn", &V::textRewardIn)
        .Field("textRewardEarned", &V::textRewardEarned)
        .Field("textCloseEarly", &V::textCloseEarly)
        .Field("textCloseDone", &V::textCloseDone)
        .Field("offer", &V::offer);
    d.Operation("Close", &V::Close).Operation("Open", &V::Open);
}

TB_COMPONENT(HouseAdView)

}  // namespace tb
