// Flags drawn from a table, for the countries whose flag is plain stripes, a Nordic cross or a
// disc; the game ships the flags of its eleven languages, and every other country shows a badge
// with its code. Drawn in the frame of the game's flags: 192 by 128 with rounded corners.

#include <string>
#include <string_view>

#include "server/scores/WebBoard.h"

namespace tb::scores {

namespace {

// Turns a two-capital country code into the SVG text of a flag. DrawnFlag searches the stripe
// table, then the crosses, then the discs, then tries one flag written out in its own code, and
// gives nullopt when nothing matches. Rect writes the shapes and Framed puts the finished body
// into the rounded card. SVG paints in document order, so a background comes before whatever lies
// on it. The tables are constant and nothing else is kept between calls.
struct StripeFlag {
    const char* code;
    bool vertical;
    const char* colours[5];
    // Shares of the flag's length, not pixels, paired with colours by index. Slots left out of a
    // row are zero, which is why two stripes need no padding.
    int weights[5];  // 0 ends the list
};

// Top to bottom, or left to right.
constexpr StripeFlag kStripes[] = {
    {"AM", false, {"#D90012", "#0033A0", "#F2A800"}, {1, 1, 1}},
    {"AT", false, {"#C8102E", "#FFFFFF", "#C8102E"}, {1, 1, 1}},
    {"BG", false, {"#FFFFFF", "#00966E", "#D62612"}, {1, 1, 1}},
    {"BO", false, {"#D52B1E", "#F9E300", "#007934"}, {1, 1, 1}},
    {"CO", false, {"#FCD116", "#003893", "#CE1126"}, {2, 1, 1}},
    {"EE", false, {"#0072CE", "#000000", "#FFFFFF"}, {1, 1, 1}},
    {"GA", false, {"#009E60", "#FCD116", "#3A75C4"}, {1, 1, 1}},
    {"HU", false, {"#CE2939", "#FFFFFF", "#477050"}, {1, 1, 1}},
    {"ID", false, {"#FF0000", "#FFFFFF"}, {1, 1}},
    {"LT", false, {"#FDB913", "#006A44", "#C1272D"}, {1, 1, 1}},
    {"LU", false, {"#EA141D", "#FFFFFF", "#51ADDA"}, {1, 1, 1}},
    {"LV", false, {"#9E3039", "#FFFFFF", "#9E3039"}, {2, 1, 2}},
    {"MC", false, {"#CE1126", "#FFFFFF"}, {1, 1}},
    {"NL", false, {"#AE1C28", "#FFFFFF", "#21468B"}, {1, 1, 1}},
    {"PL", false, {"#FFFFFF", "#DC143C"}, {1, 1}},
    {"SL", false, {"#1EB53A", "#FFFFFF", "#0072C6"}, {1, 1, 1}},
    {"TH", false, {"#A51931", "#F4F5F8", "#2D2A4A", "#F4F5F8", "#A51931"}, {1, 1, 2, 1, 1}},
    {"UA", false, {"#0057B7", "#FFD700"}, {1, 1}},
    {"YE", false, {"#CE1126", "#FFFFFF", "#000000"}, {1, 1, 1}},
    {"BE", true, {"#000000", "#FDDA24", "#EF3340"}, {1, 1, 1}},
    {"CI", true, {"#F77F00", "#FFFFFF", "#009E60"}, {1, 1, 1}},
    {"GN", true, {"#CE1126", "#FCD116", "#009460"}, {1, 1, 1}},
    {"IE", true, {"#169B62", "#FFFFFF", "#FF883E"}, {1, 1, 1}},
    {"IT", true, {"#009246", "#FFFFFF", "#CE2B37"}, {1, 1, 1}},
    {"ML", true, {"#14B53A", "#FCD116", "#CE1126"}, {1, 1, 1}},
    {"NG", true, {"#008751", "#FFFFFF", "#008751"}, {1, 1, 1}},
    {"PE", true, {"#D91023", "#FFFFFF", "#D91023"}, {1, 1, 1}},
    {"RO", true, {"#002B7F", "#FCD116", "#CE1126"}, {1, 1, 1}},
    {"TD", true, {"#002664", "#FECB00", "#C60C30"}, {1, 1, 1}},
};

struct CrossFlag {
    const char* code;
    const char* field;
    const char* cross;
    const char* inner;  // nullptr: a plain cross
};

constexpr CrossFlag kCrosses[] = {
    {"DK", "#C8102E", "#FFFFFF", nullptr},   {"FI", "#FFFFFF", "#002F6C", nullptr},
    {"IS", "#02529C", "#FFFFFF", "#DC1E35"}, {"NO", "#BA0C2F", "#FFFFFF", "#00205B"},
    {"SE", "#006AA7", "#FECC00", nullptr},
};

struct DiscFlag {
    const char* code;
    const char* field;
    const char* disc;
    // Only the horizontal centre varies: 86 and 84 both lie left of the middle, 96. Height and
    // radius are fixed in DrawnFlag.
    int cx;
};

constexpr DiscFlag kDiscs[] = {{"BD", "#006A4E", "#F42A41", 86}, {"PW", "#4AADD6", "#FFDE00", 84}};

constexpr int kW = 192;
constexpr int kH = 128;

// The fill is written into the attribute unescaped, so pass colour constants such as those in the
// tables.
std::string Rect(int x, int y, int w, int h, const char* fill) {
    return "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
           std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" fill=\"" + fill + "\"/>";
}

// The size appears here as literal numbers, so a change to kW or kH has to be made in this text as
// well.
std::string Framed(const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"192\" height=\"128\" viewBox=\"0 0 192 128\">"
           "<defs><clipPath id=\"card\"><rect width=\"192\" height=\"128\" rx=\"14\"/></clipPath></defs>"
           "<g clip-path=\"url(#card)\">" +
           body + "</g></svg>\n";
}

}  // namespace

std::optional<std::string> WebBoard::DrawnFlag(std::string_view country) {
    for (const StripeFlag& f : kStripes) {
        // The comparison is exact, so "dk" does not find "DK".
        if (country != f.code) continue;
        int total = 0, n = 0;
        while (n < 5 && f.weights[n] > 0) total += f.weights[n++];
        int length = f.vertical ? kW : kH;
        std::string body;
        int at = 0;
        for (int i = 0, sum = 0; i < n; ++i) {
            sum += f.weights[i];
            // Each end comes from the running sum, not from adding rounded widths, so the last
            // stripe ends exactly at the edge. LV, weights 2, 1, 2 over 128, ends at 51, 76 and
            // 128: stripes of 51, 25 and 52 with no gap.
            int end = length * sum / total;
            body += f.vertical ? Rect(at, 0, end - at, kH, f.colours[i])
                               : Rect(0, at, kW, end - at, f.colours[i]);
            at = end;
        }
        return Framed(body);
    }
    for (const CrossFlag& f : kCrosses) {
        if (country != f.code) continue;
        // The Nordic cross: its upright nearer the hoist.
        std::string body =
            Rect(0, 0, kW, kH, f.field) + Rect(52, 0, 28, kH, f.cross) + Rect(0, 50, kW, 28, f.cross);
        // The inner bars are centred in the outer ones: 14 wide from 59 inside 28 wide from 52
        // leaves 7 on each side. They come last so that they lie on top.
        if (f.inner) body += Rect(59, 0, 14, kH, f.inner) + Rect(0, 57, kW, 14, f.inner);
        return Framed(body);
    }
    for (const DiscFlag& f : kDiscs) {
        if (country != f.code) continue;
        return Framed(Rect(0, 0, kW, kH, f.field) + "<circle cx=\"" + std::to_string(f.cx) +
                      "\" cy=\"64\" r=\"38\" fill=\"" + f.disc + "\"/>");
    }
    // Both bars are 80 by 24 and centred on 96, 64: the upright spans 84 to 108 across, the other
    // 52 to 76 down.
    if (country == "CH")
        return Framed(Rect(0, 0, kW, kH, "#DA291C") + Rect(84, 24, 24, 80, "#FFFFFF") +
                      Rect(56, 52, 80, 24, "#FFFFFF"));
    return std::nullopt;
}

}  // namespace tb::scores
