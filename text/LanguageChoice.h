#pragma once
// The choice of the interface language at start-up, inside the saved-data load: the device's
// language decides until it first matches one of the eleven; from then on the saved choice does.
//
// The program fills the model's hooks with these when it wires the game (InstallHooks, called by
// WireGame), so Modules::LoadDataSave needs no knowledge of the tables.

#include <string>
#include <string_view>

namespace tb {

class LanguageChoice {
public:
    LanguageChoice() = delete;

    struct Result {
        int indexLanguage = 0;
        int autoCheckLang = 1;
        bool fromDevice = false;  // the device language was taken: both saved values are written
    };

    // The rule itself, on the saved texts of "SaveCheckLanguage" and "SaveSetLanguage" ("" when
    // nothing valid is saved), the device language ("Japanese") and the index before the choice.
    // Reads the language tables (loaded first).
    static Result Choose(std::string_view savedCheckLanguage, std::string_view deviceLanguage,
                         std::string_view savedSetLanguage, int indexLanguage);

    // Step 7 of the saved-data load: reads the saved values and the device language, applies the
    // result to Modules and writes "SaveCheckLanguage" and the settings when the device decided.
    static void ChooseAtStart();

    // Fills Modules' language hooks: the start-up choice, the code saved for an index, a text by
    // key, and the flags and fonts the resources object hands over.
    static void InstallHooks();
};

}  // namespace tb
