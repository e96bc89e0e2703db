#pragma once
// The leaderboards as a web page and as JSON, for browsers and for other tools. Everything a
// player sent (name, avatar address) is escaped for where it lands; the page's files are built
// into the server, so it needs nothing from outside and works from any folder.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/scores/Store.h"
#include "server/scores/TopCache.h"

namespace tb::scores {

// The rows a page or a JSON answer shows.
inline constexpr int kWebRows = 30;

struct WebLanguage {
    std::string code;    // the game's code: "EN", "JP", ...
    std::string tag;     // the browser's language tag: "en", "ja", ...
    std::string dir;     // "ltr" or "rtl"
    std::string region;  // the country a bare tag stands for, or ""
    std::map<std::string, std::string> text;
    const std::string& Text(const std::string& key) const;
};

// A file built into the server.
struct WebFile {
    std::string_view path;  // "/web/board.js"; files the server only reads have no leading "/"
    std::string_view type;  // Content-Type, without its charset (all text files are UTF-8)
    std::string_view body;
};

// What a page shows.
struct WebPageView {
    ListKind kind = ListKind::World;
    std::string country;        // the list's country (Country), two capitals
    std::string viewerCountry;  // where the country tab leads, or "" for no tab
    const WebLanguage* language = nullptr;
    bool languageInLinks = false;  // the page was asked for with ?lang=, and its links keep it
    int pollMs = 3000;
    bool failed = false;  // the database did not answer: no list, and the page says it is offline
};

class WebBoard {
public:
    // Reads the texts built into the server; a missing text is a build fault and throws.
    WebBoard();

    // The language of ?lang= when it names one of ours, else the best of Accept-Language, else
    // English.
    const WebLanguage& Choose(std::string_view acceptLanguage, std::string_view lang) const;
    // Where the viewer likely is: the region of a tag in the page's language ("vi-VN"), else of
    // the first tag, else the language's own country, else of any tag, else "".
    static std::string ViewerCountry(std::string_view acceptLanguage, const WebLanguage& language);

    std::string Page(const WebPageView& view, const std::vector<RankRow>& rows) const;
    std::string NotFound(const WebLanguage& language) const;
    static std::string Json(ListKind kind, const std::string& country, const std::vector<RankRow>& rows);

    // A file to serve at `path`, or nullptr.
    static const WebFile* File(std::string_view path);
    // The flag image of a country ("/flags/VN.svg"), or "" when the server has none.
    static std::string FlagPath(std::string_view country);
    // The SVG of a flag: the game's, or one drawn from the table of plain flags.
    static std::optional<std::string> FlagImage(std::string_view country);
    static std::optional<std::string> DrawnFlag(std::string_view country);

    // Text for HTML content and for double-quoted attribute values.
    static std::string Escape(std::string_view text);
    // The address when it is an http(s) one a browser may load as an image, else nullopt.
    static std::optional<std::string> ImageAddress(std::string_view address);

    const std::vector<WebLanguage>& Languages() const { return languages_; }

private:
    std::vector<WebLanguage> languages_;
};

}  // namespace tb::scores
