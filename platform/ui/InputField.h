#pragma once
// A one-line text entry. A press focuses it; while focused, the window's text input (Type,
// Backspace) and the letter and space keys edit it, Enter ends the edit. characterLimit counts
// characters (code points), 0 for none. textComponent shows the text, placeholder shows while the
// text is empty. onValueChanged gets the text after each edit by the player, onEndEdit when the
// edit ends; SetText from code calls nothing.

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UICall.h"

namespace tb {

class InputField : public Selectable {
public:
    std::string text;
    Handle<Text> textComponent;
    Handle<GameObject> placeholder;
    int characterLimit = 0;
    std::vector<UICall> onValueChanged;
    std::vector<UICall> onEndEdit;

    void SetText(std::string value);
    bool isFocused() const { return focused_; }
    void Focus();
    void EndEdit();
    // The player's typing.
    void Type(std::string_view utf8);
    void Backspace();

    void OnPointerClick(PointerEventData&) override;
    void Awake() override { Show(); }
    void Update() override;
    void OnDisable() override;

    static void Describe(TypeDescriber<InputField>& d);

private:
    void Show();
    bool focused_ = false;
};

}  // namespace tb
