#pragma once
// The pause dialog: it stops game time (the status stays play), then either resumes through the
// 3, 2, 1 count-down dialog, which gives the time back at its end, or abandons the run: the best
// score and the run's coins are booked, the track position saved, and the main page goes back to
// its menu without the end-of-run pages.
//
// The resume starts once per opening: the back key or the resume button while the close
// animation plays does not start a second count-down.

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Text.h"

namespace tb {

class MessagePauseGame : public Component {
public:
    Handle<GameObject> countTimeResume;  // the count-down dialog (MessageTimeCount)
    Handle<GameObject> effectCount;      // template of the count-down digit (UpdateCountTime)
    Handle<GameObject> butShareVideo;
    Handle<Text> textSetting, textGoHome, textButUpVideo;

    void ShowMessageBox();
    void UpdateLanguages();
    void ButtonCloseClick();
    void ButtonHomeClick();
    void ButtonShareVideoClick();
    void Update() override;

    bool resuming() const { return resuming_; }

    static void Describe(TypeDescriber<MessagePauseGame>& d);

private:
    bool resuming_ = false;
    long long openedFrame_ = -1;
};

}  // namespace tb
