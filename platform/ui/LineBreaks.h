#pragma once
// Where a line of text may end, by the Unicode line-breaking rules (ICU's): between words for
// scripts written with spaces (Korean included, whose words stay whole), between characters for
// Chinese and Japanese, never before a closing mark or inside a word. The texts of all eleven
// languages go through the same rules.

#include <string_view>
#include <vector>

namespace tb {

// Byte offsets into `utf8` after which a line may end, in order; the last is always utf8.size().
// A break after spaces comes after the spaces, so a line ending there ends with them.
std::vector<size_t> LineBreakOpportunities(std::string_view utf8);

// Whether a line ending at byte `at` would split a Korean word.
bool BreaksInsideHangulWord(std::string_view utf8, size_t at);

}  // namespace tb
