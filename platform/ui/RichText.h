#pragma once
// The colour markup of interface texts: <color=green>…</color>, with a colour name or #RRGGBB /
// #RRGGBBAA, nested to any depth. A tag without its partner, a closing tag with no opening one, an
// unknown colour or any other tag stays in the text as it is written.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace tb {

struct TextRun {
    std::string text;  // UTF-8
    Color color;
    bool operator==(const TextRun&) const = default;
};

namespace RichText {
// Splits `source` into runs of one colour each; text outside every tag has `base`. Neighbouring
// runs of the same colour are joined; an empty source gives no runs.
std::vector<TextRun> Parse(std::string_view source, Color base);
// The text without its markup.
std::string Plain(const std::vector<TextRun>& runs);
// A colour name ("green", "orange", "lime", ...) or #RRGGBB / #RRGGBBAA.
bool ParseColor(std::string_view text, Color& out);
}  // namespace RichText

}  // namespace tb
