/*
 * Tests the SQLite-backed key-value store through its public calls: typed reads and writes,
 * batches, and what Open does when the file or folder is unusable. Several tests first put
 * something in a temporary folder, then open a store over it and look at its health and values.
 * Where it matters that data reached the disk, the store is closed by leaving a block and another
 * is opened on the same folder. The disk-full test follows one store through refusal, retry and
 * reopening.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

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
        // The block ends this store's life, so what is read further down comes from the file.
        auto store = Open();
        ASSERT_TRUE(store);
        // The last value has a zero byte in the middle: all 3 bytes must come back, where a C
        // string would end after the "a".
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
        // Reading does not convert: the text "120" is not handed out as an int.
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
    // Deleting a key that is not there must not make the batch fail.
    batch.SetString("A", "new").SetString("Amh", "copy").SetInt("N", 4).DeleteKey("Missing");
    ASSERT_TRUE(store->Apply(batch));
    EXPECT_EQ(store->GetString("A"), "new");
    EXPECT_EQ(store->GetString("Amh"), "copy");
    EXPECT_EQ(store->GetInt("N"), 4);
}

TEST_F(PreferenceStoreTest, ADamagedFileIsKeptAsideAndAFreshStoreStarts) {
    {
        std::ofstream garbage(dir / PreferenceStore::kFileName, std::ios::binary);
        // Nearly 10,000 bytes, far more than the 100-byte header that begins a SQLite database, so
        // the file cannot pass for an empty or new one.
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

TEST_F(PreferenceStoreTest, AFolderThatCannotHoldAStoreGivesOneInMemory) {
    // A regular file in the middle of the path makes creating the folder fail even for root, which
    // missing permissions would not.
    std::ofstream(dir / "plain-file") << "x";
    auto store = PreferenceStore::Open({dir / "plain-file/prefs", dir / "machine-id"});
    ASSERT_TRUE(store);
    EXPECT_EQ(store->health(), PreferenceStore::Health::inMemory);
    EXPECT_TRUE(store->SetInt("SaveCoin", 5));
    EXPECT_EQ(store->GetInt("SaveCoin"), 5);
    EXPECT_TRUE(store->Flush());
}

// Stores that open as databases but are not ours, and things that are not files at all.
TEST_F(PreferenceStoreTest, AStoreOfTheWrongShapeIsSetAsideAndAFreshOneStarts) {
    // The maker puts something at the store's path before the first Open, and health is what that
    // Open must report.
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        PreferenceStore::Health health;
    };
    // Returns a maker that runs the statements on a database at the path. Only the pointer is
    // captured, so the text must outlive the maker, as string literals do. A failed ASSERT leaves
    // the maker, not the whole test.
    auto sql = [](const char* statements) {
        return [statements](const std::string& path) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        };
    };
    // A prefs that exists in the wrong form, or a path that is no regular file, is moved aside. A
    // sound database that merely lacks the table keeps its file and gets the table again; the
    // extra table "other" is there so that the file is not an empty database. The dangling link
    // matters because an existence check that follows links would find nothing there.
    const Case cases[] = {
        {"other columns", sql("CREATE TABLE prefs (name TEXT, amount INTEGER)"),
         PreferenceStore::Health::damagedSetAside},
        {"a view", sql("CREATE TABLE t (key TEXT, value ANY); CREATE VIEW prefs AS SELECT * FROM t"),
         PreferenceStore::Health::damagedSetAside},
        {"a dropped table",
         sql("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT, WITHOUT ROWID;"
             "CREATE TABLE other (x); DROP TABLE prefs"),
         PreferenceStore::Health::tableRecreated},
        {"a folder", [](const std::string& path) { std::filesystem::create_directories(path + "/inside"); },
         PreferenceStore::Health::damagedSetAside},
        {"a dangling link",
         [](const std::string& path) { std::filesystem::create_symlink(path + ".gone", path); },
         PreferenceStore::Health::damagedSetAside},
        {"a good store",
         sql("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT, WITHOUT ROWID"),
         PreferenceStore::Health::ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        const std::string path = folder / PreferenceStore::kFileName;
        c.make(path);
        {
            auto store = PreferenceStore::Open({folder.str(), folder / "machine-id"});
            ASSERT_TRUE(store);
            EXPECT_EQ(store->health(), c.health);
            EXPECT_EQ(store->keptAs().empty(), c.health != PreferenceStore::Health::damagedSetAside);
            EXPECT_TRUE(store->SetInt("SaveCoin", 7));
        }
        // The second Open must find nothing left to repair, and the 7 shows that the first store
        // wrote to disk, not to memory.
        auto again = PreferenceStore::Open({folder.str(), folder / "machine-id"});
        ASSERT_TRUE(again);
        EXPECT_EQ(again->health(), PreferenceStore::Health::ok);
        EXPECT_EQ(again->GetInt("SaveCoin"), 7);
    }
}

// A real full disk: a small tmpfs, filled after the store opened. Needs the right to mount, which
// the CI runner (root) has; elsewhere it is skipped.
TEST_F(PreferenceStoreTest, ADiskFullDuringPlayLosesNothingOnceThereIsRoomAgain) {
    TempDir mountPoint;
    if (::mount("tmpfs", mountPoint.str().c_str(), "tmpfs", 0, "size=512k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    // Declared after mountPoint and so destroyed before it, on an early return too: the tmpfs is
    // detached before TempDir removes the folder. MNT_DETACH works even while files on it are
    // open.
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{mountPoint.str()};

    const std::string folder = mountPoint / "prefs";
    const std::string filler = mountPoint / "filler";
    {
        auto store = PreferenceStore::Open({folder, dir / "machine-id"});
        ASSERT_TRUE(store);
        ASSERT_EQ(store->health(), PreferenceStore::Health::ok);
        ASSERT_TRUE(store->SetInt("SaveCoin", 100));
        {
            std::ofstream fill(filler, std::ios::binary);
            const std::string block(4096, 'x');
            // Writes until the tmpfs refuses a block. The stream closes with its scope; while it
            // was open, removing the file would not free the space.
            while (fill.write(block.data(), block.size())) {
            }
        }
        // Enough writes that the write-ahead log needs to grow.
        bool refused = false;
        for (int i = 0; i < 400; ++i) {
            // The write stands to the left of || so that it runs in every round; with refused
            // first, the loop would stop writing after one failure.
            refused =
                !store->SetString("SaveLongText" + std::to_string(i % 40), std::string(2000, 'a' + i % 26)) ||
                refused;
            refused = !store->SetInt("SaveCoin", 101 + i) || refused;
        }
        EXPECT_TRUE(refused) << "the disk never filled";
        EXPECT_TRUE(store->hasUnsaved());
        // The last round wrote 101 + 399 = 500. A read gives the newest value even while the store
        // has unsaved ones.
        EXPECT_EQ(store->GetInt("SaveCoin"), 500);
        EXPECT_FALSE(store->RetryUnsaved());

        std::filesystem::remove(filler);
        EXPECT_TRUE(store->RetryUnsaved());
        EXPECT_FALSE(store->hasUnsaved());
        EXPECT_TRUE(store->SetInt("SaveKey", 3));
    }
    auto reopened = PreferenceStore::Open({folder, dir / "machine-id"});
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->GetInt("SaveCoin"), 500);
    EXPECT_EQ(reopened->GetInt("SaveKey"), 3);
    // Key 39 was last written at i = 399, since 399 % 40 = 39; its letter is 'a' + 399 % 26 = 'a'
    // + 9, which is 'j'.
    EXPECT_EQ(reopened->GetString("SaveLongText39"), std::string(2000, 'a' + 399 % 26));
}

TEST_F(PreferenceStoreTest, CurrentIsTheLatestStoreStillOpen) {
    TempDir other;
    auto first = Open();
    {
        auto second = PreferenceStore::Open({other.str(), other / "machine-id"});
        EXPECT_EQ(PreferenceStore::Current(), second.get());
    }
    // Once the second store is closed, the first, still open, is current again.
    EXPECT_EQ(PreferenceStore::Current(), first.get());
}

}  // namespace
}  // namespace tb
