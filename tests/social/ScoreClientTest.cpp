// The score client against the real score server: the ranking filler on the shipped list template,
// the competitor list before a run, race tallies that are neither lost nor sent twice, the
// install's secret, and row pictures.

#include <stb/stb_image_write.h>

#include "platform/prefs/InstallSecret.h"
#include "platform/render/Texture.h"
#include "tests/social/SocialFixture.h"
#include "tests/web/LoopbackServer.h"

namespace tb::testing {
namespace {

std::string Png(int width, int height) {
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 180);
    std::string out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<char*>(data), static_cast<size_t>(size));
        },
        &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

class ScoreClientTest : public SocialTest {
protected:
    // The page's world tab as the filler's caller, on the shipped template.
    RankingTarget WorldTab() {
        return {board,
                board->listTempWorld.Get(),
                board->parentListWorld.Get(),
                board->pointListWorld,
                board->panelLoadingB.Get(),
                &board->panelTopWorld,
                &board->listAvatarWorld};
    }
    LoadListEnemy* Competitors() {
        GameObject* resources = engine.CreateObject("ListResources");
        return resources->AddComponent<LoadListEnemy>();
    }
};

TEST_F(ScoreClientTest, RankingAnswersFillTheRowsTheyCanAndNumberThemAsTheServerDid) {
    page->containAchievement->SetActive(true);
    struct Case {
        const char* what;
        const char* answer;
        std::vector<std::string> rows;  // "index name score"
        std::vector<bool> tinted;
        bool filled;
    };
    const Case cases[] = {
        {"an empty row still counts", "A;Null;10\n\nB;Null;5", {"1 A 10", "3 B 5"}, {false, true}, true},
        {"extra fields are ignored", "A;Null;10;x;y", {"1 A 10"}, {false}, true},
        {"short rows and bad scores are skipped",
         "A;Null;10\nonly-a-name\nC;Null;ten\nD;Null;7\nE;Null;-\n",
         {"1 A 10", "4 D 7"},
         {false, true},
         true},
        {"nothing showable: no sample row either", "broken\n;;", {}, {}, true},
        {"null fills nothing", "null", {}, {}, false},
        {"the empty text fills nothing", "", {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board->panelTopWorld = nullptr;
        board->panelLoadingB->SetActive(true);
        GameObject* panel = FillRankingList(WorldTab(), c.answer);
        EXPECT_EQ(panel != nullptr, c.filled);
        EXPECT_EQ(board->panelLoadingB->activeSelf(), !c.filled);
        if (!panel) continue;
        EXPECT_EQ(panel->parent(), board->parentListWorld.Get());
        EXPECT_EQ(Rows(panel), c.rows);
        std::vector<bool> tinted;
        for (GameObject* row : FindDescendant(panel, "Content")->children()) {
            if (row->activeSelf())
                tinted.push_back(row->GetComponent<Image>()->color == Modules::colorListLine);
        }
        EXPECT_EQ(tinted, c.tinted);
        engine.DestroyImmediate(panel);
    }
}

TEST_F(ScoreClientTest, ANewFillReplacesTheOldPanelAndAPictureLandsInItsOwnRowsSlotCutTo128) {
    LoopbackServer pictures;
    pictures.server.Get("/wide.png", [](const httplib::Request&, httplib::Response& r) {
        r.set_content(Png(200, 90), "image/png");
    });
    pictures.server.Get("/missing.png",
                        [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
    pictures.Start();
    page->containAchievement->SetActive(true);
    const Handle<GameObject> first = FillRankingList(WorldTab(), "Old;Null;1");
    ASSERT_TRUE(first);
    const std::string answer =
        "A;" + pictures.base() + "/missing.png;30\n\nB;" + pictures.base() + "/wide.png;20\nC;Null;10";
    GameObject* panel = FillRankingList(WorldTab(), answer);
    ASSERT_NE(panel, nullptr);
    Frames(1);
    EXPECT_FALSE(first);  // the old panel is gone
    const auto avatarOf = [&](int shownRow) {
        std::vector<GameObject*> rows;
        for (GameObject* row : FindDescendant(panel, "Content")->children())
            if (row->activeSelf()) rows.push_back(row);
        return rows.at(static_cast<size_t>(shownRow))->Find("Avatar")->GetComponent<Image>();
    };
    const Sprite placeholder = avatarOf(0)->sprite;
    ASSERT_TRUE(Until([&] { return (*board->listAvatarWorld)[2].hasPicture(); }));
    Frames(10);
    const RankingPictures& slots = board->listAvatarWorld;
    ASSERT_EQ(slots->size(), 4u);            // one a line of the answer
    EXPECT_FALSE((*slots)[0].hasPicture());  // the failed download
    EXPECT_FALSE((*slots)[1].hasPicture());  // the empty line
    EXPECT_FALSE((*slots)[3].hasPicture());  // "Null"
    const Texture* shown = avatarOf(1)->sprite.runtimeTexture.get();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width(), 128);
    EXPECT_EQ(shown->height(), 90);
    EXPECT_EQ(avatarOf(1)->sprite.pivot, (Vec2{0, 0}));
    EXPECT_EQ(avatarOf(0)->sprite, placeholder);  // a failed picture leaves the avatar as it was
    EXPECT_EQ(avatarOf(2)->sprite, placeholder);
}

TEST_F(ScoreClientTest, TheCompetitorsAreTheCountrysPlayersAtOrAboveThePlayersBest) {
    ASSERT_EQ(server.AddPlayer("c-50", "Fifty", 50, "DE"), "Done");
    ASSERT_EQ(server.AddPlayer("c-120", "OneTwenty", 120, "DE"), "Done");
    ASSERT_EQ(server.AddPlayer("c-100", "Hundred", 100, "DE"), "Done");
    ASSERT_EQ(server.AddPlayer("c-900", "Elsewhere", 900, "FR"), "Done");
    Modules::totalScore = 100;
    LoadListEnemy* list = Competitors();
    list->CallStart();
    ASSERT_TRUE(Until([&] { return Modules::fbHighScore.size() >= 3; }));
    Frames(5);
    // The player's own post is in its country's list too, after the earlier 100.
    EXPECT_EQ(Modules::fbNameEnemy, (std::vector<std::string>{"OneTwenty", "Hundred", "Tess"}));
    EXPECT_EQ(Modules::fbHighScore, (std::vector<float>{120, 100, 100}));
    EXPECT_EQ(Modules::fbAvatarEnemy, (std::vector<std::string>{"Null", "Null", "Null"}));

    // The next run's list starts over and drops the chain still waiting from the run before.
    server.Stop();
    list->CallStart();
    EXPECT_TRUE(Modules::fbHighScore.empty());
    list->CallStart();
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(Until([&] { return Modules::fbHighScore.size() >= 3; }, 40));
    Frames(120);
    EXPECT_EQ(Modules::fbHighScore.size(), 3u);  // one list, not two
}

TEST_F(ScoreClientTest, ARaceWonDuringAPostSurvivesItsDoneAndTwoOwnersPostingAtOnceSendTheTalliesOnce) {
    Modules::winNow = 2;
    Modules::loseNow = 1;
    page->containAchievement->SetActive(true);
    LoadListEnemy* list = Competitors();
    board->CallStart();  // the page's post
    list->CallStart();   // and the competitor list's, in the same frame
    ASSERT_TRUE(ScorePost::InFlight());
    Modules::winNow += 1;  // a race won while the post is under way
    ASSERT_TRUE(Until([&] { return board->statusPost && list->statusPost; }));
    EXPECT_EQ(Modules::winNow, 1);
    EXPECT_EQ(Modules::loseNow, 0);
    EXPECT_EQ(server.Ranking("GetDataMultiplayerTB.php"), "Tess;Null;2");

    board->CallStart();  // the next post carries the one left
    ASSERT_TRUE(Until([&] { return !ScorePost::InFlight() && Modules::winNow == 0; }));
    EXPECT_EQ(server.Ranking("GetDataMultiplayerTB.php"), "Tess;Null;3");
}

TEST_F(ScoreClientTest, ThePostCarriesTheInstallsSecretAndNullForAMissingPicture) {
    Modules::fbLinkAvatar = "";
    const WebFormFields form = score::PostForm("id-1", {3, 2, 1}, "s3cret");
    const WebFormFields expected = {{"table", "useTrundlebolt"},
                                    {"idUser", "id-1"},
                                    {"name", "Tess"},
                                    {"avatar", "Null"},
                                    {"score", "100"},
                                    {"country", "DE"},
                                    {"win", "3"},
                                    {"lose", "2"},
                                    {"fail", "1"},
                                    {"secret", "s3cret"}};
    EXPECT_EQ(form, expected);

    // The secret is kept for the user alone and stays the same; the server then refuses this
    // device's id to anyone without it.
    const std::string secret = ScorePost::Secret();
    EXPECT_EQ(secret.size(), 64u);
    const std::filesystem::path file =
        std::filesystem::path(store->path()).parent_path() / InstallSecret::kFileName;
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ScorePost::Reset();
    EXPECT_EQ(ScorePost::Secret(), secret);

    bool stored = false;
    ScorePost::Ask([&](bool ok) { stored = ok; });
    ASSERT_TRUE(Until([&] { return !ScorePost::InFlight(); }));
    EXPECT_TRUE(stored);
    EXPECT_EQ(server.AddPlayer(store->deviceIdentifier(), "Mallory", 99999, "DE"), "Err");
    EXPECT_EQ(server.Ranking("GetScoreTB.php"), "Tess;Null;100");
}

}  // namespace
}  // namespace tb::testing
