// The rate box and the open-address call behind it: the store page from the settings, opened
// once, the prompt never offered again; only web addresses reach the system.

#include "flow/MessageRate.h"
#include "platform/device/OpenAddress.h"
#include "tests/dialogs/DialogsFixture.h"

namespace tb::testing {
namespace {

class RateTest : public DialogsTest {
protected:
    RateTest() {
        OpenAddress::SetHandler([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
    }
    ~RateTest() override { OpenAddress::SetHandler({}); }
    void SetUp() override {
        LoadWithDialogs();
        if (HasFatalFailure()) return;
        page->ButtonRateClick();  // the menu's rate button opens the box
        Frames(30);
        ASSERT_TRUE(page->rateBox->activeSelf());
    }
    // The menu offers the box a second after it comes back, from the third launch on.
    bool OfferedAtTheNextMenu() {
        Modules::totalUseGame = 3;
        page->ResetGame();
        Frames(90);
        return page->rateBox->activeSelf();
    }
    std::vector<std::string> opened;
};

TEST_F(RateTest, RateOpensTheStorePageOnceAndTheBoxIsNeverOfferedAgain) {
    auto* rate = page->rateBox->GetComponent<MessageRate>();
    EXPECT_EQ(rate->textTitle->text, "REVIEW");
    ASSERT_TRUE(Click("ButtonRate"));
    EXPECT_EQ(
        opened,
        (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.trundlebolt.game"}));
    EXPECT_EQ(Modules::clickRate, 1);
    EXPECT_EQ(Saved("SaveRateGame"), "1");
    ASSERT_GE(FramesUntil([&] { return !page->rateBox->activeSelf(); }, 60), 0);
    EXPECT_FALSE(OfferedAtTheNextMenu());
}

TEST_F(RateTest, CloseOnlyClosesTheBox) {
    ASSERT_TRUE(Click("ButtonCloseRate"));
    ASSERT_GE(FramesUntil([&] { return !page->rateBox->activeSelf(); }, 60), 0);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(Modules::clickRate, 0);
    EXPECT_TRUE(OfferedAtTheNextMenu());
}

TEST(StoreAddress, TheDetailsPageCarriesThePackageAsItsEncodedIdentifier) {
    EXPECT_EQ(MessageRate::DetailsAddress("https://play.google.com/", "com.example.game"),
              "https://play.google.com/store/apps/details?id=com.example.game");
    EXPECT_EQ(MessageRate::DetailsAddress("https://store.test", "a&b=c d"),
              "https://store.test/store/apps/details?id=a%26b%3Dc%20d");
}

TEST(OpenAddressCall, OnlyWebAddressesAreHandedOn) {
    std::vector<std::string> opened;
    OpenAddress::SetHandler([&](const std::string& a) {
        opened.push_back(a);
        return true;
    });
    Log::SetQuiet(true);
    for (const char* bad : {"", "play.google.com", "file:///etc/passwd", "javascript:alert(1)", "https://",
                            "https:///path", "https://host/a b", "https://host/\n--flag"}) {
        EXPECT_FALSE(OpenAddress::Open(bad)) << bad;
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(OpenAddress::Open("HTTPS://play.google.com/store"));
    EXPECT_TRUE(OpenAddress::Open("http://127.0.0.1:8470/x?y=1"));
    EXPECT_EQ(opened.size(), 2u);
    OpenAddress::SetHandler({});
    // Without a desktop the system's handler only logs.
    EXPECT_FALSE(OpenAddress::Open("https://play.google.com"));
    Log::SetQuiet(false);
}

}  // namespace
}  // namespace tb::testing
