// Sliders, toggles and input fields: the player's changes call out, changes from code do not.

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/window/WindowInput.h"
#include "tests/ui/UIFixture.h"

namespace tb::testing {
namespace {

// A slider over x 140..340 at y 390..410, with its fill and handle areas spanning the same width.
constexpr const char* kSettings = R"({"objects": [
    {"name": "Probe", "components": [{"type": "CallProbe"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Sensitivity", "components": [{"type": "RectTransform", "sizeDelta": [200, 20]},
            {"type": "Slider", "fillRect": "Canvas/Sensitivity/FillArea/Fill", "handleRect": "Canvas/Sensitivity/HandleArea/Handle",
             "onValueChanged": [{"target": "Probe", "operation": "Value"}]}],
         "children": [
            {"name": "Back", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}]},
            {"name": "FillArea", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
             "children": [{"name": "Fill", "components": [{"type": "RectTransform", "sizeDelta": [0, 0]}, {"type": "Image"}]}]},
            {"name": "HandleArea", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
             "children": [{"name": "Handle", "components": [{"type": "RectTransform", "sizeDelta": [20, 0]}, {"type": "Image"}]}]}]},
        {"name": "Music", "components": [{"type": "RectTransform", "sizeDelta": [50, 50], "anchoredPosition": [0, 200]},
            {"type": "Image"}, {"type": "Toggle", "graphic": "Canvas/Music/Check", "isOn": false,
             "onValueChanged": [{"target": "Probe", "operation": "Value"}]}],
         "children": [{"name": "Check", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
        {"name": "Room", "components": [{"type": "RectTransform", "sizeDelta": [200, 40], "anchoredPosition": [0, -200]},
            {"type": "Image"},
            {"type": "InputField", "characterLimit": 4, "textComponent": "Canvas/Room/Text", "placeholder": "Canvas/Room/Hint",
             "onValueChanged": [{"target": "Probe", "operation": "Word"}],
             "onEndEdit": [{"target": "Probe", "operation": "Word", "arg": "end"}]}],
         "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                      {"name": "Hint", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Room name"}]}]}
    ]}]})";

// The slider is 200 wide from x = 140, so a press at x gives (x - 140) / 200. Values set from code
// move the fill and the handle but leave the probe's list empty; only the drag adds to it.
TEST_F(UITest, SliderSetInCodeCallsNothingButThePlayersDragDoes) {
    LoadScene(kSettings);
    auto* slider = Get<Slider>("Canvas/Sensitivity");
    slider->SetValue(0.6f);
    slider->value = 0.7f;  // a plain write is just as silent
    // A plain write to the field runs no code of its own, so the fill and the handle follow only
    // once frames have run.
    Frames(2);
    EXPECT_TRUE(Probe().values.empty());
    EXPECT_FLOAT_EQ(slider->value, 0.7f);
    // The fill covers 0.7 of 200, which is 140. The handle's centre lies just as far from the left
    // edge, at x = 280.
    EXPECT_FLOAT_EQ(Get<RectTransform>("Canvas/Sensitivity/FillArea/Fill")->screenRect.width, 140);
    EXPECT_FLOAT_EQ(Get<RectTransform>("Canvas/Sensitivity/HandleArea/Handle")->screenRect.center().x,
                    140 + 140);
    // Values outside 0 to 1 are clamped at once, without waiting for a frame.
    slider->SetValue(3);
    EXPECT_FLOAT_EQ(slider->value, 1.0f);

    // The press alone already sets the value: (190 - 140) / 200 = 0.25. The move gives 0.75, and
    // letting go at the same spot reports nothing more, hence two calls.
    Down({190, 400});  // a quarter along
    Move({290, 400});  // three quarters along
    Up({290, 400});
    ASSERT_EQ(Probe().values.size(), 2u);
    EXPECT_FLOAT_EQ(Probe().values[0], 0.25f);
    EXPECT_FLOAT_EQ(Probe().values[1], 0.75f);

    slider->interactable = false;
    // An active slider would jump to 0.05 here. With interactable off, neither the value nor the
    // number of calls may change.
    Tap({150, 400});
    EXPECT_EQ(Probe().values.size(), 2u);
    EXPECT_FLOAT_EQ(slider->value, 0.75f);
}

// The toggle changes three times but calls out twice: SetIsOn is silent, the tap switches it off
// and reports 0, and the click handler switches it on and reports 1.
TEST_F(UITest, TogglePressFlipsItAndShowsItsCheckMark) {
    LoadScene(kSettings);
    auto* toggle = Get<Toggle>("Canvas/Music");
    // The check mark starts hidden because isOn is false in the scene. The second argument lets
    // Find return inactive objects, without which there would be nothing to ask here.
    EXPECT_FALSE(engine.Find("Canvas/Music/Check", true)->activeSelf());
    toggle->SetIsOn(true);
    EXPECT_TRUE(Probe().values.empty());
    Tap({240, 600});
    EXPECT_FALSE(toggle->isOn);
    // Clicking by the object's name takes the same path as a press: it flips the toggle and calls
    // out.
    EXPECT_TRUE(engine.clickHandler("Music"));
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(engine.Find("Canvas/Music/Check", true)->activeSelf());
    EXPECT_EQ(Probe().values, (std::vector<float>{0, 1}));
}

TEST_F(UITest, InputFieldLimitsCharactersNotBytes) {
    LoadScene(kSettings);
    auto* field = Get<InputField>("Canvas/Room");
    // "héllo" is five characters in six bytes. The limit of four keeps "héll", which is five
    // bytes, so a limit counted in bytes would cut one letter too many.
    field->SetText("héllo");
    EXPECT_EQ(field->text, "héll");
    EXPECT_TRUE(Probe().calls.empty());
    // The hint shows only while the field is empty, and text set from code hides it as typing
    // does.
    EXPECT_FALSE(engine.Find("Canvas/Room/Hint", true)->activeSelf());

    field->SetText("");
    field->Type("x");  // not focused: ignored
    EXPECT_TRUE(engine.Find("Canvas/Room/Hint", true)->activeSelf());
    Tap({240, 200});
    ASSERT_TRUE(field->isFocused());
    // These two characters take six bytes, which already exceeds four, yet they must fit. One Type
    // call reports once, with the whole new text.
    field->Type("日本");
    // A letter from the keyboard has to end up in the same text as one given to Type. The queued
    // press and release are handled in the next frame.
    engine.input().QueueKey(Key::a, true);
    engine.input().QueueKey(Key::a, false);
    Frames(1);
    // Three characters are in, so the first "z" still fits and is reported as "日本az"; the second
    // is dropped. Backspace then reports the text without the "z".
    field->Type("zz");  // over the limit of four
    field->Backspace();
    EXPECT_EQ(field->text, "日本a");
    EXPECT_EQ(Get<Text>("Canvas/Room/Text")->text, "日本a");
    Tap({10, 10});  // a press elsewhere ends the edit
    EXPECT_FALSE(field->isFocused());
    // The calls are listed in order. "end" is the fixed argument of onEndEdit, and it comes last
    // because only the tap outside ends the edit. Neither SetText nor the Type before the focus
    // left an entry.
    EXPECT_EQ(Probe().calls, (std::vector<std::string>{"日本", "日本a", "日本az", "日本a", "end"}));
}

// Friend codes carry digits, and a typo must be mendable: the keyboard types digits, and Backspace
// deletes while the field has the focus but is the back key everywhere else.
TEST_F(UITest, DigitsTypeAndBackspaceDeletesOnlyWhileAFieldIsFocused) {
    LoadScene(kSettings);
    auto* field = Get<InputField>("Canvas/Room");
    field->SetText("");
    // KeyForSdl depends on the textEntry flag passed to it. With no field focused the flag is off,
    // and Backspace means back.
    EXPECT_EQ(WindowInput::KeyForSdl(SDLK_BACKSPACE, engine.input().textEntry()), Key::back);
    Tap({240, 200});
    ASSERT_TRUE(field->isFocused());
    ASSERT_TRUE(engine.input().textEntry());
    // The text goes "7", "73", "7", "7q". This covers the main row and the keypad, shows that
    // Backspace removes just the last digit, and never reaches the limit of four.
    for (int32_t sdl : {SDLK_7, SDLK_KP_3, SDLK_BACKSPACE, SDLK_q}) {
        // The flag is read again for each key, as the mapping has to follow the focus at that
        // moment.
        const Key key = WindowInput::KeyForSdl(sdl, engine.input().textEntry());
        engine.input().QueueKey(key, true);
        engine.input().QueueKey(key, false);
        Frames(1);
    }
    EXPECT_EQ(field->text, "7q");
    // Losing the focus has to clear the flag as well; otherwise Backspace would stay a delete key
    // and no longer lead back.
    Tap({10, 10});
    EXPECT_FALSE(engine.input().textEntry());
    EXPECT_EQ(WindowInput::KeyForSdl(SDLK_BACKSPACE, engine.input().textEntry()), Key::back);
}

}  // namespace
}  // namespace tb::testing
