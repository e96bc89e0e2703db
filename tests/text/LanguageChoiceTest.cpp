// The language at start-up: the device language until it first matches, then the saved choice.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "platform/device/SystemLanguage.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/Modules.h"
#include "state/ModulesFields.h"
#include "state/SaveLoadData.h"
#include "tests/prefs/TempDir.h"
#include "text/AllLanguages.h"
#include "text/LanguageChoice.h"

namespace tb::testing {
namespace {

// Sets locale variables for one test and puts the old values back.
class LocaleScope {
public:
    // A null value removes the variable. The old value is recorded only on the first call for a
    // name, so setting it twice still restores what was there before the test.
    void Set(const char* name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // An empty optional means the variable was not set, which differs from set but empty.
            // The text is copied because a later setenv may invalidate the pointer from getenv.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~LocaleScope() {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(SystemLanguage, LocalesMapToLanguageNames) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // The spellings vary on purpose: underscore or hyphen, upper or lower case, with or without an
    // encoding or a modifier. For Chinese, the region or the script picks the variant, and a bare
    // "zh" stays plain Chinese.
    for (const Case& c :
         {Case{"ja_JP.UTF-8", "Japanese"}, Case{"en_GB.UTF-8", "English"}, Case{"pt_BR", "Portuguese"},
          Case{"zh_CN.UTF-8", "Chinese (simplified)"}, Case{"zh_TW.UTF-8", "Chinese (traditional)"},
          Case{"zh-Hant-HK", "Chinese (traditional)"}, Case{"zh", "Chinese"},
          Case{"sr_RS@latin", "Serbo-Croatian"}, Case{"nb_NO.UTF-8", "Norwegian"}, Case{"iw_IL", "Hebrew"},
          Case{"VI_vn", "Vietnamese"}, Case{"C.UTF-8", "unknown"}, Case{"POSIX", "unknown"},
          Case{"", "unknown"}, Case{"tlh_QO", "unknown"}}) {
        EXPECT_EQ(SystemLanguage::FromLocale(c.locale), c.language) << c.locale;
    }
}

TEST(SystemLanguage, TheMessagesLocaleDecidesAsInTheCLibrary) {
    struct Case {
        const char* language;  // LANGUAGE
        const char* all;       // LC_ALL
        const char* messages;  // LC_MESSAGES
        const char* lang;      // LANG
        const char* expected;
    };
    // The first three rows each add a stronger variable: LC_MESSAGES beats LANG, and LC_ALL beats
    // both. The first name in LANGUAGE beats the locale, except when the locale is "C".
    for (const Case& c : {Case{nullptr, nullptr, nullptr, "fr_FR.UTF-8", "French"},
                          Case{nullptr, nullptr, "ko_KR.UTF-8", "fr_FR.UTF-8", "Korean"},
                          Case{nullptr, "ru_RU.UTF-8", "ko_KR.UTF-8", "fr_FR.UTF-8", "Russian"},
                          Case{"ar:en", nullptr, nullptr, "de_DE.UTF-8", "Arabic"},
                          Case{"ar:en", nullptr, nullptr, "C", "unknown"},
                          Case{nullptr, nullptr, nullptr, nullptr, "unknown"}}) {
        // A new scope for each row puts the environment back before the next row sets its own.
        LocaleScope scope;
        scope.Set("LANGUAGE", c.language);
        scope.Set("LC_ALL", c.all);
        scope.Set("LC_MESSAGES", c.messages);
        scope.Set("LANG", c.lang);
        EXPECT_EQ(SystemLanguage::Current(), c.expected) << c.expected;
    }
}

class LanguageChoiceTest : public ::testing::Test {
protected:
    LanguageChoiceTest() : engine(TB_ASSETS_DIR) {
        Log::SetQuiet(true);
        // LC_ALL is left to Launch. LANGUAGE has to go because it would override the locale that
        // Launch sets.
        for (const char* name : {"LANGUAGE", "LC_MESSAGES", "LANG"}) locale.Set(name, nullptr);
        ModulesFields::RestoreDefaults();
        // Hooks left by earlier tests are dropped first, so that LoadDataSave runs with just the
        // ones installed next.
        Modules::hooks() = {};
        LanguageChoice::InstallHooks();
        SaveLoadData::khoaBiMat = "Zq7Tb2";
        // A fixed identifier file in the temporary folder keeps the test independent of the
        // machine it runs on.
        std::ofstream(dir / "machine-id") << "0123456789abcdef0123456789abcdef\n";
        store = PreferenceStore::Open({dir.str(), dir / "machine-id"});
    }
    ~LanguageChoiceTest() override {
        store.reset();
        ModulesFields::RestoreDefaults();
        Log::SetQuiet(false);
    }

    // One start of the game on a device whose language comes from this locale.
    void Launch(const char* deviceLocale) {
        locale.Set("LC_ALL", deviceLocale);
        // Only the values in memory go back to their defaults. The store keeps its contents, so a
        // second Launch behaves like a restart with saved data.
        ModulesFields::RestoreDefaults();
        Modules::LoadDataSave();
    }
    std::string Saved(const char* key) const {
        const std::string value = SaveLoadData::LoadData(key, true);
        return value.empty() ? "<none>" : value;
    }

    // Members are destroyed from the bottom up, so the folder outlives the store, and the
    // environment is restored last.
    LocaleScope locale;
    TempDir dir;
    Engine engine;
    std::unique_ptr<PreferenceStore> store;
};

TEST_F(LanguageChoiceTest, AJapaneseDeviceChoosesJapaneseOnceAndForAll) {
    Launch("ja_JP.UTF-8");
    EXPECT_EQ(Modules::indexLanguage, 7);
    EXPECT_EQ(Modules::autoCheckLang, 0);
    EXPECT_EQ(Saved("SaveCheckLanguage"), "0");
    EXPECT_EQ(Saved("SaveSetLanguage"), "JP");
    EXPECT_EQ(Modules::fbName, AllLanguages::topNoName[7]);

    // French alone would give index 2. The saved "0" stops the device language from being asked
    // again, so Japanese stays.
    Launch("fr_FR.UTF-8");
    EXPECT_EQ(Modules::indexLanguage, 7);
}

TEST_F(LanguageChoiceTest, AnUnmatchedDeviceLanguageFallsBackAndIsTriedAgain) {
    // English devices map to "US", which is not among the eleven codes: the saved "EN" decides.
    Launch("en_US.UTF-8");
    EXPECT_EQ(Modules::indexLanguage, 0);
    EXPECT_EQ(Modules::autoCheckLang, 1);
    // Nothing is written without a match, which is why the next start tries the device language
    // again.
    EXPECT_EQ(Saved("SaveCheckLanguage"), "<none>");

    SaveLoadData::SaveData("SaveSetLanguage", "FR", true);  // chosen in the picker meanwhile
    // This locale maps to "unknown", so the saved FR decides and gives index 2, while the check
    // stays on.
    Launch("tlh_QO");
    EXPECT_EQ(Modules::indexLanguage, 2);
    EXPECT_EQ(Modules::autoCheckLang, 1);

    // The check is still on and Korean matches, so the device language replaces the saved FR with
    // KR.
    Launch("ko_KR.UTF-8");
    EXPECT_EQ(Modules::indexLanguage, 8);
    EXPECT_EQ(Saved("SaveSetLanguage"), "KR");
}

TEST(LanguageChoiceRule, SavedValuesAndDeviceLanguages) {
    Log::SetQuiet(true);
    Engine engine(TB_ASSETS_DIR);
    struct Case {
        const char* check;
        const char* device;
        const char* saved;
        int index;
        int autoCheck;
        bool fromDevice;
    };
    // An empty check value acts like "1": the device language is tried first and wins over a saved
    // code, as Portuguese does over RU. With "0" the device is ignored, so a Japanese device with
    // DE saved gives 3.
    for (const Case& c : {
             Case{"", "Japanese", "", 7, 0, true},
             Case{"1", "Chinese (traditional)", "", 9, 0, true},
             Case{"1", "Portuguese", "RU", 5, 0, true},
             Case{"1", "Catalan", "", 4, 0, true},  // Catalan shares Spain's code
             Case{"1", "English", "", 0, 1, false},
             Case{"1", "unknown", "VN", 10, 1, false},
             Case{"0", "Japanese", "DE", 3, 0, false},
             Case{"0", "Japanese", "XX", 0, 0, false},  // a code the table lacks is English
             Case{"0", "Japanese", "", 0, 0, false},
         }) {
        const auto r = LanguageChoice::Choose(c.check, c.device, c.saved, 0);
        EXPECT_EQ(r.indexLanguage, c.index) << c.check << " " << c.device << " " << c.saved;
        EXPECT_EQ(r.autoCheckLang, c.autoCheck) << c.device;
        EXPECT_EQ(r.fromDevice, c.fromDevice) << c.device;
    }
    Log::SetQuiet(false);
}

}  // namespace
}  // namespace tb::testing
