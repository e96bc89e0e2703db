#pragma once
// The colours of docs/art.md, as vertex colours. Models use these names only, so a change of the
// palette is one edit here and a rebuild.

#include <cstdint>

namespace tb::meshgen {

struct Rgb {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Rgb&) const = default;
};

// `t` of the way from `a` to `b`: the paler scenery shades and the two-tone seams.
constexpr Rgb Mix(Rgb a, Rgb b, float t) {
    auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(x + (y - x) * t + 0.5f); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

namespace palette {
constexpr Rgb Ink{0x1B, 0x24, 0x40};
constexpr Rgb Cloud{0xF7, 0xF9, 0xFC};
constexpr Rgb CloudEdge{0xD5, 0xDC, 0xE5};
constexpr Rgb Sky{0x4F, 0xC3, 0xF7};
constexpr Rgb SkyLight{0xBF, 0xE6, 0xFA};
constexpr Rgb Ocean{0x1E, 0x88, 0xE5};
constexpr Rgb OceanEdge{0x15, 0x65, 0xC0};
constexpr Rgb Sun{0xFF, 0xD2, 0x3F};
constexpr Rgb Gold{0xF5, 0xA6, 0x23};
constexpr Rgb GoldEdge{0xD9, 0x8A, 0x0B};
constexpr Rgb Tangerine{0xFF, 0x8A, 0x1F};
constexpr Rgb TangerineEdge{0xD9, 0x68, 0x0A};
constexpr Rgb Cherry{0xE8, 0x38, 0x4F};
constexpr Rgb CherryEdge{0xB8, 0x22, 0x38};
constexpr Rgb Leaf{0x43, 0xC4, 0x5A};
constexpr Rgb LeafEdge{0x2E, 0x94, 0x44};
constexpr Rgb Grape{0x8E, 0x5C, 0xF7};
constexpr Rgb GrapeEdge{0x6A, 0x3F, 0xD6};
constexpr Rgb Bubblegum{0xFF, 0x6F, 0xB5};
constexpr Rgb BubblegumEdge{0xD9, 0x4E, 0x93};
constexpr Rgb Stone{0xA7, 0xB1, 0xBE};
constexpr Rgb StoneEdge{0x7D, 0x88, 0x97};
constexpr Rgb Slate{0x5B, 0x65, 0x76};
constexpr Rgb SlateEdge{0x3E, 0x46, 0x56};
constexpr Rgb Timber{0x9C, 0x6B, 0x43};
constexpr Rgb TimberEdge{0x7A, 0x4E, 0x2D};
constexpr Rgb Brick{0xD9, 0x60, 0x3B};
constexpr Rgb BrickEdge{0xB1, 0x4A, 0x2A};

// Skin: the list has no skin colour, so the heroes use a light and a deep tone of their own
// (the deep one is Timber).
constexpr Rgb SkinLight{0xF6, 0xC7, 0x9E};
constexpr Rgb SkinDeep = Timber;

// Scenery is a step paler than what the player reacts to.
constexpr Rgb Scenery(Rgb c) { return Mix(c, Cloud, 0.3f); }
}  // namespace palette

}  // namespace tb::meshgen
