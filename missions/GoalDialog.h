#pragma once
// The mission and the challenge dialogs, one implementation for both. Each sits on the main camera
// beside the main page, which opens its dialog object (messageBox) from the menu and calls
// StartShowMessage. With no active goal the dialog asks the score server for one; the player
// applies it (or it is taken at once while autoGet is still on) or cancels the active one.
//
// States: no goal ("No missions", Apply closes); offered (content, Apply takes it); active (content,
// Cancel drops it and asks again). An answer the game cannot use counts as no answer.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "text/AllLanguages.h"

namespace tb {

// What differs between the two goals: the model's fields, the server's script and the texts.
struct GoalSide {
    std::string* use;      // active goal, saved
    std::string* fetched;  // last answer, offered
    std::string* old;      // last completed goal, saved
    bool* isNewDay;
    bool* autoGet;
    const std::string* link;
    const char* table;
    const char* logName;
    const TextList* title;
    const TextList* info;
    const TextList* note;
    const TextList* noContent;
    void (*save)();
    void (*reset)();
};

class GoalDialog : public Component {
public:
    Handle<GameObject> messageBox, parentContent;
    Handle<Image> imageButApplyCancel;
    Color colorApply{0.25f, 0.76f, 0.35f, 1};
    Color colorCancel{0.88f, 0.35f, 0.18f, 1};
    float requestTime = 0.1f;
    float maxTime = 10;
    Handle<Text> textTitle, textInfo, textNote, textNoContent, textApplyCancel;

    // The back key closes the dialog, as it does every dialog of the menu.
    void Update() override;
    void StartShowMessage(bool updateLanguages);
    void UpdateLanguage();
    void ButtonApplyCancelClick();
    void ButtonCloseClick();

    // Why a data string cannot be used, or nothing when it can.
    virtual std::optional<std::string> Refusal(const std::string& data) const = 0;
    // Why the server's answer offers nothing: no goal today ("null" or empty), the goal already
    // completed today, or a string the game cannot use.
    std::optional<std::string> AnswerRefusal(const std::string& answer) const;

protected:
    virtual GoalSide Side() const = 0;
    // Shows the goal of a data string already checked.
    virtual void SetValueContent(const std::string& data) = 0;

    template <class T>
    static void DescribeCommon(TypeDescriber<T>& d) {
        d.Field("messageBox", &GoalDialog::messageBox)
            .Field("parentContent", &GoalDialog::parentContent)
            .Field("imageButApplyCancel", &GoalDialog::imageButApplyCancel)
            .Field("colorApply", &GoalDialog::colorApply)
            .Field("colorCancel", &GoalDialog::colorCancel)
            .Field("requestTime", &GoalDialog::requestTime)
            .Field("maxTime", &GoalDialog::maxTime)
            .Field("textTitle", &GoalDialog::textTitle)
            .Field("textInfo", &GoalDialog::textInfo)
            .Field("textNote", &GoalDialog::textNote)
            .Field("textNoContent", &GoalDialog::textNoContent)
            .Field("textApplyCancel", &GoalDialog::textApplyCancel);
        d.Operation("StartShowMessage", &GoalDialog::StartShowMessage)
            .Operation("UpdateLanguage", &GoalDialog::UpdateLanguage)
            .Operation("ButtonApplyCancelClick", &GoalDialog::ButtonApplyCancelClick)
            .Operation("ButtonCloseClick", &GoalDialog::ButtonCloseClick);
    }

private:
    Routine GetValue();
    void GetNew();
    void HandleFailLoad();
    void SetButton(bool cancel);
    void ShowContent(const std::string& data);
    bool NoContentShown() const;

    long long openedFrame_ = -1;
};

class MissionsController final : public GoalDialog {
public:
    Handle<Image> iconRequire, iconResult;
    Handle<Text> numRequire, numResult;

    std::optional<std::string> Refusal(const std::string& data) const override;
    static void Describe(TypeDescriber<MissionsController>& d);

protected:
    GoalSide Side() const override;
    void SetValueContent(const std::string& data) override;
};

class ChallengeController final : public GoalDialog {
public:
    Handle<Text> textValueText;

    std::optional<std::string> Refusal(const std::string& data) const override;
    static void Describe(TypeDescriber<ChallengeController>& d);

protected:
    GoalSide Side() const override;
    void SetValueContent(const std::string& data) override;
};

}  // namespace tb
