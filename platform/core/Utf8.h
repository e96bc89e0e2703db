#pragma once
// Stepping through UTF-8 text by code points. The text is taken as valid (it comes from the
// texts and the fonts' own layout); a cut-off sequence decodes to what its bytes hold.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tb::utf8 {

// The code point that starts at byte `at`.
inline uint32_t CodePointAt(std::string_view s, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = byte(at);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    uint32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
    for (size_t i = at + 1; extra > 0 && i < s.size(); ++i, --extra) cp = (cp << 6) | (byte(i) & 0x3F);
    return cp;
}

// The first byte of the code point that ends just before byte `at` (at > 0).
inline size_t StartBefore(std::string_view s, size_t at) {
    size_t i = at - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return i;
}

}  // namespace tb::utf8
