/*
 * Turns a locale name into the English name of its language. Current picks the environment
 * variable that decides and hands its value to FromLocale, which cuts out the language code, looks
 * it up in a fixed table and, for Chinese alone, reads on to tell the script. Both use the neutral
 * check, since it also decides whether LANGUAGE counts.
 */
#include "platform/device/SystemLanguage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace tb::SystemLanguage {
namespace {

// Callers get this same word for a neutral locale and for a code missing from the table; Current
// compares against it to fall back from LANGUAGE.
constexpr const char* kUnknown = "unknown";

// ISO 639 codes, and the retired ones some locales still carry (iw, in), to the names.
constexpr std::pair<std::string_view, std::string_view> kLanguages[] = {
    {"af", "Afrikaans"},      {"ar", "Arabic"},         {"eu", "Basque"},         {"be", "Belarusian"},
    {"bg", "Bulgarian"},      {"ca", "Catalan"},        {"cs", "Czech"},          {"da", "Danish"},
    {"nl", "Dutch"},          {"en", "English"},        {"et", "Estonian"},       {"fo", "Faroese"},
    {"fi", "Finnish"},        {"fr", "French"},         {"de", "German"},         {"el", "Greek"},
    {"he", "Hebrew"},         {"iw", "Hebrew"},         {"hu", "Hungarian"},      {"is", "Icelandic"},
    {"id", "Indonesian"},     {"in", "Indonesian"},     {"it", "Italian"},        {"ja", "Japanese"},
    {"ko", "Korean"},         {"lv", "Latvian"},        {"lt", "Lithuanian"},     {"no", "Norwegian"},
    {"nb", "Norwegian"},      {"nn", "Norwegian"},      {"pl", "Polish"},         {"pt", "Portuguese"},
    {"ro", "Romanian"},       {"ru", "Russian"},        {"sh", "Serbo-Croatian"}, {"sr", "Serbo-Croatian"},
    {"hr", "Serbo-Croatian"}, {"bs", "Serbo-Croatian"}, {"sk", "Slovak"},         {"sl", "Slovenian"},
    {"es", "Spanish"},        {"sv", "Swedish"},        {"th", "Thai"},           {"tr", "Turkish"},
    {"uk", "Ukrainian"},      {"vi", "Vietnamese"},     {"zh", "Chinese"},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Chinese locales name the script or the region: simplified for the mainland and Singapore,
// traditional for Taiwan, Hong Kong and Macau.
std::string Chinese(std::string_view rest) {
    // The script is tested before the region and may stand anywhere: "Hans_HK" finds no "hant",
    // does not start with "hk", and so gives simplified. A region counts only at the start, as in
    // "TW.UTF-8".
    const std::string r = Lower(rest);
    if (r.find("hant") != std::string::npos || r.starts_with("tw") || r.starts_with("hk") ||
        r.starts_with("mo"))
        return "Chinese (traditional)";
    if (r.find("hans") != std::string::npos || r.starts_with("cn") || r.starts_with("sg"))
        return "Chinese (simplified)";
    return "Chinese";
}

bool IsNeutral(std::string_view locale) {
    // With no separator find_first_of gives npos and substr keeps the whole name. "C.UTF-8" is cut
    // to "c" and so is neutral as well.
    const std::string language = Lower(locale.substr(0, locale.find_first_of("_-.@")));
    return language.empty() || language == "c" || language == "posix";
}

}  // namespace

std::string FromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    if (IsNeutral(locale)) return kUnknown;
    const size_t end = locale.find_first_of("_-.@");
    const std::string language = Lower(locale.substr(0, end));
    for (const auto& [code, name] : kLanguages) {
        if (code != language) continue;
        // Only Chinese needs what follows the code; a plain "zh" passes an empty rest and stays
        // "Chinese".
        if (name == "Chinese") return Chinese(end == std::string_view::npos ? "" : locale.substr(end + 1));
        return std::string(name);
    }
    return kUnknown;
}

std::string Current() {
    const auto env = [](const char* name) -> std::string_view {
        const char* v = std::getenv(name);
        return v ? v : "";
    };
    // An empty variable counts as unset, so the next one in line is asked.
    std::string_view locale = env("LC_ALL");
    if (locale.empty()) locale = env("LC_MESSAGES");
    if (locale.empty()) locale = env("LANG");
    // LANGUAGE is a list ("ja:en") and, as in gettext, only counts when a real locale is chosen.
    const std::string_view list = env("LANGUAGE");
    if (!list.empty() && !IsNeutral(locale)) {
        // Only the first entry is tried: with "xx:ja" the unknown "xx" leads back to the locale,
        // not on to "ja".
        const std::string first = FromLocale(list.substr(0, list.find(':')));
        if (first != kUnknown) return first;
    }
    return FromLocale(locale);
}

}  // namespace tb::SystemLanguage
