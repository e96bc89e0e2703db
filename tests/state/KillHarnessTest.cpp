// Kills a process that writes saved values at random moments, more than two hundred times, and
// checks after every kill that the store opens and that every value reads as what was last
// written before the kill, or as the write that was under way.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/Pcg32.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/Modules.h"
#include "state/SaveLoadData.h"
#include "state/SavedFormats.h"
#include "tests/prefs/TempDir.h"

namespace tb {
namespace {

constexpr int kKills = 220;
constexpr int kReady = -1;

// Write n goes to slot n % kSlots through the real writers; each slot is read back as the number.
struct Slot {
    std::function<void(int n)> write;
    std::function<int()> read;  // -1 when the value does not verify
};

int ReadNumber(const char* key) {
    std::string text = SaveLoadData::LoadData(key, true);
    return text.empty() ? -1 : Modules::IntParseFast(text);
}

const std::vector<Slot>& Slots() {
    static const std::vector<Slot> slots = {
        {[](int n) {
             Modules::totalCoin = n;
             Modules::SaveCoin();
         },
         [] { return ReadNumber("SaveCoin"); }},
        {[](int n) {
             Modules::totalKey = n;
             Modules::SaveKey();
         },
         [] { return ReadNumber("SaveKey"); }},
        {[](int n) {
             Modules::listHeroUnlock = {"001", std::to_string(n)};
             Modules::SaveListHeroUnlock();
         },
         [] {
             auto list = SavedFormats::SplitList(SaveLoadData::LoadData("SaveHeroUnlock", true));
             return list.size() == 2 && list[0] == "001" ? Modules::IntParseFast(list[1]) : -1;
         }},
        {[](int n) {
             Modules::valueSensitivity = n;
             Modules::SaveSettingValue();
         },
         [] { return ReadNumber("SaveSensitivity"); }},
        {[](int n) {
             Modules::pointRunTerrain = -static_cast<float>(n);
             Modules::SavePointRunTerrain();
         },
         [] {
             std::string text = SaveLoadData::LoadData("SavePointRunTerrain", true);
             return text.empty() ? -1 : static_cast<int>(-SavedFormats::FromThousandths(text));
         }},
        {[](int n) {
             PreferenceStore::Current()->SetInt("SaveTotalUseGame", n);
             PreferenceStore::Current()->Flush();
         },
         [] { return PreferenceStore::Current()->GetInt("SaveTotalUseGame").value_or(-1); }},
        {[](int n) {
             Modules::bonusFirst = Modules::bonusWin = Modules::totalWin = n;
             Modules::SaveBonusWinFirst();
         },
         [] {
             auto parts = SavedFormats::SplitNumbers(SaveLoadData::LoadData("SaveBonusWinFirst", true), 3);
             return parts[0] == parts[1] && parts[1] == parts[2] && parts[0] > 0 ? parts[0] : -1;
         }},
        {[](int n) {
             Modules::codeHeroUse = std::to_string(n);
             Modules::SaveBodyHero();
         },
         [] { return ReadNumber("SaveBodyHero"); }},
    };
    return slots;
}

int Slots(int n) { return n % static_cast<int>(Slots().size()); }

class KillHarness : public ::testing::Test {
protected:
    KillHarness() {
        Log::SetQuiet(true);
        std::ofstream(dir / "machine-id") << "00112233445566778899aabbccddeeff\n";
    }
    ~KillHarness() override { Log::SetQuiet(false); }

    std::unique_ptr<PreferenceStore> Open() {
        auto store = PreferenceStore::Open({dir.str(), dir / "machine-id"});
        if (store) SaveLoadData::khoaBiMat = store->deviceIdentifier().substr(0, 5);
        return store;
    }

    // The writer: continues the sequence after the highest number in the store, reporting each
    // number once its writer has returned.
    [[noreturn]] void Writer(int report) {
        auto store = Open();
        if (!store) _exit(3);
        int n = 0;
        for (const Slot& s : Slots()) n = std::max(n, s.read());
        if (write(report, &kReady, sizeof kReady) != sizeof kReady) _exit(4);
        for (;;) {
            ++n;
            Slots()[static_cast<size_t>(Slots(n))].write(n);
            if (write(report, &n, sizeof n) != sizeof n) _exit(4);
        }
    }

    testing::TempDir dir;
};

TEST_F(KillHarness, EveryValueReadsAsItsOldOrItsNewValueAfterAKill) {
    const int slotCount = static_cast<int>(Slots().size());
    {
        auto store = Open();
        ASSERT_TRUE(store);
        for (int n = 1; n <= slotCount; ++n) Slots()[static_cast<size_t>(Slots(n))].write(n);
    }
    int acknowledged = slotCount;
    Pcg32 random(20240611u);
    int writesSeen = 0;

    for (int kill = 0; kill < kKills; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(pipeFds[0]);
            Writer(pipeFds[1]);
        }
        close(pipeFds[1]);

        // One kill in eight lands while the store opens (and recovers); the others after a few
        // writes, at a random moment of the next one, whatever the speed of the disk.
        if (random.Below(8) != 0) {
            int n = 0;
            for (int acks = static_cast<int>(random.Below(4)); acks >= 0;) {
                if (read(pipeFds[0], &n, sizeof n) != sizeof n) break;
                if (n == kReady) {
                    --acks;
                    continue;
                }
                ASSERT_EQ(n, acknowledged + 1);
                acknowledged = n;
                ++writesSeen;
                --acks;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(random.Below(1500)));
        }
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        int n = 0;
        while (read(pipeFds[0], &n, sizeof n) == sizeof n) {
            if (n == kReady) continue;
            ASSERT_EQ(n, acknowledged + 1);
            acknowledged = n;
            ++writesSeen;
        }
        close(pipeFds[0]);

        auto store = Open();
        ASSERT_TRUE(store) << "the store does not open after kill " << kill;
        int highest = 0;
        for (const Slot& s : Slots()) highest = std::max(highest, s.read());
        // Every returned write is kept; the write under way may or may not have landed.
        ASSERT_TRUE(highest == acknowledged || highest == acknowledged + 1)
            << "kill " << kill << ": highest " << highest << ", acknowledged " << acknowledged;
        for (int slot = 0; slot < slotCount; ++slot) {
            int expected = highest - ((highest - slot) % slotCount + slotCount) % slotCount;
            ASSERT_EQ(Slots()[static_cast<size_t>(slot)].read(), expected)
                << "kill " << kill << ", slot " << slot;
        }
        acknowledged = highest;
    }
    // The kills did land in the middle of writing, not only between launches.
    EXPECT_GT(writesSeen, kKills);
}

}  // namespace
}  // namespace tb
