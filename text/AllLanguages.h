#pragma once
// Every text the player sees, in eleven languages: for each text key one list with one entry per
// language, in the order of texts/languages.json (English first). A screen shows
// `AllLanguages::menuPlay[Modules::indexLanguage]` and takes its font from listFontLangA or
// listFontLangB at the same index.
//
// The tables are read from assets/texts once per process, before any screen reads them (the
// start-up language choice calls EnsureLoaded), and never written afterwards. The flag icons and
// the two font sets arrive later from the resources object of the loading scene.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Sprite.h"
#include "text/TextKeys.h"

namespace tb {

inline constexpr int kLanguageCount = 11;
using TextList = std::array<std::string, kLanguageCount>;

class AllLanguages {
public:
    AllLanguages() = delete;

    static inline std::string gameName;
    static inline std::vector<Sprite> listIconLang;        // one flag a language, from the resources
    static inline std::vector<std::string> listFontLangA;  // font asset names, from the resources
    static inline std::vector<std::string> listFontLangB;
    static inline std::array<bool, kLanguageCount> listSupport{};
    static inline TextList listLanguage;   // names shown in the picker, each in its own language
    static inline TextList listLangShort;  // "EN", "RU", … "VN"

#define TB_DECLARE_TEXT_LIST(key) static inline TextList key;
    TB_TEXT_KEYS(TB_DECLARE_TEXT_LIST)
#undef TB_DECLARE_TEXT_LIST
#define TB_DECLARE_CARD_LIST(key) static inline std::vector<TextList> key;
    TB_TEXT_CARDS(TB_DECLARE_CARD_LIST)
#undef TB_DECLARE_CARD_LIST

    // Reads the tables from the current engine's assets the first time it is called, composing
    // the invite text with the Modules::coinBonusInvite of that moment; later calls do nothing.
    static void EnsureLoaded();
    static bool loaded() { return loaded_; }

    // Reads <textsFolder>/languages.json and one <code>.json a language. Whatever is missing or
    // malformed is logged and filled from English (from the key's name when English lacks it
    // too), so every list always has its eleven entries. False when anything had to be filled.
    static bool Load(const std::string& textsFolder, int coinBonusInvite);

    // A key's list by its name (scene data, tools); nullptr for an unknown key.
    static const TextList* Find(std::string_view key);
    static const std::vector<TextList>* FindCards(std::string_view key);
    // The index whose listLangShort is `code`, or -1.
    static int IndexOfCode(std::string_view code);
    // Fonts of a language, "" (the renderer's default) while the resources have not provided them.
    static const std::string& FontA(int indexLanguage);
    static const std::string& FontB(int indexLanguage);

private:
    static inline bool loaded_ = false;
};

}  // namespace tb
