#pragma once
// The device's system language, from the operating system's locale settings, as the English name
// of the language ("Japanese", "Chinese (simplified)", "unknown"), the form the country and
// language tables are keyed by.

#include <string>
#include <string_view>

namespace tb::SystemLanguage {

// The language of the messages locale: LANGUAGE (its first entry), LC_ALL, LC_MESSAGES, then
// LANG, the order in which the C library picks the language of messages. "unknown" when none is
// set, or it is the neutral "C" or "POSIX" locale, or a language the tables do not know.
std::string Current();

// The language of one locale name ("ja_JP.UTF-8", "pt_BR", "zh_TW", "sr@latin").
std::string FromLocale(std::string_view locale);

}  // namespace tb::SystemLanguage
