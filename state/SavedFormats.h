#pragma once
// How saved values are written as text and read back: whole numbers, signed distances kept as
// thousandths, lists joined by ";".

#include <string>
#include <string_view>
#include <vector>

namespace tb::SavedFormats {

// Decimal, with a minus sign for negatives; counts are rounded to the nearest integer first.
std::string WholeNumber(int value);
std::string WholeNumber(float value);
// value × 1000, rounded: -2.5 is "-2500".
std::string Thousandths(float value);
// The reverse: a leading "-" means negative and every "-" is dropped before parsing.
float FromThousandths(const std::string& text);
// Joined with ";" and no separator after the last item; nothing is escaped.
std::string JoinList(const std::vector<std::string>& items);
// Split at every ";", empty pieces kept ("" gives one empty piece).
std::vector<std::string> SplitList(std::string_view text);
// `count` whole numbers split from "a;b;c"; missing pieces read as 0.
std::vector<int> SplitNumbers(std::string_view text, size_t count);
std::string WithoutSpaces(std::string_view text);

}  // namespace tb::SavedFormats
