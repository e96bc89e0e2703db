/*
 * Runs the mission and challenge dialogs from opening to closing. StartShowMessage either shows
 * the saved goal or starts GetValue, which asks the server and offers the answer; GetNew makes an
 * offer the active goal, and ButtonApplyCancelClick drops an active one and asks again. The goals
 * themselves live in Modules and are reached through the pointers that each subclass returns from
 * Side, so the shared code never names a mission or a challenge. A string has to pass Refusal
 * before ShowContent hands it to SetValueContent.
 */
#include "missions/GoalDialog.h"

#include <algorithm>

#include "flow/DialogSupport.h"
#include "missions/GoalData.h"
#include "missions/GoalProgress.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/web/WebSystem.h"
#include "state/ListMissionsClass.h"
#include "state/Modules.h"

namespace tb {
namespace {

void SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void GoalDialog::Update() {
    const GameObject* box = messageBox.Get();
    if (box && box->activeSelf() && dialog::BackKeyDown(*box, openedFrame_)) ButtonCloseClick();
}

void GoalDialog::StartShowMessage(bool updateLanguages) {
    openedFrame_ = engine().time.frameCount;
    if (updateLanguages) UpdateLanguage();
    // The dialog starts in its empty state, which is what the player sees while GetValue waits for
    // the server.
    HandleFailLoad();
    const GoalSide side = Side();
    // A saved goal the game cannot use reads as none, and a new one is fetched in its place.
    if (!side.use->empty()) {
        if (auto why = Refusal(*side.use)) {
            Log::Error(std::string(side.logName) + ": the saved goal \"" + *side.use + "\" " + *why +
                       "; it is dropped");
            // Saving the cleared goal keeps the bad string from being found again at the next
            // opening. Clearing it also makes the test below true, which starts the fetch.
            side.use->clear();
            side.save();
        }
    }
    if (side.use->empty()) {
        StartRoutine(GetValue());
        return;
    }
    *side.autoGet = false;
    ShowContent(*side.use);
    SetButton(true);
    side.reset();
}

void GoalDialog::UpdateLanguage() {
    const GoalSide side = Side();
    dialog::SetCaption(textTitle, *side.title);
    dialog::SetCaption(textInfo, *side.info, dialog::FontSet::b);
    dialog::SetCaption(textNote, *side.note, dialog::FontSet::b);
    dialog::SetCaption(textNoContent, *side.noContent);
    dialog::SetCaption(textApplyCancel,
                       side.use->empty() ? AllLanguages::menuApply : AllLanguages::menuCancel);
}

// The caption is more than decoration: ButtonApplyCancelClick reads it back to decide what a click
// does, so it must agree with whether a goal is active.
void GoalDialog::SetButton(bool cancel) {
    dialog::SetCaption(textApplyCancel, cancel ? AllLanguages::menuCancel : AllLanguages::menuApply);
    if (Image* image = imageButApplyCancel.Get()) image->color = cancel ? colorCancel : colorApply;
}

void GoalDialog::HandleFailLoad() {
    SetButton(false);
    if (Text* label = textNoContent.Get()) SetShown(label->gameObject(), true);
    SetShown(parentContent.Get(), false);
}

// Leaves the button alone, so each caller sets it afterwards: Cancel for a saved goal, Apply for
// an offer.
void GoalDialog::ShowContent(const std::string& data) {
    if (Text* label = textNoContent.Get()) SetShown(label->gameObject(), false);
    SetShown(parentContent.Get(), true);
    SetValueContent(data);
}

// The label's own active flag serves as the record of the empty state. Without a label this says
// false, and Apply then goes to GetNew.
bool GoalDialog::NoContentShown() const {
    const Text* label = textNoContent.Get();
    return label && label->gameObject()->activeSelf();
}

// The plain "no goal" answers are sorted out first, so they are not reported as malformed strings.
// The completed goal is refused only while isNewDay is false; on a new day the same string may be
// offered again.
std::optional<std::string> GoalDialog::AnswerRefusal(const std::string& answer) const {
    if (answer == "null" || answer.empty()) return "has no goal today";
    const GoalSide side = Side();
    if (!*side.isNewDay && answer == *side.old) return "offers the goal completed today";
    return Refusal(answer);
}

Routine GoalDialog::GetValue() {
    // The pointers in side lead to static members of Modules, so they stay valid across the waits
    // below.
    const GoalSide side = Side();
    WebRequestOptions options;
    options.timeoutSeconds = maxTime;
    // Connecting may not take longer than the whole request is allowed to.
    options.connectTimeoutSeconds = std::min(maxTime, options.connectTimeoutSeconds);
    options.maxBytes = 4096;  // a goal is a few dozen characters
    options.logFailure = false;
    WebRequestRef request = WebSystem::Of(engine()).PostForm(*side.link, {{"table", side.table}}, options);
    // Counts waiting steps, not measured time: with maxTime 10 and requestTime 0.1 it looks about
    // a hundred times before it gives up and aborts the request.
    float waited = 0;
    while (!request->isDone() && waited < maxTime) {
        co_await WaitSecondsRealtime(requestTime);
        waited += requestTime;
    }
    if (!request->isDone()) WebSystem::Of(engine()).Abort(request);

    const std::string& t = request->text();
    std::optional<std::string> why;
    if (!request->succeeded()) {
        why = "was not answered (" +
              (request->error().empty() ? std::string("no answer") : request->error()) + ")";
    } else {
        why = AnswerRefusal(t);
    }
    if (why) {
        Log::Info(std::string(side.logName) + ": the score server " + *why + "; nothing is offered");
        HandleFailLoad();
        co_return;
    }
    *side.fetched = t;
    ShowContent(t);
    SetButton(false);
    // GetNew copies the fetched string, so this has to come after the answer is stored. It also
    // turns the button from Apply to Cancel.
    if (*side.autoGet) GetNew();
}

// Expects a fetched goal that GetValue has already checked. The goal is copied before the save, so
// the new one is what gets stored, and autoGet goes off so that the next answer is only offered.
void GoalDialog::GetNew() {
    const GoalSide side = Side();
    SetButton(true);
    *side.use = *side.fetched;
    side.save();
    side.reset();
    *side.autoGet = false;
}

void GoalDialog::ButtonApplyCancelClick() {
    dialog::PlayButtonSound();
    const Text* label = textApplyCancel.Get();
    const std::string caption = label ? label->text : std::string();
    // The caption is looked up among the Cancel texts of all languages, so a click is still
    // understood if the caption was set in a language other than the current one.
    const bool cancel = std::find(AllLanguages::menuCancel.begin(), AllLanguages::menuCancel.end(),
                                  caption) != AllLanguages::menuCancel.end();
    if (!cancel) {
        if (NoContentShown()) {
            ButtonCloseClick();
        } else {
            GetNew();
        }
        return;
    }
    const GoalSide side = Side();
    SetButton(false);
    // Clearing comes before the save; otherwise the cancelled goal would be stored and come back
    // at the next opening.
    side.use->clear();
    side.save();
    StartRoutine(GetValue());
}

void GoalDialog::ButtonCloseClick() {
    Side().save();
    dialog::PlayButtonSound();
    dialog::SetTrigger(messageBox.Get(), "TriClose");
}

// ---- The mission

GoalSide MissionsController::Side() const {
    // The values are matched to GoalSide by position. Neighbours share a type, such as the three
    // strings, the two flags and the four text lists, so the compiler would not notice two of them
    // swapped.
    return {&Modules::dataMissionsUse,
            &Modules::dataMissionsNew,
            &Modules::dataMissionsOld,
            &Modules::newMissions,
            &Modules::autoGetMissions,
            &Modules::linkGetMissions,
            "MissionsZefa",
            "Missions",
            &AllLanguages::menuMissions,
            &AllLanguages::menuTitleMissions,
            &AllLanguages::menuNoteMissions,
            &AllLanguages::menuNoMissions,
            &Modules::SaveDataMissions,
            &goals::ResetMissions};
}

// An empty result means the goal is usable; a text is the reason it is not. The size of the
// mission list sets the limit for the item index.
std::optional<std::string> MissionsController::Refusal(const std::string& data) const {
    std::string why;
    if (ParseMission(data, Modules::listMissions.size(), why)) return std::nullopt;
    return why;
}

void MissionsController::SetValueContent(const std::string& data) {
    std::string why;
    const auto goal = ParseMission(data, Modules::listMissions.size(), why);
    if (!goal) return;
    // The counts are shown as the server wrote them, so "05" reads "x05". A successful parse
    // guarantees six fields, so 3 and 5 exist.
    const auto fields = SplitFields(data, ';');
    if (Image* image = iconRequire.Get())
        image->sprite = Modules::listMissions[static_cast<size_t>(goal->item)].icon;
    if (Text* text = numRequire.Get()) text->text = "x" + std::string(fields[3]);
    if (Image* image = iconResult.Get()) {
        // Parsing checks the reward against kRewardKinds, not against this icon list, so a shorter
        // list leaves the picture as it was.
        if (static_cast<size_t>(goal->reward) < Modules::listIconBonus.size())
            image->sprite = Modules::listIconBonus[static_cast<size_t>(goal->reward)];
    }
    if (Text* text = numResult.Get()) text->text = "x" + std::string(fields[5]);
}

void MissionsController::Describe(TypeDescriber<MissionsController>& d) {
    DescribeCommon(d);
    d.Field("iconRequire", &MissionsController::iconRequire)
        .Field("iconResult", &MissionsController::iconResult)
        .Field("numRequire", &MissionsController::numRequire)
        .Field("numResult", &MissionsController::numResult);
}

TB_COMPONENT(MissionsController)

// ---- The challenge

GoalSide ChallengeController::Side() const {
    // Same order as in the mission's Side. "ChallengeZefa" is sent to the server as the table
    // field, while "Challenge" only marks log lines.
    return {&Modules::dataChallengeUse,
            &Modules::dataChallengeNew,
            &Modules::dataChallengeOld,
            &Modules::newChallenge,
            &Modules::autoGetChallenge,
            &Modules::linkGetChallenge,
            "ChallengeZefa",
            "Challenge",
            &AllLanguages::menuChallenge,
            &AllLanguages::menuTitleChallenge,
            &AllLanguages::menuNoteChallenge,
            &AllLanguages::menuNoChallenge,
            &Modules::SaveDataChallenge,
            &goals::ResetChallenge};
}

// Checked against the letters the track can show, so a word that could not be collected is refused
// before it is offered.
std::optional<std::string> ChallengeController::Refusal(const std::string& data) const {
    std::string why;
    if (ParseChallenge(data, goals::ChallengeLetters(), why)) return std::nullopt;
    return why;
}

// Shows the word whole and does not parse the string again; the size test covers a string with
// fewer than three fields.
void ChallengeController::SetValueContent(const std::string& data) {
    const auto fields = SplitFields(data, ';');
    if (Text* text = textValueText.Get(); text && fields.size() > 2) text->text = std::string(fields[2]);
}

void ChallengeController::Describe(TypeDescriber<ChallengeController>& d) {
    DescribeCommon(d);
    d.Field("textValueText", &ChallengeController::textValueText);
}

TB_COMPONENT(ChallengeController)

}  // namespace tb
