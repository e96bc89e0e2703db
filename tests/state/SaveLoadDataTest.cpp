/*
 * Checks how single values are enciphered, stored and verified. A verified save keeps the plain
 * text under its key and an enciphered copy under the same key with "mh" added; a verified load
 * returns the text only if the two agree, and an empty string otherwise. The cipher key is the
 * static khoaBiMat, so it must be the same at saving and at loading. The last test runs with no
 * current store, where calls must log an error and go on.
 */
#include "state/SaveLoadData.h"
#include "tests/state/StateFixture.h"

namespace tb {
namespace {

using testing::StateTest;

TEST(SaveLoadDataCipher, KeepsItsCipherTextAcrossVersions) {
    // Pinned: another table order or key stretch would make every saved value unreadable.
    EXPECT_EQ(SaveLoadData::MaHoaVigenere("001;002", "0d9ac"), "0da5c0f");
    // Each character moves forward in the table by the position of the key character above it, and
    // the key repeats along the text.
    EXPECT_EQ(SaveLoadData::MaHoaVigenere("SaveCoin-120.5,/", "0d9ac"), "SnEoOovw6d2d6fa/");
    // A key character outside the table is skipped; the last positions then stay unshifted.
    EXPECT_EQ(SaveLoadData::MaHoaVigenere("hello", "a:b"), "rpvlo");
    // Stretched over five characters the key reads a:ba:. Without its colons it gives only the
    // shifts 10, 11 and 10, and the two places left over stay 0, which is why "hello" keeps its
    // last two letters.
    EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("hello", "a:b"), (std::vector<int>{10, 11, 10, 0, 0}));
}

TEST(SaveLoadDataCipher, DeciphersWhatItEnciphers) {
    const std::string table(SaveLoadData::banKyTu);
    for (const char* key : {"0d9ac", "Zq7Tb2", "a", "/////", ""}) {
        for (size_t length : {0u, 1u, 4u, 5u, 6u, 67u, 300u}) {
            std::string plain;
            // The text is built from table positions only, since a character from outside would be
            // dropped and could not come back.
            for (size_t i = 0; i < length; ++i) plain.push_back(table[(i * 31 + length) % table.size()]);
            EXPECT_EQ(SaveLoadData::GiaiMaVigenere(SaveLoadData::MaHoaVigenere(plain, key), key), plain)
                << "key '" << key << "', length " << length;
        }
    }
    // Characters outside the table are dropped on the way in.
    EXPECT_EQ(SaveLoadData::MaHoaVigenere("a b:c", "").size(), 3u);
}

TEST_F(StateTest, AValueReadsBackOnlyWhenItsCopyVerifiesIt) {
    SaveLoadData::khoaBiMat = "0d9ac";
    SaveLoadData::SaveData("SaveCoin", "120", true);
    EXPECT_EQ(Plain("SaveCoin"), "120");
    EXPECT_EQ(Plain("SaveCoinmh"), SaveLoadData::MaHoaVigenere("120", "0d9ac"));
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "120");

    struct Case {
        const char* what;
        std::function<void()> tamper;
    };
    // The space and colon cases fail because the cipher drops those characters: the copy of "1 20"
    // deciphers to "120", which no longer equals the plain text.
    const Case cases[] = {
        {"plain value edited without its copy", [&] { store->SetString("SaveCoin", "99999"); }},
        {"copy deleted", [&] { store->DeleteKey("SaveCoinmh"); }},
        {"plain value deleted", [&] { store->DeleteKey("SaveCoin"); }},
        {"copy of another value",
         [&] { store->SetString("SaveCoinmh", SaveLoadData::MaHoaVigenere("121", "0d9ac")); }},
        {"value with a space", [&] { SaveLoadData::SaveData("SaveCoin", "1 20", true); }},
        {"value with a colon", [&] { SaveLoadData::SaveData("SaveCoin", "1:20", true); }},
        {"empty value", [&] { SaveLoadData::SaveData("SaveCoin", "", true); }},
        {"another device's key", [&] { SaveLoadData::khoaBiMat = "f00ba"; }},
    };
    // Every case starts from a good key and a good pair, because the one before it may have
    // deleted a half or changed the key.
    for (const Case& c : cases) {
        SaveLoadData::khoaBiMat = "0d9ac";
        SaveLoadData::SaveData("SaveCoin", "120", true);
        c.tamper();
        EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "") << c.what;
        // Without verification the plain text is returned as it stands, even when edited, and a
        // missing key reads as empty.
        EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", false),
                  Plain("SaveCoin") == "<absent>" ? "" : Plain("SaveCoin"))
            << c.what;
    }
}

TEST_F(StateTest, DeleteVarRemovesTheValueAndItsCopy) {
    SaveLoadData::SaveData("SaveCodeRunTerrain", "A00;B01", true);
    SaveLoadData::DeleteVar("SaveCodeRunTerrain");
    EXPECT_FALSE(store->HasKey("SaveCodeRunTerrain"));
    EXPECT_FALSE(store->HasKey("SaveCodeRunTerrainmh"));
}

TEST(SaveLoadDataWithoutStore, ReadsNothingAndKeepsNothing) {
    Log::SetQuiet(true);
    ASSERT_EQ(PreferenceStore::Current(), nullptr);
    // Counted before both calls, so an error logged by either the save or the load is enough.
    int errors = Log::ErrorCount();
    SaveLoadData::SaveData("SaveCoin", "5", true);
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "");
    EXPECT_GT(Log::ErrorCount(), errors);
    Log::SetQuiet(false);
}

}  // namespace
}  // namespace tb
