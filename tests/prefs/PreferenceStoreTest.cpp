#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "tests/prefs/TempDir.h"

namespace tb {
namespace {

using testing::TempDir;

class PreferenceStoreTest : public ::testing::Test {
protected:
    PreferenceStoreTest() { Log::SetQuiet(true); }
    ~PreferenceStoreTest() override { Log::SetQuiet(false); }

    std::unique_ptr<PreferenceStore> Open() { return PreferenceStore::Open({dir.str(), dir / "machine-id"}); }

    TempDir dir;
};

TEST_F(PreferenceStoreTest, ValuesKeepTheirKindAndSurviveAReopen) {
    // Keys and values that would break a store that pasted them into SQL.
    const std::pair<std::string, std::string> texts[] = {
        {"SaveCoin", "120"},
        {"it's", "a 'quoted' value"},
        {"x'); DROP TABLE prefs; --", "still here"},
        {"", "empty key"},
        {"Empty", ""},
        {"Ünïcødé", "日本語"},
        {"Nul", std::string("a\0b", 3)},
    };
    {
        auto store = Open();
        ASSERT_TRUE(store);
        for (const auto& [key, value] : texts) ASSERT_TRUE(store->SetString(key, value));
        ASSERT_TRUE(store->SetInt("SaveTotalUseGame", -7));
        ASSERT_TRUE(store->SetString("Replaced", "old"));
        ASSERT_TRUE(store->SetInt("Replaced", 3));  // a key holds one value, of the last kind written
        ASSERT_TRUE(store->SetString("Gone", "soon"));
        ASSERT_TRUE(store->DeleteKey("Gone"));
        ASSERT_TRUE(store->Flush());
    }
    auto store = Open();
    ASSERT_TRUE(store);
    for (const auto& [key, value] : texts) {
        EXPECT_EQ(store->GetString(key), value) << key;
        EXPECT_EQ(store->GetInt(key), std::nullopt) << key;
    }
    EXPECT_EQ(store->GetInt("SaveTotalUseGame"), -7);
    EXPECT_EQ(store->GetString("SaveTotalUseGame"), std::nullopt);
    EXPECT_EQ(store->GetInt("Replaced"), 3);
    EXPECT_EQ(store->GetString("Replaced"), std::nullopt);
    EXPECT_TRUE(store->HasKey("Replaced"));
    EXPECT_FALSE(store->HasKey("Gone"));
    EXPECT_FALSE(store->HasKey("Missing"));
    EXPECT_EQ(store->GetString("Missing"), std::nullopt);
}

TEST_F(PreferenceStoreTest, ABatchLandsWhole) {
    auto store = Open();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetString("A", "old"));
    PreferenceStore::Batch batch;
    batch.SetString("A", "new").SetString("Amh", "copy").SetInt("N", 4).DeleteKey("Missing");
    ASSERT_TRUE(store->Apply(batch));
    EXPECT_EQ(store->GetString("A"), "new");
    EXPECT_EQ(store->GetString("Amh"), "copy");
    EXPECT_EQ(store->GetInt("N"), 4);
}

TEST_F(PreferenceStoreTest, ADamagedFileIsKeptAsideAndAFreshStoreStarts) {
    {
        std::ofstream garbage(dir / PreferenceStore::kFileName, std::ios::binary);
        for (int i = 0; i < 300; ++i) garbage << "this is not a database, line " << i << "\n";
    }
    int errors = Log::ErrorCount();
    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_GT(Log::ErrorCount(), errors);
    EXPECT_FALSE(store->HasKey("SaveCoin"));
    EXPECT_TRUE(store->SetString("SaveCoin", "5"));

    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.str())) {
        if (entry.path().filename().string().starts_with(std::string(PreferenceStore::kFileName) +
                                                         ".broken-"))
            ++kept;
    }
    EXPECT_EQ(kept, 1);
}

TEST_F(PreferenceStoreTest, AFolderThatCannotExistGivesNoStore) {
    std::ofstream(dir / "plain-file") << "x";
    EXPECT_EQ(PreferenceStore::Open({dir / "plain-file/prefs"}), nullptr);
}

TEST_F(PreferenceStoreTest, CurrentIsTheLatestStoreStillOpen) {
    TempDir other;
    auto first = Open();
    {
        auto second = PreferenceStore::Open({other.str(), other / "machine-id"});
        EXPECT_EQ(PreferenceStore::Current(), second.get());
    }
    EXPECT_EQ(PreferenceStore::Current(), first.get());
}

}  // namespace
}  // namespace tb
