/*
 * Asks the player for a name and an optional picture file and passes them to whoever called Ask.
 * The pending callback in answer_ is the whole state of a question: Ask stores it and opens the
 * dialog, the login button answers with a profile, and closing or destroying the dialog answers
 * with nothing. A picture that ReadPicture refuses leaves the question open for another try.
 */
#include "social/MessageLoginSocial.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "flow/DialogSupport.h"
#include "platform/core/Log.h"
#include "platform/web/PictureDecoder.h"
#include "state/Modules.h"

namespace tb {
namespace {

// A plain pointer that owns nothing: Awake sets it and OnDestroy clears it.
MessageLoginSocial* gCurrent = nullptr;

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

MessageLoginSocial* MessageLoginSocial::Current() {
    if (gCurrent) return gCurrent;
    // A dialog that has never been open has not woken yet: it is found where the page keeps it.
    GameObject* page = Modules::containAchievement.Get();
    GameObject* box = page ? page->Find("Canvas/LoginSocialBox") : nullptr;
    return box ? box->GetComponent<MessageLoginSocial>() : nullptr;
}

void MessageLoginSocial::Awake() { gCurrent = this; }

void MessageLoginSocial::OnDestroy() {
    // A newer dialog may have registered itself since; its entry must stay.
    if (gCurrent == this) gCurrent = nullptr;
    if (answer_) {
        // The callback is moved out and the member emptied before the call, so code that runs
        // inside it finds no question pending. The explicit nullptr is needed because a moved-from
        // std::function has an unspecified state.
        Answer answer = std::move(answer_);
        answer_ = nullptr;
        answer(std::nullopt);
    }
}

std::optional<std::string> MessageLoginSocial::ReadPicture(const std::string& path, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read " + path + ": " + ec.message();
        return std::nullopt;
    }
    // Checked before reading, so an oversized file is not loaded into memory. A file of exactly
    // 1048576 bytes passes.
    if (size > kMaxPictureBytes) {
        error = path + " is larger than 1 MB";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string data = bytes.str();
    // Catches a file that has a size but could not be opened: the stream has failed without
    // reaching its end.
    if (!in && !in.eof()) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::string why;
    // Decoding is only a test here; the caller receives the file's original bytes.
    if (!PictureDecoder::Decode(reinterpret_cast<const uint8_t*>(data.data()), data.size(), why)) {
        error = path + " is not a PNG or JPEG picture (" + why + ")";
        return std::nullopt;
    }
    return data;
}

void MessageLoginSocial::Ask(Answer answer) {
    if (answer_) answer_(std::nullopt);  // an earlier question is over: this one replaces it
    answer_ = std::move(answer);
    StartShowMessage();
    gameObject()->SetActive(true);
    dialog::SetTrigger(gameObject(), "TriOpen");
}

void MessageLoginSocial::StartShowMessage() {
    dialog::SetCaption(textTitle, AllLanguages::socialLoginTitle, dialog::FontSet::a);
    dialog::SetCaption(textNote, AllLanguages::socialLoginNote, dialog::FontSet::b);
    dialog::SetCaption(textButton, AllLanguages::socialLoginButton, dialog::FontSet::a);
    dialog::SetCaption(textNameHint, AllLanguages::socialNameHint, dialog::FontSet::b);
    dialog::SetCaption(textPictureHint, AllLanguages::socialPictureHint, dialog::FontSet::b);
    dialog::SetCaption(textError, AllLanguages::socialPictureBad, dialog::FontSet::b);
    // The error text is prepared above and hidden, so a refusal only has to switch its object on.
    HideError();
    if (inputName) inputName->characterLimit = kNameLimit;
}

void MessageLoginSocial::HideError() {
    if (textError) textError->gameObject()->SetActive(false);
}

void MessageLoginSocial::ButtonLoginClick() {
    dialog::PlayButtonSound();
    const std::string name = Trimmed(inputName ? inputName->text : "");
    const std::string path = Trimmed(inputPicture ? inputPicture->text : "");
    SocialProfileInput input;
    // Index 0 is used whatever the player's language, so a blank name becomes the same text for
    // everyone.
    input.name = name.empty() ? AllLanguages::topNoName[0] : name;
    if (!path.empty()) {
        std::string error;
        auto picture = ReadPicture(path, error);
        if (!picture) {
            Log::Info("MessageLoginSocial: " + error);
            // A refusal is shown on the dialog for a second, and the player may choose again.
            if (textError) textError->gameObject()->SetActive(true);
            // Restarts the second for a repeated refusal: with clicks at 0 and 0.6 s the message
            // stays until 1.6 s, where the first timer would have hidden it at 1.0 s.
            CancelInvoke("HideError");
            Invoke("HideError", 1);
            return;
        }
        input.picture = std::move(*picture);
    }
    // Taking the callback out first means a second click while the dialog is closing finds none
    // and cannot answer twice.
    Answer answer = std::move(answer_);
    answer_ = nullptr;
    Close();
    if (answer) answer(std::move(input));
}

void MessageLoginSocial::ButtonCloseClick() {
    dialog::PlayButtonSound();
    Answer answer = std::move(answer_);
    answer_ = nullptr;
    Close();
    if (answer) answer(std::nullopt);
}

// This only fires the closing trigger; the object is not deactivated here.
void MessageLoginSocial::Close() { dialog::SetTrigger(gameObject(), "TriClose"); }

void MessageLoginSocial::Describe(TypeDescriber<MessageLoginSocial>& d) {
    using M = MessageLoginSocial;
    d.Field("textTitle", &M::textTitle)
        .Field("textNote", &M::textNote)
        .Field("textButton", &M::textButton)
        .Field("textNameHint", &M::textNameHint)
        .Field("textPictureHint", &M::textPictureHint)
        .Field("textError", &M::textError)
        .Field("inputName", &M::inputName)
        .Field("inputPicture", &M::inputPicture);
    d.Operation("StartShowMessage", &M::StartShowMessage)
        .Operation("ButtonLoginClick", &M::ButtonLoginClick)
        .Operation("ButtonCloseClick", &M::ButtonCloseClick)
        .Operation("HideError", &M::HideError);
}

TB_COMPONENT(MessageLoginSocial)

}  // namespace tb
