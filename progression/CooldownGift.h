#pragma once
// The main menu's two gift dialogs: once secondsCooldown seconds have passed since the last gift
// (the time stamp "GetSkis" or "GetKey" in the saved data), the view button plays a rewarded
// video that pays a hoverboard or two (CooldownSkis) or a key (CooldownKey). While the dialog is
// open it looks at the clock every second.
//
// The stamps are UTC. A stamp in the future by more than a day means the device clock was set back
// to come by gifts sooner: that costs all the boards (or keys) and restarts the waiting. A stamp
// less than a day ahead comes from an older version that wrote local time east of UTC: the
// waiting simply starts again.

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "text/AllLanguages.h"

namespace tb {

class CooldownGift : public Component {
public:
    int secondsCooldown = 15;
    Handle<Text> textNumMenu;  // the menu's count of boards or keys
    Handle<GameObject> messageBox;
    Handle<Text> textTitle, textInfo, textStatus;
    bool allowClick = false;  // the waiting time has passed

    static constexpr long long kTamperSeconds = 24 * 60 * 60;

    void ShowMessageBox();
    void UpdateTime();
    void ButtonViewAdsClick();
    void ButtonCloseClick();
    // The back key closes the dialog, as its close button does.
    void Update() override;
    // The video's answer: a completed video pays by Modules::itemBonusViewAds.
    static void CallReward(bool completed);

protected:
    struct Gift {
        const char* stamp;  // "GetSkis"
        const char* item;   // itemBonusViewAds: "Skis"
        const TextList* title;
        const TextList* info;
    };
    virtual Gift gift() const = 0;
    // The status when the dialog opens, before the first look at the clock.
    virtual const TextList& OpeningStatus() const = 0;
    virtual void SetProgress(float) {}
    // The clock was set back: everything of this gift's kind is forfeited.
    virtual void Forfeit() = 0;

    long long openedFrame_ = -1;

    template <class T>
    static void DescribeCommon(TypeDescriber<T>& d) {
        d.Field("secondsCooldown", &T::secondsCooldown)
            .Field("textNumMenu", &T::textNumMenu)
            .Field("messageBox", &T::messageBox)
            .Field("textTitle", &T::textTitle)
            .Field("textInfo", &T::textInfo)
            .Field("textStatus", &T::textStatus)
            .Field("allowClick", &T::allowClick);
        d.Operation("ShowMessageBox", &T::ShowMessageBox)
            .Operation("UpdateTime", &T::UpdateTime)
            .Operation("ButtonViewAdsClick", &T::ButtonViewAdsClick)
            .Operation("ButtonCloseClick", &T::ButtonCloseClick);
    }
};

class CooldownSkis final : public CooldownGift {
public:
    Handle<Image> runProgress;  // fills as the waiting passes

    static void Describe(TypeDescriber<CooldownSkis>& d);

protected:
    Gift gift() const override;
    const TextList& OpeningStatus() const override;
    void SetProgress(float fill) override;
    void Forfeit() override;
};

class CooldownKey final : public CooldownGift {
public:
    static void Describe(TypeDescriber<CooldownKey>& d);

protected:
    Gift gift() const override;
    const TextList& OpeningStatus() const override;
    void Forfeit() override;
};

}  // namespace tb
