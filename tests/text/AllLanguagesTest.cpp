// The text tables: complete in eleven languages, English exactly as written, and translations
// that keep what the screens rely on (colour tags, numbers, placeholders, line breaks).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "state/Modules.h"
#include "tests/prefs/TempDir.h"
#include "text/AllLanguages.h"

namespace tb::testing {
namespace {

// Checks the shipped text tables in three ways: as loaded, against a written English reference,
// and after deliberate damage. The tables are static members of AllLanguages, so every test here
// reads and changes the same lists. AllEntries flattens them into one map by name, and the helpers
// after it pull tags and numbers out of a text for comparison. The fixture loads the tables once
// for its suite. The two tests outside it load other bonuses or broken files, and therefore finish
// by loading these texts with a bonus of 300 again.
const std::string kTexts = std::string(TB_ASSETS_DIR) + "/texts";

// Every list of the tables by name, cards as "list.position".
std::map<std::string, const TextList*> AllEntries() {
    // The values point into AllLanguages' own lists and are not copies. Build a new map after a
    // Load rather than keeping an old one.
    std::map<std::string, const TextList*> out;
// The preprocessor turns the macro argument into the map key, so menuPlay is stored under
// "menuPlay" and the three shopPackage cards under "shopPackage.0" to "shopPackage.2". A key added
// to the macro lists joins the checks by itself.
#define TB_ENTRY(key) out[#key] = &AllLanguages::key;
    TB_TEXT_KEYS(TB_ENTRY)
#undef TB_ENTRY
#define TB_CARDS(key)                                     \
    for (size_t i = 0; i < AllLanguages::key.size(); ++i) \
        out[std::string(#key) + "." + std::to_string(i)] = &AllLanguages::key[i];
    TB_TEXT_CARDS(TB_CARDS)
#undef TB_CARDS
    return out;
}

// Reads a backslash and an n as a line break, and a backslash before another character as that
// character. A lone backslash at the end has nothing to escape and is kept.
std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            out += s[i + 1] == 'n' ? '\n' : s[i + 1];
            // Skips the escaped character too. Otherwise an escaped backslash followed by n would
            // end in a line break instead of a backslash and the letter n.
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// tests/text/EnglishTexts.txt: key, tab, text.
std::vector<std::pair<std::string, std::string>> EnglishReference() {
    // Not __FILE__: the compiler cache may make that path relative to the build folder.
    std::ifstream in(std::string(TB_SOURCE_DIR) + "/tests/text/EnglishTexts.txt");
    // A vector keeps a key written twice as two pairs, so the repeat counts when the sizes are
    // compared; a map would fold them into one.
    std::vector<std::pair<std::string, std::string>> out;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        // Only the first tab separates, so later tabs belong to the text.
        out.emplace_back(line.substr(0, tab), Unescape(line.substr(tab + 1)));
    }
    return out;
}

// Gives the matches from left to right without overlap, as copies that outlive both the text and
// the pattern. With the number pattern, "10 of 25" gives "10" and "25".
std::vector<std::string> All(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> out;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        out.push_back(it->str());
    return out;
}

// The colour tags must nest and close, or the label shows them as text.
bool TagsBalance(const std::string& text) {
    int depth = 0;
    for (const std::string& tag : All(text, std::regex("</?color[^>]*>"))) {
        // tag[1] is the character after the opening bracket, so a slash there marks a closing tag.
        depth += tag[1] == '/' ? -1 : 1;
        // The final sum alone is not enough: a closing tag followed by an opening one also ends at
        // 0, but passes through -1 here.
        if (depth < 0) return false;
    }
    return depth == 0;
}

// Loading happens once because these tests only read the tables. The outcome is kept in static
// members, where the first test can still check it.
class AllLanguagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Log::SetQuiet(true);
        // The counter is not reset, so only the difference across the load belongs to these texts.
        // Quiet logging still counts errors.
        errorsBefore = Log::ErrorCount();
        loadedClean = AllLanguages::Load(kTexts, 300);
        errorsDuringLoad = Log::ErrorCount() - errorsBefore;
        Log::SetQuiet(false);
    }
    static inline bool loadedClean = false;
    static inline int errorsBefore = 0;
    static inline int errorsDuringLoad = 0;
};

TEST_F(AllLanguagesTest, EveryKeyAndCardHasElevenRealEntries) {
    EXPECT_TRUE(loadedClean);
    EXPECT_EQ(errorsDuringLoad, 0);
    // The expected size adds up to 165 and must be raised together with a new key or card.
    const auto entries = AllEntries();
    // The written keys, the online race's rooms label, and the cards.
    EXPECT_EQ(entries.size(), 134u + 1u + 7u + 10u + 3u + 5u + 5u);
    for (const auto& [key, list] : entries) {
        for (int i = 0; i < kLanguageCount; ++i) {
            const std::string& text = (*list)[i];
            EXPECT_FALSE(text.empty()) << key << " [" << i << "]";
            EXPECT_EQ(text.find('{'), std::string::npos)
                << key << " [" << i << "] keeps a placeholder: " << text;
        }
    }
}

TEST_F(AllLanguagesTest, EnglishIsExactlyTheWrittenText) {
    const auto reference = EnglishReference();
    const auto entries = AllEntries();
    // Equal sizes, together with finding each reference key below, also reveal a table entry that
    // the reference lacks.
    ASSERT_EQ(reference.size(), entries.size());
    for (const auto& [key, english] : reference) {
        auto it = entries.find(key);
        ASSERT_NE(it, entries.end()) << key;
        EXPECT_EQ((*it->second)[0], english) << key;
    }
}

// The order matters because a position here is the language index used in every text list: JP is 7
// and VN is 10.
TEST_F(AllLanguagesTest, LanguagesComeInTheirOrderWithTheirCodesAndNames) {
    const TextList codes{"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"};
    const TextList names{"English", "Русский", "Français", "Deutsche", "Español",   "Português",
                         "عربى",    "日本語",  "한국어",   "中文",     "Tiếng Việt"};
    EXPECT_EQ(AllLanguages::listLangShort, codes);
    EXPECT_EQ(AllLanguages::listLanguage, names);
    for (bool supported : AllLanguages::listSupport) EXPECT_TRUE(supported);
    EXPECT_EQ(AllLanguages::gameName, "Trundlebolt - Multiplayer Runner");
}

TEST_F(AllLanguagesTest, TranslationsKeepTagsNumbersPlaceholdersAndLines) {
    // The number pattern takes runs of digits, so "1,000" and "1.000" both give "1" and "000", and
    // a different separator does not fail.
    const std::regex tag("</?color[^>]*>"), number("[0-9]+");
    for (const auto& [key, list] : AllEntries()) {
        const std::string& english = (*list)[0];
        const auto englishTags = All(english, tag);
        const auto englishNumbers = All(english, number);
        for (int i = 1; i < kLanguageCount; ++i) {
            const std::string& text = (*list)[i];
            SCOPED_TRACE(key + " [" + AllLanguages::listLangShort[i] + "] " + text);
            EXPECT_TRUE(TagsBalance(text));
            // Compares the whole sequence, so changed colours or tags in another order fail as
            // well.
            EXPECT_EQ(All(text, tag), englishTags);
            // Every number of the English text is there (a translation may add one: "2倍").
            auto numbers = All(text, number);
            for (const std::string& n : englishNumbers) {
                auto found = std::find(numbers.begin(), numbers.end(), n);
                EXPECT_NE(found, numbers.end()) << "number " << n;
                // Each match is used up. If the English text has a 3 twice, one 3 in the
                // translation satisfies only the first search.
                if (found != numbers.end()) numbers.erase(found);
            }
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'),
                      std::count(english.begin(), english.end(), '\n'));
            // "WIN ? TIMES" gets its number by replacing the ASCII question mark.
            if (english.find(" ? ") != std::string::npos) {
                // A full-width question mark does not count, since its UTF-8 bytes do not include
                // the ASCII one.
                EXPECT_NE(text.find('?'), std::string::npos);
            }
        }
    }
}

TEST_F(AllLanguagesTest, ComposedEntriesCarryTheNameAndTheInviteBonus) {
    for (int i = 0; i < kLanguageCount; ++i) {
        EXPECT_EQ(AllLanguages::notifiTitle[i], AllLanguages::gameName);
        EXPECT_NE(AllLanguages::menuNoteInvite[i].find("300"), std::string::npos) << i;
    }
    // The first ten languages share one text here; only Vietnamese, index 10, has its own.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(AllLanguages::menuInforDetail[i], AllLanguages::menuInforDetail[0]);
        EXPECT_EQ(AllLanguages::menuInforEnd[i], AllLanguages::menuInforEnd[0]);
    }
    EXPECT_EQ(AllLanguages::menuInforDetail[10],
              "Trundlebolt - Multiplayer Runner rat vui. hap dan, mot the loai tro choi chay vo han.");
    EXPECT_EQ(AllLanguages::menuInforEnd[10],
              "diem, trong tro choi Trundlebolt - Multiplayer Runner, con ban thi sao?");
    EXPECT_EQ(AllLanguages::heroInfoHero[2], AllLanguages::heroInfoHero[3]);
}

TEST(AllLanguagesEnsureLoaded, TheInviteBonusIsTakenOnceAtFirstUse) {
    Log::SetQuiet(true);
    Engine engine(TB_ASSETS_DIR);
    const int saved = Modules::coinBonusInvite;
    AllLanguages::Load(kTexts, 450);  // the first use
    // The tables are already loaded, so EnsureLoaded must leave the 450 in the texts and not take
    // up this 999.
    Modules::coinBonusInvite = 999;
    AllLanguages::EnsureLoaded();
    Modules::coinBonusInvite = saved;
    EXPECT_EQ(
        AllLanguages::menuNoteInvite[0],
        "Send out invitations to your friends <color=green>(450 coins/ friend)</color>. The more friends you "
        "invite, the more coins you will get.");
    EXPECT_NE(AllLanguages::menuNoteInvite[7].find("450"), std::string::npos);
    AllLanguages::Load(kTexts, 300);
    Log::SetQuiet(false);
}

// A broken installation: every fault is logged, and every list still has eleven entries.
TEST(AllLanguagesFaults, MissingOrMalformedTextsFallBackToEnglish) {
    Log::SetQuiet(true);
    TempDir dir;
    // Starts from a full copy, so that only the files changed below are at fault.
    for (const auto& file : std::filesystem::directory_iterator(kTexts))
        std::filesystem::copy_file(file.path(), dir / file.path().filename().string());
    auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; };
    write("RU.json", "{ \"menuPlay\": \"ИГРАТЬ\", ");                                          // cut off
    write("FR.json", "{\"menuPlay\": 7, \"shopPackage\": [\"PETIT\"], \"menuPlai\": \"x\"}");  // wrong kinds
    std::filesystem::remove(dir / "JP.json");

    const int errors = Log::ErrorCount();
    EXPECT_FALSE(AllLanguages::Load(dir.str(), 300));
    EXPECT_EQ(Log::ErrorCount() - errors, 3);  // one line a broken file, however much it lacks
    EXPECT_EQ(AllLanguages::menuPlay[1], "PLAY");
    EXPECT_EQ(AllLanguages::menuPlay[2], "PLAY");
    EXPECT_EQ(AllLanguages::menuPlay[7], "PLAY");
    EXPECT_EQ(AllLanguages::menuPlay[3], "SPIELEN");
    ASSERT_EQ(AllLanguages::shopPackage.size(), 3u);
    // The French list has a single card: card 0 comes from it, and card 2 falls back to English.
    EXPECT_EQ(AllLanguages::shopPackage[0][2], "PETIT");
    EXPECT_EQ(AllLanguages::shopPackage[2][2], "LAVISH PACKAGE");

    // An array where an object is expected leaves no English to fall back on, so the key itself is
    // shown. German still has its own text.
    write("EN.json", "[]");
    EXPECT_FALSE(AllLanguages::Load(dir.str(), 300));
    EXPECT_EQ(AllLanguages::menuPlay[0], "menuPlay");  // visible, rather than a blank button
    EXPECT_EQ(AllLanguages::menuPlay[3], "SPIELEN");

    // Without the list of languages no code is known, and index 5 shows the key although its own
    // file was not touched.
    std::filesystem::remove(dir / "languages.json");
    EXPECT_FALSE(AllLanguages::Load(dir.str(), 300));
    EXPECT_EQ(AllLanguages::IndexOfCode("EN"), -1);
    EXPECT_EQ(AllLanguages::menuPlay[5], "menuPlay");

    AllLanguages::Load(kTexts, 300);
    Log::SetQuiet(false);
}

}  // namespace
}  // namespace tb::testing
