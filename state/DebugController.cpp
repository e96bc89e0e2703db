/*
 * Appends the frame rate to a text label at a fixed interval and trims the label to its newest
 * lines. Start chooses by checkFPS between that read-out and a mere periodic trim, which keeps
 * text written by others short.
 */
#include "state/DebugController.h"

#include <charconv>
#include <vector>

#include "platform/time/Time.h"

namespace tb {

void DebugController::Start() {
    if (checkFPS) {
        InvokeRepeating("ShowFPS", 1, 1);
    } else {
        InvokeRepeating("ClearText", 3, 3);
    }
}

void DebugController::ShowFPS() {
    Text* label = textDebug.Get();
    if (!label) return;
    // The smoothed frame time steadies the figure; 0.02 seconds gives 50.
    const float fps = 1.0f / Time::smoothDeltaTime();
    char digits[32];
    auto end = std::to_chars(digits, digits + sizeof digits, fps).ptr;
    label->text += "\nFPS:" + std::string(digits, end);
    // The read-out would otherwise grow by a line a second for as long as the game runs.
    ClearText();
}

void DebugController::ClearText() {
    Text* label = textDebug.Get();
    if (!label) return;
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        // Splits at each line break; the rest after the last one counts as a line, even when
        // empty.
        size_t at = label->text.find('\n', start);
        lines.push_back(label->text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    if (lines.size() <= kMaxLines) return;
    // With 31 lines this is 1, so just the oldest is dropped.
    const size_t first = lines.size() - kMaxLines;
    std::string kept;
    for (size_t i = first; i < lines.size(); ++i) {
        if (i > first) kept += '\n';
        kept += lines[i];
    }
    label->text = kept;
}

void DebugController::Describe(TypeDescriber<DebugController>& d) {
    d.Field("textDebug", &DebugController::textDebug).Field("checkFPS", &DebugController::checkFPS);
    d.Operation("ShowFPS", &DebugController::ShowFPS).Operation("ClearText", &DebugController::ClearText);
}

TB_COMPONENT(DebugController)

}  // namespace tb
