/*
 * Writes values and their enciphered copies in batches, and checks a value on loading by
 * deciphering its copy and comparing the two. Saving and loading share khoaBiMat, so it must hold
 * the same key at both times for the copy to match. With no open store, saves and deletes do
 * nothing and loads return "".
 */
#include "state/SaveLoadData.h"

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace tb {
namespace {

constexpr int kTableSize = static_cast<int>(SaveLoadData::banKyTu.size());
// The positions and the wrap-around of both cipher directions depend on this size, so an edit that
// changes the table's length stops the build.
static_assert(kTableSize == 67);

// The position in banKyTu, or -1 for a character outside it: '7' gives 7 and 'a' gives 10.
int TableIndex(char c) {
    size_t at = SaveLoadData::banKyTu.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

PreferenceStore* Store(const std::string& varName) {
    PreferenceStore* store = PreferenceStore::Current();
    if (!store) Log::Error("SaveLoadData: no preference store is open; \"" + varName + "\" is not kept");
    return store;
}

}  // namespace

std::vector<int> SaveLoadData::ViTriPhanTuKhoa(std::string_view chuoi, std::string_view khoa) {
    const size_t n = chuoi.size();
    std::vector<int> positions(n, 0);
    // An empty key stretches to nothing: every position stays 0 rather than dividing by zero.
    if (khoa.empty()) return positions;
    // w moves on only for key characters found in the table, so skipped ones leave no hole. The
    // key "a b" over four characters gives 10, 11, 10, 0.
    size_t w = 0;
    for (size_t i = 0; i < n; ++i) {
        int j = TableIndex(khoa[i % khoa.size()]);
        if (j >= 0) positions[w++] = j;
    }
    return positions;
}

std::string SaveLoadData::MaHoaVigenere(std::string_view banro, std::string_view khoa) {
    std::vector<int> p = ViTriPhanTuKhoa(banro, khoa);
    std::string out;
    out.reserve(banro.size());
    for (size_t i = 0; i < banro.size(); ++i) {
        int j = TableIndex(banro[i]);
        // With a shift of 10, '5' moves to position 15, which is 'f', and '/' at 66 wraps to 76 %
        // 67 = 9, which is '9'. A character outside the table is dropped while i still advances.
        if (j >= 0) out.push_back(banKyTu[static_cast<size_t>((j + p[i]) % kTableSize)]);
    }
    return out;
}

std::string SaveLoadData::GiaiMaVigenere(std::string_view banma, std::string_view khoa) {
    std::vector<int> p = ViTriPhanTuKhoa(banma, khoa);
    std::string out;
    out.reserve(banma.size());
    for (size_t i = 0; i < banma.size(); ++i) {
        int j = TableIndex(banma[i]);
        if (j < 0) continue;
        int k = j - p[i];
        // Both positions lie in 0 to 66, so the difference is never below -66 and one addition is
        // enough: 9 - 10 = -1 becomes 66, which is '/'.
        if (k < 0) k += kTableSize;
        out.push_back(banKyTu[static_cast<size_t>(k)]);
    }
    return out;
}

void SaveLoadData::SaveData(const std::string& varName, const std::string& data, bool MaHoa) {
    PreferenceStore* store = Store(varName);
    if (!store) return;
    // The value and its copy land in one transaction: a crash between two separate writes would
    // leave a pair that no longer verifies, and the value would read as its default.
    PreferenceStore::Batch batch;
    batch.SetString(varName, data);
    // Without MaHoa, a copy left by an earlier save stays as it is.
    if (MaHoa) batch.SetString(varName + kCopySuffix, MaHoaVigenere(data, khoaBiMat));
    store->Apply(batch);
    store->Flush();
}

void SaveLoadData::SaveDataTogether(const std::vector<std::pair<std::string, std::string>>& values) {
    // front() below needs at least one entry.
    if (values.empty()) return;
    PreferenceStore* store = Store(values.front().first);
    if (!store) return;
    PreferenceStore::Batch batch;
    for (const auto& [varName, data] : values) {
        batch.SetString(varName, data);
        batch.SetString(varName + kCopySuffix, MaHoaVigenere(data, khoaBiMat));
    }
    store->Apply(batch);
    store->Flush();
}

std::string SaveLoadData::LoadData(const std::string& varName, bool MaHoa) {
    PreferenceStore* store = Store(varName);
    if (!store) return "";
    std::string plain = store->GetString(varName).value_or("");
    if (!MaHoa) return plain;
    std::string copy = store->GetString(varName + kCopySuffix).value_or("");
    // A value saved as "" also ends here and looks the same as an absent one.
    if (plain.empty() || copy.empty()) return "";
    return GiaiMaVigenere(copy, khoaBiMat) == plain ? plain : "";
}

void SaveLoadData::DeleteVar(const std::string& varName) {
    PreferenceStore* store = Store(varName);
    if (!store) return;
    PreferenceStore::Batch batch;
    batch.DeleteKey(varName).DeleteKey(varName + kCopySuffix);
    store->Apply(batch);
    store->Flush();
}

}  // namespace tb
