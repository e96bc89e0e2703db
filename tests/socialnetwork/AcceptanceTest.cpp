// The social network's rules on the scripted double, answer by answer: the login bonus, the
// friends leaderboard exchange, the friends list and the competitor list, invitations against
// the day's cap and the share's hero.

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <fstream>

#include "social/MessageInviteFB.h"
#include "social/MessageLoginSocial.h"
#include "social/MessageShareFB.h"
#include "tests/socialnetwork/SocialNetworkFixture.h"

namespace tb::testing {
namespace {

using Kind = ScriptedSocialNetwork::Kind;

// Six entries, each there for a rule. Against a best of 1200, Mary (1500), Tess (1200) and Mallory
// (5000) can become competitors and Bob (900) cannot. Id 13 has no name and id 14 no score, so
// four rows remain, numbered in the answer's order and not sorted by score. Mallory's id is not a
// number: the row is shown, but no picture is requested and the avatar stays "Null".
constexpr const char* kFriends = R"({"data": [
  {"score": 1500, "user": {"name": "Mary Jane Watson", "id": "11"}},
  {"score": 900, "user": {"name": "Bob", "id": "12"}},
  {"score": 1200, "user": {"name": "Tess", "id": "1001"}},
  {"score": 700, "user": {"id": "13"}},
  {"user": {"name": "No Score", "id": "14"}},
  {"score": 5000, "user": {"name": "Mallory", "id": "../../me/scores"}}
]})";

// Every request waits in the double until the test answers it, so a test decides the order of
// events and can look at the state between a request and its answer. Requests are answered in the
// order they were asked.
class AcceptanceTest : public ScriptedSocialTest {
protected:
    // Logs in as user 1001 and answers the profile: name "Tess", no picture.
    void LogIn() {
        // The queue must be empty on entry, because the first check expects exactly one pending
        // request. A failed ASSERT here ends only this helper; the calling test carries on.
        social->FBlogin();
        ASSERT_EQ(net->pending(), 1u);
        ASSERT_EQ(net->next().kind, Kind::readLogin);
        net->AnswerLogin({.loggedIn = true}, "1001");
        // publish permission, name, picture
        ASSERT_EQ(net->pending(), 3u);
        // The read login's answer sets off three requests together, so they are answered in the
        // order they were asked. The failed picture does not undo the login, and it leaves the
        // queue empty for the caller's own pending counts.
        net->AnswerLogin({.loggedIn = true});
        ASSERT_EQ(net->next().path, "/me?fields=first_name");
        net->AnswerGraphJson(R"({"first_name": "Tess", "id": "1001"})");
        ASSERT_EQ(net->next().path, "/me/picture?type=square&height=128&width=128");
        net->AnswerGraphError("HTTP 404");
    }
    // Gives the value of the first form field, so it relies on the score being the first one sent.
    // The texts in angle brackets stand for a missing post or an empty form and make a failed
    // comparison say which it was; the pending check comes first so that next() is not asked on an
    // empty queue.
    std::string PostedScore() {
        if (net->pending() == 0 || net->next().path != "/me/scores") return "<no post>";
        return net->next().form.empty() ? "<empty>" : net->next().form[0].second;
    }
};

TEST_F(AcceptanceTest, LoginPaysItsBonusOnce) {
    EXPECT_EQ(net->history().size(), 0u) << "nothing is asked before the player logs in";
    struct Case {
        const char* bonusBefore;
        int coinsBefore, coinsAfter;
    } cases[] = {{"No", 200, 10200}, {"Yes", 10200, 10200}};
    // The first login turns 200 coins into 10200, a bonus of 10000, and marks it as paid. The
    // second starts with the mark at "Yes" and must leave 10200 as it is.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bonusBefore);
        Modules::bonusFacebook = c.bonusBefore;
        Modules::totalCoin = c.coinsBefore;
        LogIn();
        EXPECT_EQ(Modules::totalCoin, c.coinsAfter);
        EXPECT_EQ(Modules::bonusFacebook, "Yes");
        EXPECT_EQ(Saved("SaveBonusFacebook"), "Yes");
        EXPECT_EQ(Modules::fbID, "1001");
        EXPECT_EQ(Modules::fbName, "Tess");
    }
    // The history keeps answered requests too and runs on over both logins, so entries 0 and 1 are
    // the read login and the publish permission of the first one.
    EXPECT_EQ(net->history()[0].permissions,
              (std::vector<std::string>{"user_friends", "public_profile", "email"}));
    EXPECT_EQ(net->history()[1].permissions, (std::vector<std::string>{"publish_actions"}));
}

TEST_F(AcceptanceTest, FailedOrCancelledLoginChangesNothing) {
    Modules::totalCoin = 200;
    social->FBlogin();
    net->AnswerLogin({.error = "HTTP 500"});
    social->FBlogin();
    net->AnswerLogin({.cancelled = true});
    // Neither outcome may go on to the permission, name and picture requests that follow a
    // successful login.
    EXPECT_EQ(net->pending(), 0u);
    EXPECT_EQ(Modules::totalCoin, 200);
    EXPECT_EQ(Modules::bonusFacebook, "No");
    EXPECT_EQ(Modules::fbID, "Null");
}

// PostScore first reads the score stored for the player, then posts the higher of that and the
// local best. With a best of 1200, a stored 1100 posts 1200 as new, while a stored 1500 posts 1500
// again and is not new. An answer without a score counts as nothing stored, so 1200 goes out.
TEST_F(AcceptanceTest, CheckReadDecidesWhatIsPosted) {
    LogIn();
    struct Case {
        const char* name;
        const char* stored;  // the check read's answer
        const char* posted;
        bool postNew;
        bool postFails;
    } cases[] = {
        {"best above the stored score", R"({"data":[{"score":1100,"user":{"name":"Tess","id":"1001"}}]})",
         "1200", true, false},
        {"stored score above the best", R"({"data":[{"score":1500,"user":{"name":"Tess","id":"1001"}}]})",
         "1500", false, false},
        {"nothing stored yet", R"({"data":[]})", "1200", true, true},
        {"no data list at all", R"({"error":{"message":"x"}})", "1200", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one exchange object, so its state is put back each time; otherwise the
        // 1500 read in the second case could still count in the third, whose answer holds no
        // score.
        social->oldScore = 0;
        social->isPostDone = false;
        Modules::totalScore = 1200;
        social->PostScore(true);
        ASSERT_EQ(net->pending(), 1u);
        EXPECT_EQ(net->next().path, "/1001/scores");
        EXPECT_EQ(net->next().method, GraphMethod::get);
        net->AnswerGraphJson(c.stored);
        EXPECT_EQ(PostedScore(), c.posted);
        EXPECT_EQ(net->next().method, GraphMethod::post);
        EXPECT_EQ(social->postNewScore, c.postNew);
        // The check read's answer alone does not finish the exchange; the flag waits for the
        // answer to the post.
        EXPECT_FALSE(social->isPostDone);
        if (c.postFails) {
            net->AnswerGraphError("HTTP 500");
        } else {
            net->AnswerGraphJson(R"({"success": true})");
        }
        EXPECT_TRUE(social->isPostDone) << "a post is done even when it failed";
        EXPECT_EQ(net->pending(), 0u);
    }
}

TEST_F(AcceptanceTest, FriendsAnswerGivesRowsTintAndCompetitors) {
    LogIn();
    Modules::totalScore = 1200;
    struct Case {
        int countryEnemy;
        bool getEnemy;
        std::vector<std::string> names;
        std::vector<float> scores;
        std::vector<std::string> avatars;
    } cases[] = {
        {0,
         true,
         {"Mary", "Tess", "Mallory"},
         {1500, 1200, 5000},
         {"http://127.0.0.1:8766/11/picture?g&width=128&height=128",
          "http://127.0.0.1:8766/1001/picture?g&width=128&height=128", "Null"}},
        {1, true, {"kept"}, {1}, {"kept"}},   // competitors come from the country list
        {0, false, {"kept"}, {1}, {"kept"}},  // the page's read leaves them alone
    };
    // Competitors are taken from this answer only when countryEnemy is 0 and getEnemy is set. They
    // are the entries at or above the best of 1200, so Tess's equal score is in and Bob's 900 is
    // out. The rows are the same in all three cases.
    for (const Case& c : cases) {
        SCOPED_TRACE("countryEnemy " + std::to_string(c.countryEnemy) + (c.getEnemy ? " getEnemy" : ""));
        Modules::countryEnemy = c.countryEnemy;
        // The placeholder entries tell an untouched list from a refilled one: in the first case
        // they must be gone, in the other two they must survive.
        Modules::fbNameEnemy = {"kept"};
        Modules::fbHighScore = {1};
        Modules::fbAvatarEnemy = {"kept"};
        // This address is put in front of the picture path to make the competitors' avatar links,
        // so the expected links above start with it.
        social->graphAddress = "http://127.0.0.1:8766";
        // The answer clears this flag, so it holds for one read only and has to be set again
        // before each GetScores that should fill the competitors.
        social->getEnemy = c.getEnemy;
        social->isGetDone = false;
        social->GetScores();
        ASSERT_EQ(net->pending(), 1u);
        EXPECT_EQ(net->next().path, "/app/scores?fields=score,user.limit(30)");
        net->AnswerGraphJson(kFriends);
        EXPECT_TRUE(social->isGetDone);
        EXPECT_FALSE(social->getEnemy);
        ASSERT_TRUE(social->panelGetInfo);
        // Entries without a name or a score are left out; the first word of a name is shown.
        EXPECT_EQ(Rows(social->panelGetInfo.Get()),
                  (std::vector<std::string>{"1 Mary 1500", "2 Bob 900", "3 Tess 1200", "4 Mallory 5000"}));
        GameObject* content = FindDescendant(social->panelGetInfo.Get(), "Content");
        ASSERT_NE(content, nullptr);
        for (size_t i = 0; i < content->children().size(); ++i) {
            // The index counts from 0, so the tinted rows are those numbered 2 and 4.
            const Image* background = content->children()[i]->GetComponent<Image>();
            ASSERT_NE(background, nullptr);
            EXPECT_EQ(background->color == Modules::colorListLine, i % 2 == 1) << "row " << i + 1;
        }
        EXPECT_EQ(Modules::fbNameEnemy, c.names);
        EXPECT_EQ(Modules::fbHighScore, c.scores);
        EXPECT_EQ(Modules::fbAvatarEnemy, c.avatars);
        // A picture is asked for every entry whose id is a number, and for no other.
        std::vector<std::string> asked;
        // Answering until nothing is left also empties the queue, which the next case needs for
        // its check of a single pending request.
        while (net->pending() > 0) {
            asked.push_back(net->next().path);
            net->AnswerGraphError("HTTP 404");
        }
        EXPECT_EQ(asked, (std::vector<std::string>{"/11/picture?g&width=128&height=128",
                                                   "/12/picture?g&width=128&height=128",
                                                   "/1001/picture?g&width=128&height=128"}));
    }
}

// The page and the competitor list both drive the exchange: each read keeps its kind and the
// exchanges run one after the other, so the friends' answer is never taken as the check read.
TEST_F(AcceptanceTest, ExchangesRunOneAtATime) {
    LogIn();
    Modules::totalScore = 1200;
    Modules::countryEnemy = 0;
    // Three exchanges are started before anything is answered. They must come out as five requests
    // in a row: check read, post, check read, post, friends' read.
    social->PostScore(true);  // the page
    social->PostScore(true);  // the competitor list
    // The flag is set while both posts are still waiting, and it must still hold when the friends'
    // answer arrives last; the competitor names at the end show that it did.
    social->getEnemy = true;
    social->GetScores();  // a caller that did not wait
    ASSERT_EQ(net->pending(), 1u) << "one request at a time";
    net->AnswerGraphJson(R"({"data":[{"score":1100,"user":{"name":"Tess","id":"1001"}}]})");
    EXPECT_EQ(PostedScore(), "1200");
    net->AnswerGraphJson(R"({"success":true})");
    ASSERT_EQ(net->next().path, "/1001/scores");
    // The stored score now equals the best, and 1200 is posted all the same: an equal score does
    // not skip the post.
    net->AnswerGraphJson(R"({"data":[{"score":1200,"user":{"name":"Tess","id":"1001"}}]})");
    EXPECT_EQ(PostedScore(), "1200");
    net->AnswerGraphJson(R"({"success":true})");
    ASSERT_EQ(net->next().path, "/app/scores?fields=score,user.limit(30)");
    net->AnswerGraphJson(kFriends);
    // The value is the one from the second check read. Had the friends' answer been taken as a
    // check read, a friend's score such as Mary's 1500 could have ended up here and been posted as
    // the player's.
    EXPECT_EQ(social->oldScore, 1200) << "the friends' scores never become the player's";
    EXPECT_EQ(Modules::fbNameEnemy, (std::vector<std::string>{"Mary", "Tess", "Mallory"}));
}

// Each invited friend pays 300 coins, limited by what is left of the cap. Five friends pay 1500
// and take the cap from 5000 to 3500; twenty would pay 6000, but get the remaining 3500 and leave
// 0. An empty object or an empty text pays nothing.
TEST_F(AcceptanceTest, InvitationsPayUpToTheDailyCap) {
    auto* invite = page->inviteFBBox ? page->inviteFBBox->GetComponent<MessageInviteFB>() : nullptr;
    ASSERT_NE(invite, nullptr) << "the scene's invite dialog";
    struct Case {
        const char* name;
        const char* answer;
        int capBefore, paid, capAfter;
    } cases[] = {
        {"5 friends", R"({"request":"1","to":"1,2,3,4,5"})", 5000, 1500, 3500},
        {"20 friends", R"({"request":"2","to":"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20"})", 3500,
         3500, 0},
        {"cancelled", "{}", 5000, 0, 5000},
        {"failed", "", 5000, 0, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Modules::totalCoin = 100;
        Modules::coinMaxInvite = c.capBefore;
        // The typed codes are split at the comma, trimmed and put in upper case before they become
        // the request's recipients.
        invite->inputCodes->SetText("k7q2md, AB3CDE");
        invite->ButtonInviteClick();
        ASSERT_EQ(net->pending(), 1u);
        ASSERT_EQ(net->next().kind, Kind::appRequest);
        EXPECT_EQ(net->next().request.to, (std::vector<std::string>{"K7Q2MD", "AB3CDE"}));
        EXPECT_EQ(net->next().request.message, "Come play this great game!");
        EXPECT_EQ(net->next().request.title, "INVITE FRIENDS");
        EXPECT_EQ(net->next().request.maxRecipients, 100);
        // The pay follows the ids in the answer's "to" list and not the codes typed: two codes go
        // out in each case, yet the first one pays for five friends.
        net->AnswerDialog({.rawText = c.answer});
        EXPECT_EQ(Modules::totalCoin, 100 + c.paid);
        EXPECT_EQ(Modules::coinMaxInvite, c.capAfter);
        // The saved cap is pinned only where something was paid, 3500 and then 0; in the last two
        // cases both sides read the same saved value.
        EXPECT_EQ(Saved("SaveCheckInviteFB"), Modules::coinMaxInvite == 5000 && c.paid == 0
                                                  ? Saved("SaveCheckInviteFB")
                                                  : std::to_string(c.capAfter));
    }
}

TEST_F(AcceptanceTest, ShareUnlocksTheHeroOnce) {
    Modules::indexLanguage = 0;
    Modules::totalScore = 1234;
    Modules::listHeroUnlock = {"001"};
    auto* share = page->shareFBBox ? page->shareFBBox->GetComponent<MessageShareFB>() : nullptr;
    ASSERT_NE(share, nullptr) << "the scene's share dialog";
    const std::string game = AllLanguages::gameName;
    ASSERT_FALSE(game.empty());
    // The second pass starts with "002" already unlocked, so it shows that sharing again adds no
    // duplicate and that a cancelled share takes nothing back.
    for (const char* outcome : {"shared", "cancelled"}) {
        SCOPED_TRACE(outcome);
        share->ButtonShareClick();
        ASSERT_EQ(net->pending(), 1u);
        const ShareLinkContent& content = net->next().share;
        EXPECT_EQ(content.title, "Vornaby Squad Run");
        EXPECT_EQ(content.description,
                  game + " is a fun, addicting, endless running game.. I scored 1234 points, in " + game +
                      ", what about you?");
        EXPECT_EQ(content.contentAddress, Modules::linkChange + Modules::linkStoreGame);
        EXPECT_EQ(content.pictureAddress, Modules::linkIconGame);
        net->AnswerDialog({.rawText = "{}", .cancelled = std::string(outcome) == "cancelled"});
        EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001", "002"}));
        EXPECT_TRUE(Modules::CheckReceivedFB());
    }
    // The best is a float: a whole number is written without decimals, as 1234 above, and a half
    // keeps its digit. The spaces in the searched text make sure the number ends there.
    Modules::totalScore = 1234.5f;
    EXPECT_NE(Modules::ShareDescription().find(" 1234.5 "), std::string::npos);
}

// The leaderboards page's friends tab over the exchange: the own row, then the friends' list.
TEST_F(AcceptanceTest, FriendsTabShowsTheFriendsList) {
    Modules::totalScore = 1200;
    // The page is opened before the login, so that the prompt is seen first and the page then has
    // to notice the login by itself in a later frame.
    ASSERT_TRUE(Modules::OpenPage(page->containAchievement.Get(), "leaderboards"));
    Frames(2);
    EXPECT_TRUE(board->panelFBLogin->activeSelf()) << "the login prompt until the player logs in";
    LogIn();
    // The page asks the exchange itself once the player is logged in; answer what it asks.
    auto answer = [&](const std::string& path, const char* json) {
        // The page asks from its own frames, so up to 300 of them are run until a request is
        // pending. A request with another path is left unanswered and gives false; the comma turns
        // the answering call into true.
        return FramesUntil([&] { return net->pending() > 0; }, 300) >= 0 && net->next().path == path &&
               (net->AnswerGraphJson(json), true);
    };
    // The stored 1100 is below the best of 1200, so the page's exchange goes on to a post and only
    // then to the friends' read.
    ASSERT_TRUE(answer("/1001/scores", R"({"data":[{"score":1100,"user":{"name":"Tess","id":"1001"}}]})"));
    ASSERT_TRUE(answer("/me/scores", R"({"success":true})"));
    ASSERT_TRUE(answer("/app/scores?fields=score,user.limit(30)", kFriends));
    // The panel belongs to the exchange, so its existence is not enough: the wait also asks that
    // it hangs under the page's friends tab.
    ASSERT_GE(FramesUntil(
                  [&] {
                      return social->panelGetInfo &&
                             social->panelGetInfo->parent() == board->parentListFriend.Get();
                  },
                  300),
              0);
    // The picture requests set off by the friends' answer are left unanswered here, so the rows
    // must not depend on them.
    EXPECT_EQ(Rows(social->panelGetInfo.Get()),
              (std::vector<std::string>{"1 Mary 1500", "2 Bob 900", "3 Tess 1200", "4 Mallory 5000"}));
    EXPECT_FALSE(board->panelFBLogin->activeSelf());
    EXPECT_FALSE(board->panelLoadingA->activeSelf());
    EXPECT_EQ(board->fbName->text, "Tess");
    EXPECT_EQ(board->fbIndex->text, "1");
    EXPECT_TRUE(board->fbName->gameObject()->parent()->activeSelf()) << "the own row is shown";
    EXPECT_EQ(Modules::fbNameEnemy, std::vector<std::string>{}) << "the page's read fills no competitors";
}

}  // namespace
}  // namespace tb::testing

namespace tb::testing {
namespace {

// The login dialog takes a picture file only when it is a PNG or JPEG of at most 1 MB.
TEST(LoginPicture, OnlyAPictureWithinItsSizeIsTaken) {
    TempDir dir;
    std::string png;
    const unsigned char pixels[4 * 4 * 4] = {};
    // The writer may hand over its output in several pieces, so the callback appends. The last
    // argument is the length of a row in bytes: 4 pixels of 4 channels make 16.
    stbi_write_png_to_func(
        [](void* out, void* data, int size) {
            static_cast<std::string*>(out)->append(static_cast<char*>(data), size);
        },
        &png, 4, 4, 4, pixels, 16);
    auto write = [&](const char* name, const std::string& bytes) {
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before its path is returned and read.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return dir / name;
    };
    // The big file is the valid PNG followed by as many zero bytes as the limit allows, so it is
    // over the limit by the PNG's own length. Its beginning is still a proper PNG, which leaves
    // the size as the reason to refuse it.
    struct Case {
        const char* what;
        std::string path;
        bool taken;
    } cases[] = {
        {"a PNG", write("me.png", png), true},
        {"a text file", write("me.txt", "not a picture"), false},
        {"a PNG over 1 MB", write("big.png", png + std::string(MessageLoginSocial::kMaxPictureBytes, '\0')),
         false},
        {"no file", dir / "missing.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto picture = MessageLoginSocial::ReadPicture(c.path, error);
        EXPECT_EQ(picture.has_value(), c.taken) << error;
        // The error text is filled exactly when no picture is returned, so a caller can show it
        // without a further check.
        EXPECT_EQ(error.empty(), c.taken);
        if (picture) {
            // An accepted file comes back byte for byte, not decoded or written anew.
            EXPECT_EQ(*picture, png);
        }
    }
}

}  // namespace
}  // namespace tb::testing
