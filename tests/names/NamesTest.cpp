// Every name that data and code use to reach a component by string reaches a registered type, or
// one on the pending list; and the pending list holds exactly the types still missing. This test
// binary links only the game's own registrations (no test stand-ins), so the registry it sees is
// the game's.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PendingTypes.h"
#include "tests/names/NameCheck.h"

namespace tb::names {
namespace {

namespace fs = std::filesystem;

// The platform folder is not among these. The pending list lives there, so its own entries cannot
// count as uses of the names it holds.
const char* const kGameFolders[] = {"app",    "flow",         "missions",    "monetization",
                                    "online", "presentation", "progression", "run",
                                    "social", "state",        "text"};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A folder that does not exist gives an empty list rather than an error, which is why the tests
// assert a minimum number of files first.
std::vector<fs::path> FilesUnder(const fs::path& root, const std::vector<std::string>& extensions) {
    std::vector<fs::path> out;
    if (!fs::exists(root)) return out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        for (const auto& ext : extensions) {
            if (e.path().extension() == ext) out.push_back(e.path());
        }
    }
    // Directory iteration has no set order; sorting keeps the order of reported problems the same
    // from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

std::string Relative(const fs::path& path, const fs::path& root) { return fs::relative(path, root).string(); }

// Logging is off just for the read, because the expectation reports a bad file itself, with its
// path. Logging is on afterwards, whatever it was before.
Json ReadJson(const fs::path& path) {
    Log::SetQuiet(true);
    std::optional<Json> j = ReadJsonFile(path.string());
    Log::SetQuiet(false);
    EXPECT_TRUE(j.has_value()) << path;
    return j.value_or(Json());
}

// Puts each problem on its own indented line, ready to follow a failed check's message.
std::string Lines(const std::vector<std::string>& problems) {
    std::string out;
    for (const auto& p : problems) out += "\n  " + p;
    return out;
}

// Googletest builds a new fixture for each test, so the catalogue and the cache of asset files are
// not shared between tests.
class NamesTest : public ::testing::Test {
protected:
    const Catalogue names = Catalogue::FromRegistry();
    Assets assets{TB_ASSETS_DIR};
    const fs::path assetsRoot{TB_ASSETS_DIR};
    const fs::path sourceRoot{TB_SOURCE_DIR};

    // Scenes and templates get the full object check, clips the weaker one. Controllers have no
    // pass of their own: they are read when an Animator in a scene or template names them.
    std::vector<std::string> CheckAllData() {
        std::vector<std::string> problems;
        for (const char* folder : {"scenes", "templates"}) {
            for (const fs::path& f : FilesUnder(assetsRoot / folder, {".json"})) {
                auto p = CheckObjectFile(ReadJson(f), Relative(f, assetsRoot), names, assets);
                problems.insert(problems.end(), p.begin(), p.end());
            }
        }
        for (const fs::path& f : FilesUnder(assetsRoot / "animation" / "clips", {".json"})) {
            auto p = CheckClip(ReadJson(f), Relative(f, assetsRoot), names);
            problems.insert(problems.end(), p.begin(), p.end());
        }
        return problems;
    }

    std::vector<fs::path> Sources() {
        std::vector<fs::path> out;
        for (const char* folder : kGameFolders) {
            auto files = FilesUnder(sourceRoot / folder, {".cpp", ".h"});
            out.insert(out.end(), files.begin(), files.end());
        }
        return out;
    }
};

TEST_F(NamesTest, EveryNameInScenesTemplatesAndClipsReachesARegisteredOrPendingType) {
    // Without these floors a wrong assets path would give no files, no problems and a passing
    // test.
    ASSERT_GT(FilesUnder(assetsRoot / "scenes", {".json"}).size(), 2u);
    ASSERT_GT(FilesUnder(assetsRoot / "templates", {".json"}).size(), 50u);
    const auto problems = CheckAllData();
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}

TEST_F(NamesTest, EveryNameTheGameCodeWritesAsALiteralReachesARegisteredOrPendingType) {
    const auto sources = Sources();
    // The same guard for the source folders: an empty list would pass without checking anything.
    ASSERT_GT(sources.size(), 100u);
    std::vector<std::string> problems;
    for (const fs::path& f : sources) {
        auto p = CheckSource(ReadText(f), Relative(f, sourceRoot), names);
        problems.insert(problems.end(), p.begin(), p.end());
    }
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}

// The list shrinks as the types land: a built type must leave it, and a name nothing uses any
// more must not linger.
TEST_F(NamesTest, ThePendingListHoldsExactlyTheTypesStillMissing) {
    // Holds whole literals, so a pending name counts as used when it is the entire text between
    // two quotes, not a part of a longer string.
    std::set<std::string> used;
    for (const fs::path& f : Sources()) {
        for (const auto& s : StringLiterals(ReadText(f))) used.insert(s);
    }
    for (const char* folder : {"scenes", "templates"}) {
        for (const fs::path& f : FilesUnder(assetsRoot / folder, {".json"})) {
            // The JSON is read as plain text here: its keys and values are quoted like source
            // literals, so the same search finds them.
            for (const auto& s : StringLiterals(ReadText(f))) used.insert(s);
        }
    }
    for (std::string_view pending : kPendingTypes) {
        const std::string name(pending);
        SCOPED_TRACE(name);
        // Each entry must meet two conditions: the registry does not have the type yet, and some
        // source, scene or template still names it. Failing either means the entry has to go.
        EXPECT_EQ(ComponentRegistry::Instance().Find(name), nullptr)
            << name << " is built now: take it off the list in platform/scene/PendingTypes.h";
        EXPECT_TRUE(used.count(name)) << "nothing names " << name << " any more: take it off the list";
    }
}

// The checks catch what they are for: each row plants one fault in a copy of a real file.
TEST_F(NamesTest, APlantedMisspellingInARealFileIsCaught) {
    // The original text must occur in the file, and the replacement must cause exactly one
    // problem, so a row's fault should not touch a name that other checks in the file depend on.
    struct Plant {
        const char* file;  // under assets/ or the source root
        const char* from;
        const char* to;
        const char* expected;  // a part of the one problem reported
    };
    const Plant plants[] = {
        // A button's operation on a named component.
        {"scenes/MainGame.json", R"("operation": "ButtonPauseGameClick")",
         R"("operation": "ButtonPauseGameClik")", "PageMainGame has no operation 'ButtonPauseGameClik'"},
        // A button's operation found on the target object's components.
        {"scenes/test/LanguagePicker.json", R"("operation": "OpenListLanguage")",
         R"("operation": "OpenListLanguag")",
         "no component on 'Canvas/MessageListLanguage' has the operation 'OpenListLanguag'"},
        // A component type.
        {"scenes/MainGame.json", R"("type": "ButtonStatus")", R"("type": "ButonStatus")",
         "component type 'ButonStatus' is not a registered type"},
        // The component a button names.
        {"templates/dialogs/PauseGame.json", R"("component": "MessagePauseGame")",
         R"("component": "MesagePauseGame")",
         "call to component type 'MesagePauseGame' is not a registered type"},
        // An animation event against the object that plays the clip: the digit's clip calls
        // UpdateValueCount on the digit's own counter.
        {"scenes/test/CountUpAndDown.json",
         R"("type": "UpdateCountTime", "parentMe": "Canvas/MessageCountDown")", R"("type": "Image")",
         "event 'UpdateValueCount' of clip 'ui/CountDigit': no component here has it"},
        {"animation/clips/ui/CountDigit.json", R"("function": "UpdateValueCount")",
         R"("function": "UpdateValueCont")", "event 'UpdateValueCont': no type has that operation"},
    };
    for (const Plant& p : plants) {
        SCOPED_TRACE(p.file);
        const fs::path path = assetsRoot / p.file;
        std::string text = ReadText(path);
        // Just the first occurrence is changed, so other uses of the same text in the file stay
        // correct.
        const size_t at = text.find(p.from);
        ASSERT_NE(at, std::string::npos) << p.from;
        auto check = [&](const std::string& t) {
            // The changed text is parsed from memory and the file on disk is left alone. Templates
            // and clips that it refers to are still read from the real assets.
            std::optional<Json> j = ParseJson(t, p.file);
            if (!j) return std::vector<std::string>{"does not parse"};
            // A clip is not an object tree, so files under animation/ go to the clip check and the
            // others to the object check.
            return std::string(p.file).rfind("animation/", 0) == 0
                       ? CheckClip(*j, p.file, names)
                       : CheckObjectFile(*j, p.file, names, assets);
        };
        // The untouched text has to pass first; otherwise a problem found afterwards might not
        // come from the plant.
        EXPECT_THAT(check(text), ::testing::IsEmpty()) << "the real file passes";
        text.replace(at, std::string(p.from).size(), p.to);
        const auto problems = check(text);
        // Exactly one problem also shows that a fault does not cascade. A misspelt component in a
        // call, for instance, must not be reported a second time for its operation.
        ASSERT_EQ(problems.size(), 1u) << Lines(problems);
        EXPECT_THAT(problems[0], ::testing::HasSubstr(p.expected));
    }
}

TEST_F(NamesTest, APlantedMisspellingInRealGameCodeIsCaught) {
    struct Plant {
        const char* file;
        const char* from;
        const char* to;
        const char* expected;
    };
    // The rows cover a type and an operation passed by name, delayed calls, and a component
    // fetched by name. "Restart" differs from "ReStart" in one letter's case, which shows that
    // names are compared exactly. The RemoveGuid row expects the message given when the receiver's
    // type is not known.
    const Plant plants[] = {
        {"state/Modules.cpp", R"("LoadListEnemy", "CallStart")", R"("LoadListEnemies", "CallStart")",
         "'LoadListEnemies' is not a registered type"},
        {"flow/PageMainGameStart.cpp", R"("EnemyController", "ReStart")", R"("EnemyController", "Restart")",
         "EnemyController has no operation 'Restart'"},
        {"state/LoadController.cpp", R"(Invoke("CallRun")", R"(Invoke("CalRun")",
         "LoadController has no operation 'CalRun'"},
        {"flow/ButtonItemBuy.cpp", R"(Invoke("RemoveGuide")", R"(Invoke("RemoveGuid")",
         "no type has the operation 'RemoveGuid'"},
        {"state/ModulesServices.cpp", R"(GetComponent("ButtonStatus"))", R"(GetComponent("ButtonState"))",
         "'ButtonState' is not a registered type"},
    };
    for (const Plant& p : plants) {
        SCOPED_TRACE(p.file);
        // A file that cannot be opened reads as empty text, so the search below finds nothing and
        // the assertion stops the test.
        std::string text = ReadText(sourceRoot / p.file);
        const size_t at = text.find(p.from);
        ASSERT_NE(at, std::string::npos) << p.from;
        // The path matters here as well as the text: CheckSource takes the type for unqualified
        // delayed calls from the file's name, so state/LoadController.cpp is checked against
        // LoadController.
        EXPECT_THAT(CheckSource(text, p.file, names), ::testing::IsEmpty()) << "the real file passes";
        text.replace(at, std::string(p.from).size(), p.to);
        const auto problems = CheckSource(text, p.file, names);
        ASSERT_EQ(problems.size(), 1u) << Lines(problems);
        EXPECT_THAT(problems[0], ::testing::HasSubstr(p.expected));
    }
}

}  // namespace
}  // namespace tb::names
