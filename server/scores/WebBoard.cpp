/*
 * Turns ranking rows into the HTML page and the JSON of the web board. The constructor loads the
 * texts of each language from the built-in files; after that they are only read. For a request,
 * Choose settles the language, ViewerCountry derives a country from that language and the same
 * header, and Page renders the view with its rows. Page and Json use the same helpers for avatar
 * addresses and flags, so both treat a missing or unusable value as absent.
 */
#include "server/scores/WebBoard.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "server/scores/WebFiles.h"

namespace tb::scores {

namespace {

// The page's keys that the game already translates, and the game's names for them.
constexpr std::pair<const char*, const char*> kGameTexts[] = {{"world", "topTopWorld"},
                                                              {"country", "topTopCountry"},
                                                              {"races", "topTopMultiplayer"},
                                                              {"score", "topScore"},
                                                              {"noName", "topNoName"}};
constexpr const char* kPageTexts[] = {"title",   "player", "wins",   "empty",      "live",
                                      "offline", "share",  "copied", "description"};

// The game's language table order; the first is the fallback.
constexpr const char* kCodes[] = {"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"};

// Throws when the file was not built in or does not parse, so a bad text file stops the WebBoard
// constructor instead of showing up later in a page.
nlohmann::json ParseBuiltIn(std::string_view path) {
    const WebFile* f = WebBoard::File(path);
    if (!f) throw std::logic_error("the server was built without " + std::string(path));
    return nlohmann::json::parse(f->body, nullptr, true, /*ignore_comments=*/true);
}

// Changes ASCII letters only and ignores the process locale, so tags and country codes compare the
// same everywhere.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool Letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The tags of an Accept-Language header, best first; a tag with q=0 is refused by the browser.
std::vector<std::string> AcceptedTags(std::string_view header) {
    std::vector<std::pair<double, std::string>> tags;
    while (!header.empty()) {
        size_t comma = header.find(',');
        std::string_view item = header.substr(0, comma);
        // Moves past the item, or empties the header after the last one, which ends the loop.
        header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
        size_t semi = item.find(';');
        std::string_view tag = Trim(item.substr(0, semi));
        // A tag without a q value counts as 1, the highest weight.
        double q = 1;
        if (semi != std::string_view::npos) {
            std::string_view param = Trim(item.substr(semi + 1));
            if (param.rfind("q=", 0) == 0) {
                try {
                    q = std::stod(std::string(param.substr(2)));
                } catch (const std::exception&) {
                    // An unreadable weight is treated like q=0, so the tag is dropped rather than
                    // ranked first.
                    q = 0;
                }
            }
        }
        // The wildcard names no language that could be matched, so it is left out; Choose has its
        // own fallback.
        if (!tag.empty() && tag != "*" && q > 0) tags.emplace_back(q, std::string(tag));
    }
    // The stable sort keeps the header's order among equal weights: "de;q=0.8,ja,fr;q=0.8" gives
    // ja, de, fr.
    std::stable_sort(tags.begin(), tags.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> out;
    for (auto& t : tags) out.push_back(std::move(t.second));
    return out;
}

// "pt-BR" -> "pt"
std::string Primary(std::string_view tag) {
    std::string out;
    // Without a separator find_first_of gives npos, and substr then takes the whole tag.
    for (char c : tag.substr(0, tag.find_first_of("-_"))) out += Lower(c);
    return out;
}

bool IsCountry(std::string_view c) { return c.size() == 2 && Letter(c[0]) && Letter(c[1]); }

// These names serve both the page's data-list attribute and the "list" field of the JSON, so the
// two stay in step.
const char* ListName(ListKind kind) {
    switch (kind) {
        case ListKind::World:
            return "world";
        case ListKind::Country:
            return "country";
        case ListKind::Race:
            // Race leaves the switch for the return below it, which gives the function a result on
            // every path.
            break;
    }
    return "races";
}

std::string Digits(int64_t v) { return std::to_string(v); }

}  // namespace

// A missing key is a programming error and throws, rather than leaving a blank on the page. The
// reference points into this language's own map.
const std::string& WebLanguage::Text(const std::string& key) const {
    auto it = text.find(key);
    if (it == text.end()) throw std::logic_error("no web text \"" + key + "\" for " + code);
    return it->second;
}

WebBoard::WebBoard() {
    nlohmann::json page = ParseBuiltIn("texts/web.json");
    // Languages are added in the order of kCodes, so that EN comes first and Choose can fall back
    // to front().
    for (const char* code : kCodes) {
        nlohmann::json game = ParseBuiltIn(std::string("texts/") + code + ".json");
        // at() throws on a missing language or key, so each language must be complete before the
        // board can be built.
        const nlohmann::json& own = page.at(code);
        WebLanguage l;
        l.code = code;
        l.tag = own.at("lang").get<std::string>();
        l.dir = own.at("dir").get<std::string>();
        l.region = own.at("region").get<std::string>();
        for (const char* key : kPageTexts) l.text[key] = own.at(key).get<std::string>();
        // These wordings come from the game's own language file, stored under the page's key, so
        // Text need not know which file a text came from.
        for (const auto& [key, gameKey] : kGameTexts) l.text[key] = game.at(gameKey).get<std::string>();
        languages_.push_back(std::move(l));
    }
}

const WebLanguage& WebBoard::Choose(std::string_view acceptLanguage, std::string_view lang) const {
    // Only the first subtag is compared, in lower case: "pt-BR" finds the language tagged "pt".
    // The stored tags must therefore be lower case and without a region.
    auto find = [this](std::string_view tag) -> const WebLanguage* {
        std::string primary = Primary(tag);
        for (const auto& l : languages_)
            if (l.tag == primary) return &l;
        return nullptr;
    };
    // An explicit choice wins over the header; an unknown one is ignored, and the header decides
    // as if none had been given.
    if (const WebLanguage* l = lang.empty() ? nullptr : find(lang)) return *l;
    for (const auto& tag : AcceptedTags(acceptLanguage))
        if (const WebLanguage* l = find(tag)) return *l;
    return languages_.front();
}

std::string WebBoard::ViewerCountry(std::string_view acceptLanguage, const WebLanguage& language) {
    // language[-script][-region]: the region is the first two-letter subtag after the first.
    auto region = [](std::string_view tag) -> std::string {
        // For "zh-Hant-TW" the first round cuts to "Hant-TW" and rejects "Hant" as too long; the
        // second finds "TW". A plain "ja" has no separator and gives "".
        size_t dash = tag.find_first_of("-_");
        while (dash != std::string_view::npos) {
            tag = tag.substr(dash + 1);
            dash = tag.find_first_of("-_");
            std::string_view sub = tag.substr(0, dash);
            if (IsCountry(sub)) return {Upper(sub[0]), Upper(sub[1])};
        }
        return "";
    };
    // The page's language first, then the viewer's first choice: a browser set to Japanese sends
    // "ja,en-US;q=0.9", and its reader is more likely in Japan than in the US.
    std::vector<std::string> tags = AcceptedTags(acceptLanguage);
    // First a region attached to the page's own language: for a page in "pt", "en-US,pt-BR;q=0.8"
    // gives BR although en-US ranks higher.
    for (const auto& tag : tags)
        if (Primary(tag) == language.tag && !region(tag).empty()) return region(tag);
    if (!tags.empty() && !region(tags.front()).empty()) return region(tags.front());
    // The language's usual region comes before the regions of lower-ranked tags, which count only
    // when it has none.
    if (!language.region.empty()) return language.region;
    for (const auto& tag : tags)
        if (!region(tag).empty()) return region(tag);
    return "";
}

// Both kinds of quotes are replaced, so the result fits in element text and in quoted attributes.
// Multi-byte UTF-8 passes unchanged, as no byte of it equals one of these ASCII characters. Use it
// once per text: a second pass would turn &lt; into &amp;lt; and show the entity itself.
std::string WebBoard::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Accepts only the two web schemes, in lower case, so a "Null" avatar or a data: address gives
// nullopt and the caller uses its substitute. The address comes back unescaped: Json needs it raw,
// and Page escapes it.
std::optional<std::string> WebBoard::ImageAddress(std::string_view address) {
    if (address.rfind("https://", 0) != 0 && address.rfind("http://", 0) != 0) return std::nullopt;
    for (char c : address)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return std::nullopt;
    return std::string(address);
}

const WebFile* WebBoard::File(std::string_view path) {
    for (const WebFile& f : BuiltInWebFiles())
        if (f.path == path) return &f;
    return nullptr;
}

std::optional<std::string> WebBoard::FlagImage(std::string_view country) {
    // Only two capital letters get through to the path below, so the country cannot add a slash or
    // a dot to it. Lower case is refused here; FlagPath raises the letters first.
    if (!IsCountry(country) ||
        !std::all_of(country.begin(), country.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        return std::nullopt;
    // A built-in picture takes precedence over a drawn one.
    if (const WebFile* f = File("/flags/" + std::string(country) + ".svg")) return std::string(f->body);
    return DrawnFlag(country);
}

std::string WebBoard::FlagPath(std::string_view country) {
    if (!IsCountry(country)) return "";
    std::string code{Upper(country[0]), Upper(country[1])};
    // Asks FlagImage for the picture itself, so a path is given out only if there is one behind
    // it. "de" becomes /flags/DE.svg; an empty result tells the caller to do without an image.
    return FlagImage(code) ? "/flags/" + code + ".svg" : "";
}

std::string WebBoard::Page(const WebPageView& v, const std::vector<RankRow>& rows) const {
    // The view must carry a language; the pointer is not checked.
    const WebLanguage& l = *v.language;
    // Texts fetched through t are already escaped and must not be escaped again. The heading below
    // is fetched raw, and escaped where it is written.
    auto t = [&l](const char* key) { return Escape(l.Text(key)); };
    // Only our own tag goes into links, never what the request carried.
    std::string keep = v.languageInLinks ? "?lang=" + l.tag : "";
    std::string heading;
    switch (v.kind) {
        case ListKind::World:
            heading = l.Text("world");
            break;
        case ListKind::Country:
            heading = l.Text("country");
            break;
        case ListKind::Race:
            heading = l.Text("races");
            break;
    }
    std::string valueHeading = v.kind == ListKind::Race ? t("wins") : t("score");

    std::string h;
    // Room for a typical start of the page, to save repeated growth; longer pages still grow as
    // needed.
    h.reserve(8192);
    h += "<!doctype html>\n<html lang=\"" + Escape(l.tag) + "\" dir=\"" + Escape(l.dir) + "\">\n<head>\n";
    h += "<meta charset=\"utf-8\">\n<meta name=\"viewport\" content=\"width=device-width, "
         "initial-scale=1\">\n";
    h += "<title>" + Escape(heading) + (v.kind == ListKind::Country ? " " + v.country : "") + " · " +
         t("title") + " · Trundlebolt</title>\n";
    h += "<meta name=\"description\" content=\"" + t("description") + "\">\n";
    h += "<meta property=\"og:title\" content=\"Trundlebolt · " + t("title") + "\">\n";
    h += "<meta property=\"og:description\" content=\"" + t("description") + "\">\n";
    h += "<meta name=\"color-scheme\" content=\"dark\">\n";
    h += "<link rel=\"icon\" href=\"/web/icon.svg\" type=\"image/svg+xml\">\n";
    h += "<link rel=\"stylesheet\" href=\"/web/board.css\">\n";
    h += "<script src=\"/web/board.js\" defer></script>\n</head>\n";
    // The script gets its settings from these attributes, since the page has no inline script to
    // carry them.
    h += "<body data-list=\"" + std::string(ListName(v.kind)) + "\" data-country=\"" + Escape(v.country) +
         "\" data-poll-ms=\"" + std::to_string(v.pollMs) + "\" data-no-name=\"" + t("noName") +
         "\" data-keep=\"" + Escape(keep) + "\">\n";
    h +=
        "<header class=\"top\"><img class=\"logo\" src=\"/web/icon.svg\" alt=\"\" width=\"40\" height=\"40\">"
        "<div><p class=\"game\">Trundlebolt</p><p class=\"boards\">" +
        t("title") + "</p></div><button class=\"share\" id=\"share\" type=\"button\" data-copied=\"" +
        t("copied") + "\" hidden>" + t("share") + "</button></header>\n";

    h += "<nav class=\"tabs\">";
    // Adds the language suffix to each link, so a chosen language survives a change of list, and
    // marks the open list with aria-current.
    auto tab = [&](ListKind kind, const std::string& href, const char* key) {
        h += "<a href=\"" + Escape(href + keep) + "\"" + (v.kind == kind ? " aria-current=\"page\"" : "") +
             ">" + t(key) + "</a>";
    };
    tab(ListKind::World, "/", "world");
    // On a country page the tab stays with the country shown; elsewhere it leads to the viewer's
    // own. Without a two-letter code the tab is left out.
    std::string countryTab = v.kind == ListKind::Country ? v.country : v.viewerCountry;
    if (IsCountry(countryTab)) tab(ListKind::Country, "/country/" + countryTab, "country");
    tab(ListKind::Race, "/races", "races");
    h += "</nav>\n<main>\n<h1 id=\"heading\">";
    if (v.kind == ListKind::Country) {
        std::string flag = FlagPath(v.country);
        // The image has an empty alt because the country code follows it as text.
        if (!flag.empty())
            h += "<img class=\"flag big\" src=\"" + flag + "\" alt=\"\" width=\"36\" height=\"24\">";
        h += "<span class=\"place\" data-country=\"" + v.country + "\">" + v.country + "</span>";
    } else {
        h += Escape(heading);
    }
    h += "</h1>\n";
    h += "<div class=\"head\" aria-hidden=\"true\"><span>#</span><span>" + t("player") + "</span><span>" +
         valueHeading + "</span></div>\n";
    h += "<ol class=\"board\" id=\"board\">\n";
    int rank = 0;
    for (const RankRow& r : rows) {
        // The rank is raised before the test, so exactly kWebRows rows are written when there are
        // more. Ranks follow position, so players with equal values still get different ones.
        if (++rank > kWebRows) break;
        h += "<li class=\"row\"><span class=\"rank\">" + std::to_string(rank) + "</span>";
        auto avatar = ImageAddress(r.avatar);
        // An unusable avatar falls back to the built-in picture. Escaping matters for addresses
        // with a query, where & must become &amp;. With no-referrer the foreign image host is not
        // told which page showed the picture.
        h += "<img class=\"avatar\" src=\"" + (avatar ? Escape(*avatar) : std::string("/web/avatar.svg")) +
             "\" alt=\"\" width=\"44\" height=\"44\" loading=\"lazy\" referrerpolicy=\"no-referrer\">";
        // An empty name and the text "Null" both mean that there is none; the substitute text gets
        // a class of its own for styling.
        bool named = !r.name.empty() && r.name != "Null";
        h += "<span class=\"who\"><span class=\"name" + std::string(named ? "" : " none") + "\">" +
             (named ? Escape(r.name) : t("noName")) + "</span>";
        // On a country list the flag would be the same in each row and link back to the page
        // itself, so it is left out.
        if (IsCountry(r.country) && v.kind != ListKind::Country) {
            std::string flag = FlagPath(r.country);
            h += "<a class=\"flag" + std::string(flag.empty() ? " code" : "") + "\" href=\"/country/" +
                 r.country + Escape(keep) + "\" title=\"" + r.country + "\" data-country=\"" + r.country +
                 "\">";
            // Without a picture the two letters stand in for the flag, and the link gets the extra
            // class "code".
            h += flag.empty()
                     ? r.country
                     : "<img src=\"" + flag + "\" alt=\"" + r.country + "\" width=\"24\" height=\"16\">";
            h += "</a>";
        }
        h += "</span><span class=\"score\">" + Digits(r.value) + "</span></li>\n";
    }
    // The message is always in the page and only hidden, so it can be shown without a reload.
    // After a failed load it stays hidden even with no rows, as an unreachable list is not an
    // empty one.
    h += "</ol>\n<p class=\"empty\" id=\"empty\"" + std::string(rows.empty() && !v.failed ? "" : " hidden") +
         ">" + t("empty") + "</p>\n</main>\n";
    // Both status texts are sent along, whichever is shown first, so the status can change later
    // without another request for texts.
    h += "<footer><span class=\"status" + std::string(v.failed ? " off" : "") +
         "\" id=\"status\" data-live=\"" + t("live") + "\" data-offline=\"" + t("offline") + "\">" +
         (v.failed ? t("offline") : t("live")) + "</span></footer>\n</body>\n</html>\n";
    return h;
}

// Links to the world list without a language suffix, so the next page picks its language afresh.
std::string WebBoard::NotFound(const WebLanguage& l) const {
    return "<!doctype html>\n<html lang=\"" + Escape(l.tag) + "\" dir=\"" + Escape(l.dir) +
           "\">\n<head>\n<meta charset=\"utf-8\">\n<meta name=\"viewport\" content=\"width=device-width, "
           "initial-scale=1\">\n<title>404 · Trundlebolt</title>\n<link rel=\"stylesheet\" "
           "href=\"/web/board.css\">\n</head>\n<body>\n<main><h1>404</h1><p><a href=\"/\">" +
           Escape(l.Text("world")) + "</a></p></main>\n</body>\n</html>\n";
}

std::string WebBoard::Json(ListKind kind, const std::string& country, const std::vector<RankRow>& rows) {
    nlohmann::json out;
    out["list"] = ListName(kind);
    // Both branches must be json values, because the conditional operator needs one common type; a
    // bare nullptr and a string have none.
    out["country"] = kind == ListKind::Country ? nlohmann::json(country) : nlohmann::json(nullptr);
    nlohmann::json list = nlohmann::json::array();
    int rank = 0;
    for (const RankRow& r : rows) {
        nlohmann::json row;
        // Every row passed in is written, without the kWebRows limit that Page applies.
        row["rank"] = ++rank;
        row["name"] = r.name.empty() || r.name == "Null" ? nlohmann::json(nullptr) : nlohmann::json(r.name);
        auto avatar = ImageAddress(r.avatar);
        row["avatar"] = avatar ? nlohmann::json(*avatar) : nlohmann::json(nullptr);
        // The name of the value field depends on the list: "wins" for races, "score" for the
        // others.
        row[kind == ListKind::Race ? "wins" : "score"] = r.value;
        bool known = IsCountry(r.country);
        row["country"] = known ? nlohmann::json(r.country) : nlohmann::json(nullptr);
        std::string flag = known ? FlagPath(r.country) : "";
        // A valid country without a picture keeps its code but has a null flag, so a reader can
        // still show the letters.
        row["flag"] = flag.empty() ? nlohmann::json(nullptr) : nlohmann::json(flag);
        list.push_back(std::move(row));
    }
    out["rows"] = std::move(list);
    // Stored names are checked UTF-8; replacing keeps one bad row from failing the whole list.
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace tb::scores
