#pragma once
// The enciphered key-value store over the platform's preference store. A value is kept twice:
// in plain text under its key and enciphered (a Vigenère over a 67-character table, with the
// device's key) under the key + "mh". A value reads back only when its copy deciphers to it, so
// a value edited by hand, a value without its copy, a value holding a character outside the table
// and a store copied from another device all read as "" — nothing saved — and their defaults
// apply.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tb {

class SaveLoadData {
public:
    SaveLoadData() = delete;

    // The cipher key: the deployment's initial key from the settings, replaced by the start of the
    // saved-data load with the first five characters of the device identifier. Never logged.
    static inline std::string khoaBiMat;
    // The character table. Saved data depends on this order: it never changes.
    static constexpr std::string_view banKyTu =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ;-.,/";

    // Stores `data` under `varName` (and enciphered under varName + "mh" when MaHoa), both in one
    // write, then flushes.
    static void SaveData(const std::string& varName, const std::string& data, bool MaHoa);
    // Several enciphered values in one write and one flush (the settings).
    static void SaveDataTogether(const std::vector<std::pair<std::string, std::string>>& values);
    // The value under `varName`, or "" when it is absent or (MaHoa) does not verify.
    static std::string LoadData(const std::string& varName, bool MaHoa);
    // Removes the value and its copy, then flushes.
    static void DeleteVar(const std::string& varName);

    // The key stretched over the text's length, as table positions (key characters outside the
    // table are skipped; the last entries then stay 0).
    static std::vector<int> ViTriPhanTuKhoa(std::string_view chuoi, std::string_view khoa);
    static std::string MaHoaVigenere(std::string_view banro, std::string_view khoa);
    static std::string GiaiMaVigenere(std::string_view banma, std::string_view khoa);

    static constexpr const char* kCopySuffix = "mh";
};

}  // namespace tb
