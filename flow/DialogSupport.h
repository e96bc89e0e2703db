#pragma once
// What every in-run dialog does the same way: captions in the current language and font, the
// animator triggers that open and close it, the button sound, and calls by name into components
// of subsystems that may not be in the scene yet (a missing one makes the step do nothing).

#include <string_view>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "text/AllLanguages.h"

namespace tb::dialog {

enum class FontSet { a, b };

// The string of the current language on the label, with that language's font; a label that is
// not set is skipped, and an empty font (the resources not loaded yet) keeps the label's own.
void SetCaption(const Handle<Text>& text, const TextList& strings, FontSet font = FontSet::a);
// Only the font, for labels whose content is a number.
void SetFont(const Handle<Text>& text, FontSet font = FontSet::a);
// "TriClose" also drops a "TriOpen" not yet taken, so that closing always wins.
void SetTrigger(GameObject* object, const char* trigger);
void PlayButtonSound();
// Whether the back key went down in this frame, not counting the frame `openedFrame` in which the
// dialog opened: the press that opened it must not also answer it.
bool BackKeyDown(const GameObject& dialog, long long openedFrame);
// A run left for the menu from a dialog (the pause's home button, the race result's OK): the track
// position for the next run, the best score if this run beat it, and the run's coins, each saved.
void BookRunForMenu();

}  // namespace tb::dialog
