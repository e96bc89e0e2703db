/*
 * Fills the static text tables of AllLanguages from JSON, with one slot per language index in each
 * table. EnsureLoaded locates the folder through the current engine and hands it to Load, which
 * reads languages.json for the order and codes and then one file per language. Index 0 is English
 * and has to be read first, because its texts fill the gaps of the others. Placeholders are
 * replaced at the very end, once all gaps are filled. Load, Find and FindCards share the
 * name-to-table lists built from the key macros.
 */
#include "text/AllLanguages.h"

#include <utility>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "state/Modules.h"

namespace tb {
namespace {

struct NamedList {
    const char* name;
    TextList* list;
};
struct NamedCards {
    const char* name;
    std::vector<TextList>* cards;
};

#define TB_NAMED_TEXT_LIST(key) NamedList{#key, &AllLanguages::key},
#define TB_NAMED_CARD_LIST(key) NamedCards{#key, &AllLanguages::key},
// Built on first use from the key macro, which yields both the name and the member's address, so a
// key added there is loaded and found without further code. The list holds addresses, so it may be
// built before any text is loaded.
const std::vector<NamedList>& TextLists() {
    static const std::vector<NamedList> lists{TB_TEXT_KEYS(TB_NAMED_TEXT_LIST)};
    return lists;
}
const std::vector<NamedCards>& CardLists() {
    static const std::vector<NamedCards> lists{TB_TEXT_CARDS(TB_NAMED_CARD_LIST)};
    return lists;
}
#undef TB_NAMED_TEXT_LIST
#undef TB_NAMED_CARD_LIST

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// expanded again and the loop ends. `from` must not be empty, since an empty pattern matches
// everywhere.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Collects what one language file lacks, so that a broken file gives one log line, not hundreds.
class Problems {
public:
    explicit Problems(std::string file) : file_(std::move(file)) {}
    void Add(const std::string& what) {
        // Counts each problem but names just the first five: eight problems give five names, an
        // ellipsis and the number 8.
        if (count_++ < 5) list_ += (list_.empty() ? "" : ", ") + what;
    }
    bool any() const { return count_ > 0; }
    void Report() const {
        if (!count_) return;
        Log::Error(file_ + ": " + std::to_string(count_) + " texts missing or not text (" + list_ +
                   (count_ > 5 ? ", …" : "") + "); English stands in");
    }

private:
    std::string file_;
    std::string list_;
    int count_ = 0;
};

bool IsString(const Json* value) { return value && value->is_string(); }

// Returns null for a missing member and also when `object` is no object, so malformed files need
// no separate check. The pointer refers into `object`, which must outlive it.
const Json* Member(const Json& object, const char* name) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

}  // namespace

bool AllLanguages::Load(const std::string& textsFolder, int coinBonusInvite) {
    bool clean = true;

    // The language order, names and codes.
    const std::string indexPath = textsFolder + "/languages.json";
    const std::optional<Json> index = ReadJsonFile(indexPath);
    const Json* languages = index ? Member(*index, "languages") : nullptr;
    if (!languages || !languages->is_array() || languages->size() != kLanguageCount) {
        // An unreadable index has already been logged by its reader. A list of the wrong length is
        // still used: missing entries count as languages without a code, and surplus ones are
        // ignored.
        if (index)
            Log::Error(indexPath + ": \"languages\" must list " + std::to_string(kLanguageCount) +
                       " languages");
        clean = false;
    }
    const Json* name = index ? Member(*index, "gameName") : nullptr;
    gameName = IsString(name) ? name->get<std::string>() : "";
    for (int i = 0; i < kLanguageCount; ++i) {
        const Json* entry = languages && languages->is_array() && i < static_cast<int>(languages->size())
                                ? &(*languages)[static_cast<size_t>(i)]
                                : nullptr;
        const Json* code = entry ? Member(*entry, "code") : nullptr;
        const Json* shown = entry ? Member(*entry, "name") : nullptr;
        const Json* supported = entry ? Member(*entry, "supported") : nullptr;
        listLangShort[i] = IsString(code) ? code->get<std::string>() : "";
        listLanguage[i] = IsString(shown) ? shown->get<std::string>() : listLangShort[i];
        // A language with a code counts as supported unless its entry says false outright; a
        // missing or non-boolean value does not switch it off.
        listSupport[i] =
            !listLangShort[i].empty() && (!supported || !supported->is_boolean() || supported->get<bool>());
        if (entry && (!IsString(code) || !IsString(shown))) {
            Log::Error(indexPath + ": language " + std::to_string(i) + " needs a \"code\" and a \"name\"");
            clean = false;
        }
    }

    // One column a language; English first, since it stands in for whatever the others lack.
    for (int i = 0; i < kLanguageCount; ++i) {
        const std::string path = textsFolder + "/" + listLangShort[i] + ".json";
        std::optional<Json> column;
        if (!listLangShort[i].empty()) column = ReadJsonFile(path);
        // A file that is not an object of texts is logged once (by its reader when unreadable);
        // English stands in for all of it.
        const bool logged = !column || !column->is_object();
        if (logged) {
            if (column) Log::Error(path + ": expected an object of texts; English stands in");
            column = Json::object();
            clean = false;
        }
        Problems problems(path);
        for (const NamedList& text : TextLists()) {
            const Json* value = Member(*column, text.name);
            if (IsString(value)) {
                (*text.list)[i] = value->get<std::string>();
            } else {
                (*text.list)[i] = i == 0 ? text.name : (*text.list)[0];
                problems.Add(text.name);
            }
        }
        for (const NamedCards& list : CardLists()) {
            const Json* value = Member(*column, list.name);
            // English fixes the number of cards. If it has five and another language three, cards
            // 3 and 4 are taken from English; if the other has seven, the last two are dropped.
            // Assigning also clears what an earlier Load left behind.
            if (i == 0) list.cards->assign(value && value->is_array() ? value->size() : 0, TextList{});
            const size_t count = list.cards->size();
            for (size_t c = 0; c < count; ++c) {
                const Json* card = value && value->is_array() && c < value->size() ? &(*value)[c] : nullptr;
                if (IsString(card)) {
                    (*list.cards)[c][i] = card->get<std::string>();
                } else {
                    (*list.cards)[c][i] = i == 0 ? std::string(list.name) : (*list.cards)[c][0];
                    problems.Add(std::string(list.name) + "[" + std::to_string(c) + "]");
                }
            }
            if (!value || !value->is_array()) {
                problems.Add(list.name);
            } else if (value->size() != count) {
                problems.Add(std::string(list.name) + " (" + std::to_string(value->size()) +
                             " cards, English has " + std::to_string(count) + ")");
            }
        }
        for (const auto& [key, value] : column->items()) {
            // An unknown key is just a warning and does not make the result unclean, since no text
            // is lacking because of it.
            if (!Find(key) && !FindCards(key)) Log::Warning(path + ": unknown text key \"" + key + "\"");
        }
        if (!logged) problems.Report();
        if (problems.any()) clean = false;
    }

    // The composed texts: the game's name, and the invite bonus as it is now.
    const std::string bonus = std::to_string(coinBonusInvite);
    // Runs after all languages are read, so texts borrowed from English are completed too. The
    // bonus is written into the texts, so a later change of it shows only after another Load.
    auto compose = [&](std::string& text) {
        ReplaceAll(text, "{gameName}", gameName);
        ReplaceAll(text, "{coinBonusInvite}", bonus);
    };
    for (const NamedList& text : TextLists())
        for (std::string& entry : *text.list) compose(entry);
    for (const NamedCards& list : CardLists())
        for (TextList& card : *list.cards)
            for (std::string& entry : card) compose(entry);

    // Set even when something was missing, so that EnsureLoaded does not read the files and log
    // the same errors again. The return value tells whether all was in order.
    loaded_ = true;
    return clean;
}

void AllLanguages::EnsureLoaded() {
    if (loaded_) return;
    // Returns without setting loaded_, so a later call tries again once an engine exists.
    if (!Engine::HasCurrent()) {
        Log::Error("texts: no engine to read assets/texts from; every text is empty");
        return;
    }
    const std::string index = Engine::Current().FindAsset("texts/languages.json");
    if (index.empty()) Log::Error("texts: texts/languages.json is missing from the assets");
    // Cuts the 15 characters of "/languages.json" off the path that was found. Without an index
    // Load still runs on the default folder, and the key names end up as the texts.
    const std::string folder = index.empty()
                                   ? Engine::Current().assetsRoot() + "/texts"
                                   : index.substr(0, index.size() - std::string("/languages.json").size());
    Load(folder, Modules::coinBonusInvite);
}

// Compares names exactly and returns null for an unknown key. It does not load anything, so the
// table may still be empty if EnsureLoaded or Load has not run.
const TextList* AllLanguages::Find(std::string_view key) {
    for (const NamedList& text : TextLists())
        if (key == text.name) return text.list;
    return nullptr;
}

const std::vector<TextList>* AllLanguages::FindCards(std::string_view key) {
    for (const NamedCards& list : CardLists())
        if (key == list.name) return list.cards;
    return nullptr;
}

// Matches exactly, case included, and finds languages marked as unsupported too. An empty code
// gives -1, since it would otherwise match a language whose code is missing.
int AllLanguages::IndexOfCode(std::string_view code) {
    for (int i = 0; i < kLanguageCount; ++i)
        if (!code.empty() && listLangShort[i] == code) return i;
    return -1;
}

// An index out of range, such as the -1 from IndexOfCode, gives an empty text. It is static so
// that the returned reference stays valid.
const std::string& AllLanguages::FontA(int indexLanguage) {
    static const std::string none;
    return indexLanguage >= 0 && indexLanguage < static_cast<int>(listFontLangA.size())
               ? listFontLangA[indexLanguage]
               : none;
}

const std::string& AllLanguages::FontB(int indexLanguage) {
    static const std::string none;
    return indexLanguage >= 0 && indexLanguage < static_cast<int>(listFontLangB.size())
               ? listFontLangB[indexLanguage]
               : none;
}

}  // namespace tb
