#pragma once
// The social network's side of the game: login with its one-time coin bonus, the player's profile
// (name, picture, the address other players load it from), the friends leaderboard kept in the
// network's score store, and the friends competitor list of the run. Lives on an object that
// survives scene loads; Modules::facebookController points at it.
//
// A friends-leaderboard exchange is a check read of the player's stored score, then a post (the
// best score when it is higher, else the stored one again), then the caller's friends read. The
// page and the competitor list both drive it, so exchanges wait in line and run one at a time, and
// every read remembers what it was asked as: a check read never fills the friends list and a
// friend's score is never posted as the player's.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/social/SocialNetwork.h"

namespace tb {

class FacebookController : public Component {
public:
    Handle<GameObject> panelListFriend;  // the friends list template ("Content" holding "Item")
    Handle<GameObject> panelGetInfo;     // the friends list built by the last friends read
    bool isPostDone = false;
    bool isGetDone = false;
    bool getEnemy = true;
    bool checkScore = true;  // the kind of the read asked last
    int oldScore = 0;
    bool postNewScore = true;
    std::vector<SocialScoreEntry> scoresList;

    // The Graph service's public address; picture addresses are built on it.
    std::string graphAddress = "http://127.0.0.1:8766";

    static constexpr int kLoginBonus = 10000;
    static constexpr const char* kSettingsFile = "settings/Deployment.json";
    static constexpr const char* kShareTitle = "Vornaby Squad Run";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void FBlogin();
    void LoginFacebook() { FBlogin(); }  // the leaderboards page's button
    void PostScore(bool check);
    void PostScoreCheck() { PostScore(true); }
    void GetScores();
    void LoadProfile();
    void OnApplicationPause(bool paused);
    void ShareWithFriends();
    void InviteFriends();

    static FacebookController* Current();
    // The picture address of a user: graphAddress + "/" + id + "/picture?g&width=128&height=128".
    std::string PictureAddress(const std::string& id) const;

    static void Describe(TypeDescriber<FacebookController>& d);

private:
    enum class ReadKind { check, friends };
    void Enqueue(std::function<void()> exchange);
    void Finish();
    void Read(ReadKind kind, bool fillEnemies, std::function<void()> then);
    void BuildFriends(const std::vector<SocialScoreEntry>& entries, bool fillEnemies);
    void Post(int score);

    std::deque<std::function<void()>> waiting_;
    bool busy_ = false;
    unsigned generation_ = 0;  // a destroyed or restarted component ignores late answers
};

}  // namespace tb
