#pragma once
// The notice that tells the player, once and in their language, when their progress is not being
// kept as they expect: the saved file could not be read (and where the damaged copy was kept), its
// values were lost, the folder cannot hold a store at all, or a save was refused (a full disk) and
// waits to be written. It opens in front of the menu only, never over a run or another dialog.

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Text.h"

namespace tb {

class PreferenceStore;

class MessageSaveNotice : public Component {
public:
    enum class Kind { none, damaged, lost, inMemory, unsaved };

    Handle<Text> textTitle, textNote, textPath, textButton;

    // What the store says the player has not been told yet; marks it told.
    static Kind Pending(const PreferenceStore& store);
    // Forgets what was told (a test that opens several stores in one process).
    static void ForgetTold();

    // Opens the notice when the store has something to tell; false when it had nothing.
    bool ShowIfPending();
    void ButtonCloseClick();
    Kind shown() const { return shown_; }

    void Update() override;

    static void Describe(TypeDescriber<MessageSaveNotice>& d);

private:
    Kind shown_ = Kind::none;
    long long openedFrame_ = -1;
};

}  // namespace tb
