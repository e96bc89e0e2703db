#pragma once
// The language picker dialog: one entry a language, each in its own language's font and flag.
// Its content holds one template child "Item" (an entry with a ButtonLanguage, an "Avatar" image
// and a "Name" text); showing the picker rebuilds the entries from it, so opening it again never
// piles up copies. Choosing an entry switches Modules::indexLanguage, saves the settings and
// makes every screen re-read its texts.

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Text.h"

namespace tb {

class MessageListLanguage : public Component {
public:
    Handle<GameObject> settingBox;   // the settings dialog, refreshed after a change
    Handle<GameObject> pauseBox;     // the pause dialog, refreshed after a change
    Handle<GameObject> contentList;  // the scroll content with the "Item" template child
    Handle<Text> textTitle;

    // What an opener does: activates the picker, fires its "TriOpen" and shows the entries.
    void OpenListLanguage();
    // Rebuilds and shows the entries.
    void StartShowMessage();
    // Applies a language; an index outside the tables is logged and ignored.
    void ChangeLanguage(int indexLang);
    // Closes without a change.
    void CloseListLanguage();

    void Update() override;  // the back key closes the picker

    static void Describe(TypeDescriber<MessageListLanguage>& d);

private:
    void Close();
};

}  // namespace tb
