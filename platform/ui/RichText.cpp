/*
 * Turns colour markup into runs in three passes. Parse first collects everything ReadTag
 * recognises, then pairs openings with closings on a stack, and finally walks the source again,
 * cutting it at the matched tags while a second stack holds the current colour. Deciding the pairs
 * before any text is emitted is what lets a tag without a partner stay in the output as written.
 */
#include "platform/ui/RichText.h"

#include <array>
#include <cctype>

#include "platform/scene/FieldTraits.h"

namespace tb {
namespace {

struct NamedColor {
    std::string_view name;
    const char* hex;
};

// The colour names the markup understands.
constexpr std::array<NamedColor, 22> kNamedColors = {{
    {"aqua", "#00ffff"},   {"black", "#000000"},     {"blue", "#0000ff"},    {"brown", "#a52a2a"},
    {"cyan", "#00ffff"},   {"darkblue", "#0000a0"},  {"fuchsia", "#ff00ff"}, {"green", "#008000"},
    {"grey", "#808080"},   {"lightblue", "#add8e6"}, {"lime", "#00ff00"},    {"magenta", "#ff00ff"},
    {"maroon", "#800000"}, {"navy", "#000080"},      {"olive", "#808000"},   {"orange", "#ffa500"},
    {"purple", "#800080"}, {"red", "#ff0000"},       {"silver", "#c0c0c0"},  {"teal", "#008080"},
    {"white", "#ffffff"},  {"yellow", "#ffff00"},
}};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter because tolower is undefined for negative values, which UTF-8 bytes can
        // be where char is signed.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

struct Tag {
    size_t begin, end;  // [begin, end) in the source
    bool open;
    bool valid;  // an opening tag with a colour the markup knows
    Color color;
    bool matched = false;
};

// Recognises "<color=VALUE>" and "</color>" at `at`.
bool ReadTag(std::string_view s, size_t at, Tag& out) {
    // Takes the nearest '>', even past another '<'. In "a < b <color=red>" the first '<' therefore
    // fails, and Parse retries from the next one and finds the tag.
    size_t close = s.find('>', at);
    if (close == std::string_view::npos) return false;
    std::string_view inner = s.substr(at + 1, close - at - 1);
    if (EqualsIgnoreCase(inner, "/color")) {
        out = {at, close + 1, false, true, {}};
        return true;
    }
    if (inner.size() < 6 || !EqualsIgnoreCase(inner.substr(0, 6), "color=")) return false;
    std::string_view value = inner.substr(6);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    // An unknown colour still counts as a tag, so it can claim its own closing tag. In
    // "<color=red>a<color=foo>b</color>c</color>" the first closing tag goes with foo, and c stays
    // red.
    out = {at, close + 1, true, false, {}};
    out.valid = RichText::ParseColor(value, out.color);
    return true;
}

// Joins equal neighbours, so red nested inside red gives a single run, and drops the empty pieces
// between adjacent tags.
void Append(std::vector<TextRun>& runs, std::string_view text, Color color) {
    if (text.empty()) return;
    if (!runs.empty() && runs.back().color == color)
        runs.back().text.append(text);
    else
        runs.push_back({std::string(text), color});
}

}  // namespace

bool RichText::ParseColor(std::string_view text, Color& out) {
    if (!text.empty() && text[0] == '#') return ParseHexColor(text, out);
    for (const auto& c : kNamedColors) {
        if (EqualsIgnoreCase(c.name, text)) return ParseHexColor(c.hex, out);
    }
    return false;
}

std::vector<TextRun> RichText::Parse(std::string_view source, Color base) {
    std::vector<Tag> tags;
    for (size_t at = source.find('<'); at != std::string_view::npos; at = source.find('<', at + 1)) {
        Tag t{};
        if (ReadTag(source, at, t)) {
            tags.push_back(t);
            // The loop searches from at + 1, so this resumes right after the tag.
            at = t.end - 1;
        }
    }
    // Pair the tags; a pair counts only when its opening tag names a known colour.
    std::vector<size_t> stack;
    for (size_t i = 0; i < tags.size(); ++i) {
        if (tags[i].open) {
            stack.push_back(i);
        } else if (!stack.empty()) {
            // A closing tag pairs with the nearest opening one; openings left on the stack stay
            // unmatched.
            size_t open = stack.back();
            stack.pop_back();
            if (tags[open].valid) tags[open].matched = tags[i].matched = true;
        }
    }

    std::vector<TextRun> runs;
    std::vector<Color> colors{base};
    size_t at = 0;
    for (const Tag& t : tags) {
        // at does not move here, so the unmatched tag's characters go out with the next piece of
        // text.
        if (!t.matched) continue;
        Append(runs, source.substr(at, t.begin - at), colors.back());
        if (t.open)
            colors.push_back(t.color);
        else if (colors.size() > 1)
            colors.pop_back();
        at = t.end;
    }
    Append(runs, source.substr(at), colors.back());
    return runs;
}

std::string RichText::Plain(const std::vector<TextRun>& runs) {
    std::string out;
    for (const auto& r : runs) out += r.text;
    return out;
}

}  // namespace tb
