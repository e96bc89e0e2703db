/*
 * Edits a string from key presses, cuts it at the code point limit and mirrors it to the label and
 * placeholder through Show. A click gives focus, which is recorded both here and in the
 * EventSystem; Type and Backspace do nothing without it. EndEdit clears the focus and then reports
 * the text.
 */
#include "platform/ui/InputField.h"

#include "platform/core/Utf8.h"
#include "platform/engine/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UISystem.h"

namespace tb {
namespace {

// The byte length of the first `count` code points of `text`.
size_t PrefixBytes(std::string_view text, int count) {
    size_t i = 0;
    for (int seen = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a code point, so only the others are counted. For
        // "aéb" and a count of 2 the loop stops at the b and returns 3, keeping both bytes of é.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count) break;
    }
    return i;
}

}  // namespace

void InputField::Show() {
    if (Text* t = textComponent.Get()) t->text = text;
    if (GameObject* p = placeholder.Get()) p->SetActive(text.empty());
}

void InputField::SetText(std::string value) {
    if (characterLimit > 0 && CountCodePoints(value) > characterLimit) {
        value.resize(PrefixBytes(value, characterLimit));
    }
    text = std::move(value);
    Show();
}

void InputField::Focus() {
    if (!IsInteractable()) return;
    focused_ = true;
    if (UISystem* ui = UISystem::Of(engine()); ui && ui->eventSystem()) ui->eventSystem()->SetFocused(this);
}

void InputField::EndEdit() {
    if (!focused_) return;
    // Cleared before the callbacks run, so an onEndEdit entry that calls EndEdit again returns at
    // once.
    focused_ = false;
    if (UISystem* ui = UISystem::Of(engine());
        ui && ui->eventSystem() && ui->eventSystem()->focused() == this) {
        ui->eventSystem()->SetFocused(nullptr);
    }
    InvokeAll(onEndEdit, text);
}

void InputField::Type(std::string_view utf8) {
    if (!focused_ || !IsInteractable() || utf8.empty()) return;
    std::string next = text + std::string(utf8);
    if (characterLimit > 0 && CountCodePoints(next) > characterLimit)
        next.resize(PrefixBytes(next, characterLimit));
    // At the limit the added characters are cut off again, leaving the text unchanged, so
    // onValueChanged stays silent.
    if (next == text) return;
    text = std::move(next);
    Show();
    InvokeAll(onValueChanged, text);
}

void InputField::Backspace() {
    if (!focused_ || !IsInteractable() || text.empty()) return;
    text.resize(utf8::StartBefore(text, text.size()));
    Show();
    InvokeAll(onValueChanged, text);
}

void InputField::OnPointerClick(PointerEventData&) { Focus(); }

void InputField::Update() {
    if (!focused_) return;
    const InputState& in = engine().input();
    // Walks the Key values from a to digit9 in order, so each key placed between them in the enum
    // is typed by its KeyName.
    for (int k = static_cast<int>(Key::a); k <= static_cast<int>(Key::digit9); ++k) {
        if (in.GetKeyDown(static_cast<Key>(k))) Type(KeyName(static_cast<Key>(k)));
    }
    if (in.GetKeyDown(Key::backspace)) Backspace();
    if (in.GetKeyDown(Key::space)) Type(" ");
    // Enter comes last, so characters typed in the same frame are part of the text given to
    // onEndEdit.
    if (in.GetKeyDown(Key::enter)) EndEdit();
}

// Disabling drops the focus without calling onEndEdit, unlike EndEdit.
void InputField::OnDisable() {
    focused_ = false;
    if (UISystem* ui = UISystem::Of(engine());
        ui && ui->eventSystem() && ui->eventSystem()->focused() == this) {
        ui->eventSystem()->SetFocused(nullptr);
    }
}

void InputField::Describe(TypeDescriber<InputField>& d) {
    d.Field("interactable", &InputField::interactable)
        .Field("text", &InputField::text)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit);
}

TB_COMPONENT(InputField)

}  // namespace tb
