/*
 * Checks the device identifier, which is derived from the machine id when that is usable and
 * otherwise made at random and kept in the given folder. The tests write a machine-id file, or
 * name an absent one, in a temporary folder and call Obtain. The kept file is what makes repeated
 * calls agree, so the folder matters as much as the id.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Log.h"
#include "platform/prefs/DeviceIdentifier.h"
#include "tests/prefs/TempDir.h"

namespace tb {
namespace {

using testing::TempDir;

class DeviceIdentifierTest : public ::testing::Test {
protected:
    DeviceIdentifierTest() { Log::SetQuiet(true); }
    ~DeviceIdentifierTest() override { Log::SetQuiet(false); }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // Obtain reads it.
    void WriteMachineId(const std::string& text) { std::ofstream(dir / "machine-id") << text; }
    std::string Obtain() { return DeviceIdentifier::Obtain(dir / "machine-id", dir.str()); }

    TempDir dir;
};

// HMAC-SHA256 keyed with the machine id over the application id, cut to a version-4 UUID. The
// value is pinned: a change here would make every player's saved data unreadable.
TEST_F(DeviceIdentifierTest, IsTheApplicationSpecificHashOfTheMachineId) {
    // The newline and the case of the letters must not count, while one changed digit must give
    // another identifier.
    WriteMachineId("0123456789abcdef0123456789abcdef\n");
    EXPECT_EQ(Obtain(), "0d9acf95a00f4f79ae06ea727fc69304");
    EXPECT_EQ(DeviceIdentifier::FromMachineId("0123456789ABCDEF0123456789ABCDEF"),
              "0d9acf95a00f4f79ae06ea727fc69304");
    EXPECT_NE(DeviceIdentifier::FromMachineId("0123456789abcdef0123456789abcdee"),
              "0d9acf95a00f4f79ae06ea727fc69304");
}

TEST_F(DeviceIdentifierTest, WithoutAMachineIdARandomIdentifierIsMadeOnceAndKept) {
    for (const char* machineId :
         {"", "uninitialized\n", "00000000000000000000000000000000", "0123456789abcdefXYZ"}) {
        // A new folder for each case, or the identifier kept by the case before would be found
        // again.
        TempDir fresh;
        std::ofstream(fresh / "machine-id") << machineId;
        std::string first = DeviceIdentifier::Obtain(fresh / "machine-id", fresh.str());
        ASSERT_EQ(first.size(), 32u) << machineId;
        EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_EQ(DeviceIdentifier::Obtain(fresh / "machine-id", fresh.str()), first) << machineId;
        EXPECT_EQ(DeviceIdentifier::Obtain(fresh / "absent", fresh.str()), first) << machineId;
    }
    TempDir a, b;
    EXPECT_NE(DeviceIdentifier::Obtain(a / "absent", a.str()),
              DeviceIdentifier::Obtain(b / "absent", b.str()));
}

TEST_F(DeviceIdentifierTest, ADamagedKeptIdentifierIsReplaced) {
    std::ofstream(dir / DeviceIdentifier::kFallbackFileName) << "garbage";
    std::string id = DeviceIdentifier::Obtain(dir / "absent", dir.str());
    EXPECT_EQ(id.size(), 32u);
    // The replacement must be written back, or this second call would make another.
    EXPECT_EQ(DeviceIdentifier::Obtain(dir / "absent", dir.str()), id);
}

}  // namespace
}  // namespace tb
