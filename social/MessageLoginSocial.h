#pragma once
// The login dialog of the game's own social service: the display name friends will see and,
// optionally, a picture file from the player's disk (PNG or JPEG, at most 1 MB); without one the
// service draws an avatar. The service network asks for it (Ask) when it has no usable login.

#include <functional>
#include <optional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/social/ServiceSocialNetwork.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace tb {

class MessageLoginSocial : public Component {
public:
    using Answer = std::function<void(std::optional<SocialProfileInput>)>;

    Handle<Text> textTitle, textNote, textButton, textNameHint, textPictureHint, textError;
    Handle<InputField> inputName, inputPicture;

    static constexpr size_t kMaxPictureBytes = 1024 * 1024;
    static constexpr int kNameLimit = 24;

    void Awake() override;
    void OnDestroy() override;

    // Opens the dialog; `answer` hears the profile, or nothing when the player closes it.
    void Ask(Answer answer);
    void StartShowMessage();
    void ButtonLoginClick();
    void ButtonCloseClick();
    void HideError();

    // The picture file's bytes, or nothing with `error` set (missing, too large, not a picture).
    static std::optional<std::string> ReadPicture(const std::string& path, std::string& error);
    static MessageLoginSocial* Current();

    static void Describe(TypeDescriber<MessageLoginSocial>& d);

private:
    void Close();
    Answer answer_;
};

}  // namespace tb
