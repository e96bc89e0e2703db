// Kills a game that buys coin packs through the local store over and over, at random moments
// between the player's confirmation and the credit (and now and then while it starts and credits
// what an earlier kill left), more than a hundred times. After every kill the saved coins are
// exactly one pack for every purchase the store took money for and that is no longer pending; a
// last clean start credits what is pending, so every paid purchase ends credited exactly once.
//
// The buyer is this test executable again, started with an environment variable: a fresh process
// with the real controller, the real catalogue and the local store with its payment sheet, over a
// real preference store in the test's folder.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "app/wiring/WireGame.h"
#include "monetization/Purchaser.h"
#include "platform/core/Log.h"
#include "platform/core/Pcg32.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/purchases/LocalPurchaseService.h"
#include "platform/purchases/PurchaseSheet.h"
#include "platform/ui/UISystem.h"
#include "state/Modules.h"
#include "state/ModulesFields.h"
#include "state/SaveLoadData.h"
#include "tests/prefs/TempDir.h"

namespace tb {
namespace {

constexpr const char* kDirVariable = "TB_PURCHASE_KILL_DIR";
constexpr const char* kPipeVariable = "TB_PURCHASE_KILL_PIPE";
// Set for the last start, which only credits what is pending: a purchase it began before the
// kill would be left pending again.
constexpr const char* kIdleVariable = "TB_PURCHASE_KILL_IDLE";
constexpr int kReady = -1;
constexpr int kPack = 5000;  // what "ProductCoinA" pays in settings/Purchases.json
constexpr int kKills = 120;

std::unique_ptr<PreferenceStore> OpenStore(const std::string& dir) {
    auto store = PreferenceStore::Open({dir, dir + "/machine-id"});
    if (store) SaveLoadData::khoaBiMat = store->deviceIdentifier().substr(0, 5);
    return store;
}

int SavedCoins() {
    const std::string text = SaveLoadData::LoadData("SaveCoin", true);
    return text.empty() ? 0 : Modules::IntParseFast(text);
}

void Report(int fd, int value) {
    if (write(fd, &value, sizeof value) != sizeof value) _exit(4);
}

// The buyer: starts the game's purchases, waits for the store (which hands back whatever an
// earlier kill left pending), then buys and confirms one pack after another, reporting the
// number of each purchase once its confirmation has returned.
[[noreturn]] void Buyer(const std::string& dir, int report) {
    Log::SetQuiet(true);
    WireGame();
    ModulesFields::RestoreDefaults();
    auto store = OpenStore(dir);
    if (!store) _exit(3);
    Modules::totalCoin = SavedCoins();
    PurchaseService::Install(std::make_unique<LocalPurchaseService>());
    auto* local = static_cast<LocalPurchaseService*>(&PurchaseService::Current());
    Engine engine(TB_ASSETS_DIR);
    UISystem::Install(engine);
    const Json scene = {{"objects", Json::array({{{"name", "Purchaser"},
                                                  {"components", Json::array({{{"type", "Purchaser"}}})}}})}};
    if (!engine.LoadSceneFromJson("Purchases", scene)) _exit(5);
    for (int i = 0; i < 600 && !(Purchaser::Instance && Purchaser::Instance->IsInitialized() &&
                                 local->PendingPurchases().empty());
         ++i)
        engine.Frame(1.0f / 60.0f);
    if (!Purchaser::Instance || !local->PendingPurchases().empty()) _exit(6);
    Report(report, kReady);
    if (std::getenv(kIdleVariable)) {
        for (;;) engine.Frame(1.0f / 60.0f);
    }
    for (;;) {
        Purchaser::Instance->BuyProductID("ProductCoinA");
        PurchaseSheet* sheet = local->sheet() ? local->sheet()->GetComponent<PurchaseSheet>() : nullptr;
        if (!sheet) _exit(7);
        sheet->Buy();  // what the sheet's Buy button does
        Report(report, std::stoi(local->PendingPurchases().back().transactionId.substr(6)));
        engine.Frame(1.0f / 60.0f);  // the report reaches the controller, which credits it
    }
}

// Runs before main when this executable is started as the buyer.
const bool kIsBuyer = [] {
    const char* dir = std::getenv(kDirVariable);
    const char* pipe = std::getenv(kPipeVariable);
    if (dir && pipe) Buyer(dir, std::atoi(pipe));
    return false;
}();

struct Ledger {
    int paid = 0;     // purchases the store took money for
    int pending = 0;  // of those, not yet credited
    int coins = 0;
};

Ledger ReadLedger(const std::string& dir) {
    auto store = OpenStore(dir);
    Ledger l;
    if (!store) return l;
    l.paid = store->GetInt(PurchaseService::kNextTransactionKey).value_or(1) - 1;
    PurchaseService::Install(std::make_unique<LocalPurchaseService>());
    l.pending = static_cast<int>(PurchaseService::Current().PendingPurchases().size());
    PurchaseService::Install(nullptr);
    l.coins = SavedCoins();
    return l;
}

class PurchaseKill : public ::testing::Test {
protected:
    PurchaseKill() {
        Log::SetQuiet(true);
        std::ofstream(dir / "machine-id") << "00112233445566778899aabbccddeeff\n";
    }
    ~PurchaseKill() override { Log::SetQuiet(false); }

    pid_t StartBuyer(int& readEnd, bool idle = false) {
        int fds[2];
        if (pipe(fds) != 0) return -1;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            setenv(kDirVariable, dir.str().c_str(), 1);
            setenv(kPipeVariable, std::to_string(fds[1]).c_str(), 1);
            if (idle) setenv(kIdleVariable, "1", 1);
            execl("/proc/self/exe", "purchase-buyer", static_cast<char*>(nullptr));
            _exit(9);
        }
        close(fds[1]);
        readEnd = fds[0];
        return pid;
    }

    testing::TempDir dir;
};

TEST_F(PurchaseKill, EveryConfirmedPurchaseIsCreditedExactlyOnce) {
    Pcg32 random(20270102u);
    int confirmed = 0;  // the highest purchase number a buyer reported as confirmed
    int killsMidPurchase = 0;
    int creditsAtStart = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const Ledger before = ReadLedger(dir.str());
        int readEnd = -1;
        const pid_t pid = StartBuyer(readEnd);
        ASSERT_GT(pid, 0);
        int n = 0;
        bool ready = false;
        // One kill in eight lands while the buyer starts and credits what is pending; the others
        // after a few purchases, at a random moment of the next one.
        if (random.Below(8) != 0) {
            for (int acks = static_cast<int>(random.Below(3)); acks >= 0;) {
                if (read(readEnd, &n, sizeof n) != sizeof n) break;
                if (n == kReady) {
                    ready = true;
                    continue;
                }
                confirmed = std::max(confirmed, n);
                --acks;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(random.Below(3000)));
        }
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the buyer stopped by itself, status " << WEXITSTATUS(status);
        while (read(readEnd, &n, sizeof n) == sizeof n) {
            if (n == kReady) {
                ready = true;
            } else {
                confirmed = std::max(confirmed, n);
            }
        }
        close(readEnd);

        const Ledger after = ReadLedger(dir.str());
        SCOPED_TRACE("kill " + std::to_string(kill));
        ASSERT_GE(after.paid, confirmed) << "a confirmed purchase is on the store's books";
        ASSERT_LE(after.pending, 1) << "a buyer credits what was left before it buys again";
        ASSERT_EQ(after.coins, kPack * (after.paid - after.pending))
            << "paid " << after.paid << ", pending " << after.pending;
        if (after.pending == 1) ++killsMidPurchase;
        if (ready && before.pending == 1) ++creditsAtStart;
    }
    // A last start, left alone until it is ready, credits whatever is still pending.
    int readEnd = -1;
    const pid_t pid = StartBuyer(readEnd, /*idle=*/true);
    int n = 0;
    ASSERT_EQ(read(readEnd, &n, sizeof n), static_cast<ssize_t>(sizeof n));
    ASSERT_EQ(n, kReady);
    ::kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(readEnd);
    const Ledger last = ReadLedger(dir.str());
    EXPECT_EQ(last.pending, 0);
    EXPECT_GE(last.paid, confirmed);
    EXPECT_EQ(last.coins, kPack * last.paid);
    // The kills did fall between a confirmation and its credit, and those were credited later.
    EXPECT_GT(killsMidPurchase, 5);
    EXPECT_GT(creditsAtStart, 5);
    std::cout << "paid " << last.paid << ", kills between confirmation and credit " << killsMidPurchase
              << ", credited at a later start " << creditsAtStart << "\n";
}

}  // namespace
}  // namespace tb
