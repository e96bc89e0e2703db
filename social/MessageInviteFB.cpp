/*
 * Runs the invitation dialog and pays for what was sent. StartShowMessage fills in the captions
 * and the player's own code and empties the input. ButtonInviteClick turns the typed text into
 * recipients with SplitCodes, hands them to the current social network and closes the dialog
 * without waiting. The answer comes to a callback, where Reward counts the recipients, adds the
 * coins to Modules and lowers the remaining allowance.
 */
#include "social/MessageInviteFB.h"

#include <algorithm>
#include <cctype>

#include "flow/DialogSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Saturate.h"
#include "platform/social/ServiceSocialNetwork.h"
#include "platform/social/SocialNetwork.h"
#include "state/Modules.h"

namespace tb {

void MessageInviteFB::StartShowMessage() {
    dialog::SetCaption(textTitle, AllLanguages::menuInvite, dialog::FontSet::a);
    dialog::SetCaption(textNote, AllLanguages::menuNoteInvite, dialog::FontSet::b);
    dialog::SetCaption(textButton, AllLanguages::menuButtonInvite, dialog::FontSet::a);
    dialog::SetCaption(textCodeLabel, AllLanguages::socialYourCode, dialog::FontSet::b);
    dialog::SetCaption(textCodesHint, AllLanguages::socialFriendCodes, dialog::FontSet::b);
    std::string code;
    // With another kind of network the cast gives null, the code stays empty and the no-code note
    // is shown instead.
    if (auto* service = dynamic_cast<ServiceSocialNetwork*>(&SocialNetwork::Current()))
        code = service->friendCode();
    if (textCode) {
        // The code stands out; the note that there is none yet has to fit the plate's width.
        if (code.empty()) {
            dialog::SetCaption(textCode, AllLanguages::socialNoCode, dialog::FontSet::b);
            textCode->fontSize = kNoteSize;
        } else {
            dialog::SetFont(textCode, dialog::FontSet::a);
            textCode->text = code;
            textCode->fontSize = kCodeSize;
        }
    }
    if (inputCodes) inputCodes->SetText("");
}

// Any character that is not a letter or digit ends a code, so "ab12, cd34 AB12" gives AB12 and
// CD34, in the order typed.
std::vector<std::string> MessageInviteFB::SplitCodes(const std::string& typed) {
    std::vector<std::string> codes;
    std::string current;
    auto flush = [&] {
        if (!current.empty() && std::find(codes.begin(), codes.end(), current) == codes.end())
            codes.push_back(current);
        current.clear();
    };
    // The unsigned type matters: std::isalnum and std::toupper are undefined for the negative
    // values a plain char can hold.
    for (unsigned char c : typed) {
        if (std::isalnum(c)) {
            current += static_cast<char>(std::toupper(c));
        } else {
            flush();
        }
    }
    // The last code has no separator after it, so it is stored here.
    flush();
    return codes;
}

// An answer that is empty, unparsable, not an object or without text in "to" pays 0 and saves
// nothing.
int MessageInviteFB::Reward(const std::string& rawAnswer) {
    std::optional<Json> parsed = rawAnswer.empty() ? std::nullopt : ParseJson(rawAnswer, "invitation answer");
    std::string to;
    if (parsed && parsed->is_object()) {
        auto field = parsed->find("to");
        if (field != parsed->end() && field->is_string()) to = field->get<std::string>();
    }
    if (to.empty()) return 0;
    // Recipients are the commas plus one. With a bonus of 100 and 250 left, "a,b,c" is worth 300
    // but pays 250, and the next invitation pays 0. The max with 0 keeps a negative allowance from
    // taking coins away.
    const long long n = 1 + std::count(to.begin(), to.end(), ',');
    const long long amount =
        std::min<long long>(n * Modules::coinBonusInvite, std::max(0, Modules::coinMaxInvite));
    Modules::totalCoin = SaturatingAdd(Modules::totalCoin, static_cast<int>(amount));
    Modules::SaveCoin();
    Modules::coinMaxInvite -= static_cast<int>(amount);
    Modules::SaveCheckInviteFB();
    return static_cast<int>(amount);
}

void MessageInviteFB::ButtonInviteClick() {
    const size_t l = static_cast<size_t>(std::clamp(Modules::indexLanguage, 0, kLanguageCount - 1));
    AppRequestContent content{.message = AllLanguages::menuMessageInvite[l],
                              .title = AllLanguages::menuTitleInvite[l],
                              .data = "",
                              .maxRecipients = 100,
                              .to = inputCodes ? SplitCodes(inputCodes->text) : std::vector<std::string>{}};
    // The callback captures nothing and Reward is static, so a late answer does not need this
    // dialog to exist.
    SocialNetwork::Current().AppRequest(content, [](const DialogAnswer& answer) {
        if (!answer.error.empty()) Log::Info("MessageInviteFB: the invitation failed: " + answer.error);
        Reward(answer.rawText);
    });
    ButtonCloseClick();
}

void MessageInviteFB::ButtonCloseClick() {
    dialog::SetTrigger(gameObject(), "TriClose");
    dialog::PlayButtonSound();
}

void MessageInviteFB::Describe(TypeDescriber<MessageInviteFB>& d) {
    using M = MessageInviteFB;
    d.Field("textTitle", &M::textTitle)
        .Field("textNote", &M::textNote)
        .Field("textButton", &M::textButton)
        .Field("textCodeLabel", &M::textCodeLabel)
        .Field("textCode", &M::textCode)
        .Field("inputCodes", &M::inputCodes)
        .Field("textCodesHint", &M::textCodesHint);
    d.Operation("StartShowMessage", &M::StartShowMessage)
        .Operation("ButtonInviteClick", &M::ButtonInviteClick)
        .Operation("ButtonCloseClick", &M::ButtonCloseClick);
}

TB_COMPONENT(MessageInviteFB)

}  // namespace tb
