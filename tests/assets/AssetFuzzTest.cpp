// Mutated copies of the real scenes and templates, built by the engine as the game would build
// them: a value of the wrong kind, out of range, too deep or missing anywhere must give log lines
// and a failed or partial load, never a crash. Bounded in count and in time, so it fits CI under
// the sanitizers too.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Pcg32.h"
#include "platform/engine/Engine.h"

namespace tb::testing {
namespace {

namespace fs = std::filesystem;

// Every value of a document, with the container that holds it, so one can be replaced.
void Collect(Json& j, std::vector<Json*>& out) {
    out.push_back(&j);
    if (j.is_object() || j.is_array())
        for (auto& child : j) Collect(child, out);
}

Json Replacement(Pcg32& random) {
    switch (random.Below(11)) {
        case 0:
            return "x";
        case 1:
            return 1e300;
        case 2:
            return -1;
        case 3:
            return 1099511627776LL;  // 2^40
        case 4:
            return Json::array({1, "a", nullptr});
        case 5:
            return Json::object();
        case 6:
            return nullptr;
        case 7:
            return true;
        case 8:
            return -2147483648LL;
        case 9:
            return "template:NoSuchTemplate";
        default:
            return "Canvas/../../#";
    }
}

void Mutate(Json& document, Pcg32& random) {
    const int changes = 1 + static_cast<int>(random.Below(3));
    for (int c = 0; c < changes; ++c) {
        std::vector<Json*> nodes;
        Collect(document, nodes);
        Json& target = *nodes[random.Below(static_cast<uint32_t>(nodes.size()))];
        if (target.is_object() && !target.empty() && random.Below(3) == 0) {
            auto it = target.begin();
            std::advance(it, random.Below(static_cast<uint32_t>(target.size())));
            target.erase(it);  // a key left out
        } else if (&target != &document) {
            target = Replacement(random);
        }
    }
}

std::vector<fs::path> AssetFiles(const char* folder) {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(TB_ASSETS_DIR) / folder))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(AssetFuzzTest, MutatedScenesAndTemplatesNeverTakeTheGameDown) {
    Log::SetQuiet(true);
    Engine engine(TB_ASSETS_DIR);
    engine.AddAssetRoot(TB_GENERATED_ASSETS_DIR);
    Pcg32 random(20270102);
    const auto scenes = AssetFiles("scenes");
    const auto templates = AssetFiles("templates");
    ASSERT_FALSE(scenes.empty());
    ASSERT_FALSE(templates.empty());

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    int tried = 0;
    for (int round = 0; round < 20000 && std::chrono::steady_clock::now() < deadline; ++round) {
        const bool scene = random.Below(4) == 0;
        const fs::path& file = scene ? scenes[random.Below(static_cast<uint32_t>(scenes.size()))]
                                     : templates[random.Below(static_cast<uint32_t>(templates.size()))];
        auto document = ReadJsonFile(file.string());
        ASSERT_TRUE(document) << file;
        Mutate(*document, random);
        SCOPED_TRACE(file.string() + " round " + std::to_string(round));
        if (scene)
            engine.LoadSceneFromJson("Fuzz", *document);
        else
            engine.AddTemplate("FuzzTemplate", *document);
        ++tried;
    }
    Log::SetQuiet(false);
    std::printf("asset fuzz: %d mutated files built\n", tried);
    RecordProperty("inputsTried", tried);
    EXPECT_GT(tried, 50);
}

}  // namespace
}  // namespace tb::testing
