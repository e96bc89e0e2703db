// The notice about saved progress on the real scene: told once, in front of the menu only, in the
// player's language, naming where a damaged file was kept; a healthy store says nothing.

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "flow/MessageSaveNotice.h"
#include "tests/dialogs/DialogsFixture.h"

namespace tb::testing {
namespace {

class SaveNoticeTest : public DialogsTest {
protected:
    void SetUp() override { MessageSaveNotice::ForgetTold(); }
    void TearDown() override { MessageSaveNotice::ForgetTold(); }

    // The store reopened over a file that is not a store of ours, as a crash mid-copy or a
    // hand edit leaves it.
    void DamageTheStore() {
        store.reset();
        std::ofstream(dir / PreferenceStore::kFileName, std::ios::binary | std::ios::trunc)
            << "not a database at all";
        store = OpenStore(kMachineA);
        ASSERT_EQ(store->health(), PreferenceStore::Health::damagedSetAside);
    }
    MessageSaveNotice* Notice() const {
        return page->saveNoticeBox ? page->saveNoticeBox->GetComponent<MessageSaveNotice>() : nullptr;
    }
    bool Open() const { return page->saveNoticeBox->activeSelf(); }
};

TEST_F(SaveNoticeTest, AHealthyStoreSaysNothing) {
    LoadWithDialogs();
    if (HasFatalFailure()) return;
    ASSERT_NE(Notice(), nullptr);
    Frames(30);
    EXPECT_FALSE(Open());
}

TEST_F(SaveNoticeTest, ADamagedStoreIsToldOnceInFrontOfTheMenuInThePlayersLanguage) {
    DamageTheStore();
    if (HasFatalFailure()) return;
    struct Language {
        int index;
        const char* words;  // a piece of the note in that language
    };
    for (const Language& language : {Language{0, "could not be read"}, Language{1, "Не удалось прочитать"},
                                     Language{7, "セーブデータを読み込めなかった"}}) {
        SCOPED_TRACE(language.index);
        MessageSaveNotice::ForgetTold();
        Modules::indexLanguage = language.index;
        LoadWithDialogs();
        if (HasFatalFailure()) return;
        ASSERT_NE(Notice(), nullptr);
        ASSERT_GE(FramesUntil([&] { return Open(); }, 5), 0);
        EXPECT_EQ(Notice()->shown(), MessageSaveNotice::Kind::damaged);
        const std::string& note = Notice()->textNote->text;
        EXPECT_NE(note.find(language.words), std::string::npos) << note;
        EXPECT_EQ(Notice()->textPath->text, store->keptAs());
        EXPECT_FALSE(store->keptAs().empty());
        // The menu's tap does not start a run under it, and OK closes it for good.
        EXPECT_TRUE(page->AnyDialogOpen());
        ASSERT_TRUE(Click("ButtonOk"));
        ASSERT_GE(FramesUntil([&] { return !Open(); }, 60), 0);
        page->ResetGame();
        Frames(30);
        EXPECT_FALSE(Open());
    }
}

TEST_F(SaveNoticeTest, ARunIsNotInterruptedTheNoticeWaitsForTheMenu) {
    DamageTheStore();
    if (HasFatalFailure()) return;
    LoadWithDialogs();
    if (HasFatalFailure()) return;
    ASSERT_GE(FramesUntil([&] { return Open(); }, 5), 0);
    ASSERT_TRUE(Click("ButtonOk"));
    ASSERT_GE(FramesUntil([&] { return !Open(); }, 60), 0);
    // Something new to tell arrives as the player starts a run.
    MessageSaveNotice::ForgetTold();
    StartRun();
    if (HasFatalFailure()) return;
    Frames(60);
    EXPECT_FALSE(Open());
    Modules::statusGame = StatusGame::menu;
    page->ResetGame();
    ASSERT_GE(FramesUntil([&] { return Open(); }, 5), 0);
}

// A real full disk (a small tmpfs, filled after the game started; needs the right to mount, which the
// CI runner has): the refused save is told once, and the next ones are the same news.
TEST_F(SaveNoticeTest, AFullDiskIsToldOnceWhenTheMenuComesBack) {
    TempDir mountPoint;
    if (::mount("tmpfs", mountPoint.str().c_str(), "tmpfs", 0, "size=512k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    store.reset();
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{mountPoint.str()};
    store = PreferenceStore::Open({mountPoint / "prefs", dir / "machine-id"});
    ASSERT_TRUE(store);
    LoadWithDialogs();
    if (HasFatalFailure()) return;
    Frames(10);
    ASSERT_FALSE(Open());

    {
        std::ofstream fill(mountPoint / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (fill.write(block.data(), block.size())) {
        }
    }
    for (int i = 0; i < 400 && !store->hasUnsaved(); ++i)
        store->SetString("SaveLongText" + std::to_string(i % 40), std::string(2000, 'a' + i % 26));
    ASSERT_TRUE(store->hasUnsaved()) << "the disk never filled";
    ASSERT_GE(FramesUntil([&] { return Open(); }, 5), 0);
    EXPECT_EQ(Notice()->shown(), MessageSaveNotice::Kind::unsaved);
    ASSERT_TRUE(Click("ButtonOk"));
    ASSERT_GE(FramesUntil([&] { return !Open(); }, 60), 0);
    store->SetInt("SaveCoin", 5);
    Frames(30);
    EXPECT_FALSE(Open());
    store.reset();  // before the tmpfs goes
}

}  // namespace
}  // namespace tb::testing
