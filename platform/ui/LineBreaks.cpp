#include "platform/ui/LineBreaks.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <cstdint>
#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"

namespace tb {
namespace {

struct BreakIteratorCloser {
    void operator()(UBreakIterator* it) const { ubrk_close(it); }
};

// One line-break iterator for the main thread's layouts, made once: opening one loads the rules.
UBreakIterator* LineIterator() {
    thread_local std::unique_ptr<UBreakIterator, BreakIteratorCloser> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UBreakIterator* it = ubrk_open(UBRK_LINE, "", nullptr, 0, &status);
        if (U_FAILURE(status)) {
            Log::Error(std::string("text layout: ICU's line-break rules cannot be opened: ") +
                       u_errorName(status));
            it = nullptr;
        }
        return std::unique_ptr<UBreakIterator, BreakIteratorCloser>(it);
    }();
    return iterator.get();
}

// Without the rules, lines end after spaces only: no word is ever cut.
std::vector<size_t> AfterSpaces(std::string_view utf8) {
    std::vector<size_t> breaks;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == ' ' && (i + 1 == utf8.size() || utf8[i + 1] != ' ')) breaks.push_back(i + 1);
    }
    if (breaks.empty() || breaks.back() != utf8.size()) breaks.push_back(utf8.size());
    return breaks;
}

bool IsHangul(uint32_t c) {
    return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);
}

}  // namespace

bool BreaksInsideHangulWord(std::string_view utf8, size_t at) {
    if (at == 0 || at >= utf8.size()) return false;
    return IsHangul(utf8::CodePointAt(utf8, utf8::StartBefore(utf8, at))) &&
           IsHangul(utf8::CodePointAt(utf8, at));
}

std::vector<size_t> LineBreakOpportunities(std::string_view utf8) {
    if (utf8.empty()) return {0};
    UBreakIterator* it = LineIterator();
    if (!it) return AfterSpaces(utf8);
    UErrorCode status = U_ZERO_ERROR;
    UText* text = utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &status);
    if (U_FAILURE(status)) return AfterSpaces(utf8);
    ubrk_setUText(it, text, &status);
    std::vector<size_t> breaks;
    if (U_SUCCESS(status)) {
        // A UTF-8 UText's native indices are byte offsets.
        for (int32_t at = ubrk_following(it, 0); at != UBRK_DONE; at = ubrk_next(it))
            breaks.push_back(static_cast<size_t>(at));
    }
    utext_close(text);
    if (breaks.empty() || breaks.back() != utf8.size()) return AfterSpaces(utf8);
    // Korean is written with spaces between words and read a word at a time: its words stay
    // whole, as Chinese and Japanese do not need to.
    std::erase_if(breaks, [&](size_t at) { return BreaksInsideHangulWord(utf8, at); });
    return breaks;
}

}  // namespace tb
