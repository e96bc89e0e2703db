/*
 * Connects the game to its social network: it installs the service, logs the player in, copies
 * name and picture into Modules, and exchanges scores for the friends leaderboard. Awake chooses
 * the network and Start initialises it and reports the activation. Answers arrive in callbacks,
 * which hold a Handle to the controller, and most also compare generation_, so that an answer that
 * comes after OnDestroy is dropped. Score posts and reads share one queue and run one at a time;
 * isPostDone and isGetDone tell when they have ended.
 */
#include "social/FacebookController.h"

#include <algorithm>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Rounding.h"
#include "platform/core/Saturate.h"
#include "platform/engine/Engine.h"
#include "platform/social/ServiceSocialNetwork.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/AvatarPicture.h"
#include "social/MessageLoginSocial.h"
#include "social/PageAchievement.h"
#include "social/RankingList.h"
#include "state/Modules.h"

namespace tb {
namespace {

// The controller that awoke last; not owned, and cleared by OnDestroy.
FacebookController* gCurrent = nullptr;

SocialNetwork& Network() { return SocialNetwork::Current(); }

// Looks at direct children only, and the first child of that name decides. The result may be null,
// so callers test it.
template <class T>
T* ChildOf(GameObject* row, std::string_view name) {
    for (GameObject* child : row->children()) {
        if (child->name == name) return child->GetComponent<T>();
    }
    return nullptr;
}

// "Ann Lee" gives "Ann"; a name without a space is returned whole.
std::string FirstWord(const std::string& name) {
    const size_t space = name.find(' ');
    return space == std::string::npos ? name : name.substr(0, space);
}

bool PageOpen() {
    GameObject* container = Modules::containAchievement.Get();
    return container && container->activeInHierarchy();
}

}  // namespace

FacebookController* FacebookController::Current() { return gCurrent; }

// Trailing slashes are dropped so that the join has exactly one: a base ending in "//" and id 7
// still give "/7/picture" after the bare base.
std::string FacebookController::PictureAddress(const std::string& id) const {
    std::string base = graphAddress;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/" + id + "/picture?g&width=128&height=128";
}

void FacebookController::Awake() {
    gCurrent = this;
    // A test's double stays; otherwise the game's own service, fresh for this engine's stores.
    if (SocialNetwork::Installed() && !dynamic_cast<ServiceSocialNetwork*>(&Network())) return;
    SocialServiceSettings settings;
    // A missing or unreadable file, or one without the section, is no error here: the settings
    // stay empty and go on to the next step.
    if (std::string path = engine().FindAsset(kSettingsFile); !path.empty()) {
        if (std::optional<Json> file = ReadJsonFile(path); file && file->is_object()) {
            const Json section = file->value("SocialNetwork", Json::object());
            if (section.is_object()) {
                settings.address = section.value("address", "");
                settings.appId = section.value("appId", "");
                settings.clientToken = section.value("clientToken", "");
            }
        }
    }
    settings = ServiceSocialNetwork::FromEnvironment(settings);
    // Tested only after FromEnvironment, so its result, not the file alone, decides whether there
    // is a service.
    if (settings.address.empty()) {
        Log::Warning(std::string("FacebookController: ") + kSettingsFile +
                     " names no social service; the social network is off");
        SocialNetwork::Install(nullptr);
        return;
    }
    // PictureAddress builds on this value, so it must name the same service as the one installed
    // below.
    graphAddress = settings.address;
    auto service = std::make_unique<ServiceSocialNetwork>(settings);
    // The dialog is looked up when the login asks, not now, so it is the one current at that time.
    // Without a dialog the prompt must still be answered, with nullopt, or the login would be left
    // waiting.
    service->SetProfilePrompt([](std::function<void(std::optional<SocialProfileInput>)> answer) {
        if (MessageLoginSocial* dialog = MessageLoginSocial::Current()) {
            dialog->Ask(std::move(answer));
        } else {
            Log::Warning("FacebookController: no login dialog in this scene");
            answer(std::nullopt);
        }
    });
    SocialNetwork::Install(std::move(service));
}

void FacebookController::OnDestroy() {
    // Makes the answers still on their way stale, even if the object outlives this call for a
    // while.
    ++generation_;
    // Clears a registration only if it is still this controller's, so that a newer one that has
    // already taken the place keeps it.
    if (gCurrent == this) gCurrent = nullptr;
    if (Modules::facebookController.Get() == this) Modules::facebookController = nullptr;
}

void FacebookController::Start() {
    Handle<FacebookController> self(this);
    // Runs at once or when Init answers, by which time the controller may be gone. The profile is
    // loaded here for a player who is already logged in, since FBlogin loads it only after a new
    // login.
    auto activated = [self] {
        if (!self) return;
        Network().ActivateApp();
        if (Network().IsLoggedIn()) self->LoadProfile();
    };
    if (!Network().IsInitialized()) {
        Network().Init(activated);
    } else {
        activated();
    }
    Modules::facebookController = Handle<Component>(this);
}

void FacebookController::OnApplicationPause(bool paused) {
    // Only the return to the game counts as an activation. The network may not be initialised yet
    // at that point, and then the activation waits for Init.
    if (paused) return;
    if (Network().IsInitialized()) {
        Network().ActivateApp();
    } else {
        Network().Init([] { Network().ActivateApp(); });
    }
}

void FacebookController::FBlogin() {
    Handle<FacebookController> self(this);
    Network().LogInWithReadPermissions(
        {"user_friends", "public_profile", "email"}, [self](const LoginAnswer& a) {
            if (!self) return;
            if (!a.error.empty() || a.cancelled) {
                Log::Info(std::string("FacebookController: no login (") +
                          (a.cancelled ? "cancelled" : a.error) + ")");
                return;
            }
            if (!Network().IsLoggedIn()) return;
            // Asked for without a callback: the bonus and the profile below do not wait for this
            // permission or depend on it.
            Network().LogInWithPublishPermissions({"publish_actions"}, nullptr);
            // The bonus is paid only while the stored mark is exactly "No". The mark then becomes
            // "Yes" and is saved, so later logins load the profile but add no coins.
            if (Modules::bonusFacebook == "No") {
                Modules::totalCoin = SaturatingAdd(Modules::totalCoin, kLoginBonus);
                Modules::SaveCoin();
                if (PageOpen()) {
                    if (PageAchievement* page = PageAchievement::Current()) page->ShowCoinTotal();
                }
                Modules::bonusFacebook = "Yes";
                Modules::SaveBonusFacebook();
            }
            self->LoadProfile();
        });
}

// Sends two independent requests, for the name and for the picture, which may answer in either
// order. One that fails leaves its old values in Modules and does not affect the other.
void FacebookController::LoadProfile() {
    Handle<FacebookController> self(this);
    const unsigned generation = generation_;
    const std::string id = Network().UserId();
    if (!IsGraphId(id)) {
        Log::Warning("FacebookController: the network's user id is not a number; no profile is read");
        return;
    }
    Modules::fbID = id;
    Network().Graph("/me?fields=first_name", GraphMethod::get, {}, [self, generation](const GraphAnswer& a) {
        if (!self || self->generation_ != generation) return;
        if (!a.ok()) {
            Log::Info("FacebookController: the name request failed: " + a.error);
            return;
        }
        auto name = a.dictionary.find("first_name");
        if (name != a.dictionary.end() && name->is_string()) Modules::fbName = name->get<std::string>();
    });
    Network().Graph("/me/picture?type=square&height=128&width=128", GraphMethod::get, {},
                    [self, generation, id](const GraphAnswer& a) {
                        if (!self || self->generation_ != generation) return;
                        if (!a.ok() || !a.picture) {
                            Log::Info("FacebookController: the picture request failed: " + a.error);
                            return;
                        }
                        Sprite sprite = AvatarSprite(*a.picture);
                        // A picture that yields no sprite leaves both avatar fields alone, so the
                        // stored address keeps matching the stored picture.
                        if (!sprite.hasPicture()) return;
                        Modules::fbMyAvatar = std::move(sprite);
                        Modules::fbLinkAvatar = self->PictureAddress(id);
                    });
}

// ---- The friends leaderboard exchange

void FacebookController::Enqueue(std::function<void()> exchange) {
    waiting_.push_back(std::move(exchange));
    if (busy_) return;
    busy_ = true;
    auto next = std::move(waiting_.front());
    waiting_.pop_front();
    next();
}

void FacebookController::Finish() {
    if (waiting_.empty()) {
        busy_ = false;
        return;
    }
    // Taken off the queue before it is called, because the exchange may itself reach Enqueue or
    // Finish and change waiting_.
    auto next = std::move(waiting_.front());
    waiting_.pop_front();
    next();
}

// With check, reads the stored score first and posts the higher of the two: stored 120 and total
// 150 post 150, while a total of 90 posts 120 again. Without check, the decision of the last check
// is reused. Read and post are one queue entry, so no other exchange comes between them, and Post
// calls Finish for both. The total is taken when the exchange runs, not when it is queued.
void FacebookController::PostScore(bool check) {
    checkScore = check;
    Handle<FacebookController> self(this);
    if (check) {
        Enqueue([self] {
            if (!self) return;
            self->Read(ReadKind::check, false, [self] {
                if (!self) return;
                self->postNewScore = self->oldScore < Modules::totalScore;
                self->Post(self->postNewScore ? RoundToInt(Modules::totalScore) : self->oldScore);
            });
        });
    } else {
        Enqueue([self] {
            if (self) self->Post(self->postNewScore ? RoundToInt(Modules::totalScore) : self->oldScore);
        });
    }
}

void FacebookController::Post(int score) {
    Handle<FacebookController> self(this);
    const unsigned generation = generation_;
    Network().Graph("/me/scores", GraphMethod::post, {{"score", std::to_string(score)}},
                    [self, generation](const GraphAnswer& a) {
                        if (!self || self->generation_ != generation) return;
                        if (!a.ok()) Log::Info("FacebookController: the score post failed: " + a.error);
                        // The waiting callers go on to the friends read either way.
                        self->isPostDone = true;
                        // Comes after the flag, since Finish may start the next exchange
                        // immediately. A set isPostDone means that the post has ended, not that it
                        // succeeded.
                        self->Finish();
                    });
}

// Queues a read of the friends' scores. isGetDone is set only after Read has built the list, so
// whoever waits for it finds the panel and the enemy lists ready.
void FacebookController::GetScores() {
    checkScore = false;
    // The callers set getEnemy just before they ask; the read keeps what it was asked with.
    const bool fillEnemies = getEnemy && Modules::countryEnemy != 1;
    Handle<FacebookController> self(this);
    Enqueue([self, fillEnemies] {
        if (!self) return;
        self->Read(ReadKind::friends, fillEnemies, [self] {
            if (!self) return;
            self->isGetDone = true;
            self->getEnemy = false;
            self->Finish();
        });
    });
}

// Calls then after an answer, good or failed, and also straight away when the user id cannot be
// used, because then leads to Finish and a skipped call would stop the queue. Only an answer that
// comes too late for this controller ends without it.
void FacebookController::Read(ReadKind kind, bool fillEnemies, std::function<void()> then) {
    std::string path = "/app/scores?fields=score,user.limit(30)";
    if (kind == ReadKind::check) {
        const std::string id = Network().UserId();
        if (!IsGraphId(id)) {
            Log::Warning(
                "FacebookController: no usable user id for the score check; the stored score stays " +
                std::to_string(oldScore));
            then();
            return;
        }
        path = "/" + id + "/scores";
    }
    Handle<FacebookController> self(this);
    const unsigned generation = generation_;
    Network().Graph(path, GraphMethod::get, {},
                    [self, generation, kind, fillEnemies, then](const GraphAnswer& a) {
                        if (!self || self->generation_ != generation) return;
                        if (!a.ok()) Log::Info("FacebookController: the score read failed: " + a.error);
                        std::vector<SocialScoreEntry> entries = ReadScoreEntries(a.dictionary);
                        // Both kinds of read write here, so after a check the list holds that
                        // answer and not the friends.
                        self->scoresList = entries;
                        if (kind == ReadKind::check) {
                            // The player's own entry; an answer without one keeps the last known score.
                            for (const SocialScoreEntry& e : entries)
                                self->oldScore = Modules::IntParseFast(e.scoreText);
                        } else {
                            self->BuildFriends(entries, fillEnemies);
                        }
                        then();
                    });
}

void FacebookController::BuildFriends(const std::vector<SocialScoreEntry>& entries, bool fillEnemies) {
    if (fillEnemies) {
        // The three lists are parallel, one index for one player, so they are cleared and filled
        // together. Clearing before the early returns below keeps an earlier read's enemies from
        // remaining when no panel can be built.
        Modules::fbAvatarEnemy.clear();
        Modules::fbNameEnemy.clear();
        Modules::fbHighScore.clear();
    }
    // The old panel goes first and its handle is reset, so a return below leaves no panel rather
    // than an outdated one.
    if (GameObject* old = panelGetInfo.Get()) engine().Destroy(old);
    panelGetInfo = nullptr;
    if (!panelListFriend) {
        Log::Warning("FacebookController: no friends list template; the friends list is not shown");
        return;
    }
    GameObject* panel = engine().Instantiate(*panelListFriend, Vec3{}, Quat{});
    if (!panel) return;
    panel->SetActive(true);
    panelGetInfo = panel;
    GameObject* content = FindDescendant(panel, "Content");
    GameObject* item = content ? FindDescendant(content, "Item") : nullptr;
    if (!item) {
        Log::Warning("FacebookController: the friends list template has no Content/Item row");
        return;
    }
    Handle<FacebookController> self(this);
    for (size_t i = 0; i < entries.size(); ++i) {
        const SocialScoreEntry& e = entries[i];
        // The template's own row serves as the first entry and is cloned for the others. Clones
        // start with the first row's texts, so each text must be written again for each row.
        GameObject* row = i == 0 ? item : engine().Instantiate(*item, content);
        if (!row) continue;
        row->SetActive(true);
        // Colours the second, fourth and further even places. The first row is never coloured, so
        // its clones start with the template's background.
        if (i % 2 == 1) {
            if (Image* background = row->GetComponent<Image>()) background->color = Modules::colorListLine;
        }
        const std::string shown = FirstWord(e.name);
        const int s = Modules::IntParseFast(e.scoreText);
        if (Text* name = ChildOf<Text>(row, "Name")) name->text = shown;
        if (Text* score = ChildOf<Text>(row, "Score")) score->text = std::to_string(s);
        if (Text* index = ChildOf<Text>(row, "Index")) index->text = std::to_string(i + 1);
        // An id goes into a path only when it is a plain number.
        const bool usableId = IsGraphId(e.id);
        // Keeps the entries the player has not yet passed, ties included: with a total of 100,
        // scores of 150 and 100 are taken and 80 is not. An entry without a usable id stores
        // "Null" as its address, so that the lists stay the same length.
        if (fillEnemies && Modules::totalScore <= static_cast<float>(s)) {
            Modules::fbNameEnemy.push_back(shown);
            Modules::fbHighScore.push_back(static_cast<float>(s));
            Modules::fbAvatarEnemy.push_back(usableId ? PictureAddress(e.id) : std::string("Null"));
        }
        if (!usableId) continue;
        // The handle is to the image, not the controller: a later read may destroy this panel
        // before the picture arrives, and the answer is then dropped.
        Handle<Image> avatar(ChildOf<Image>(row, "Avatar"));
        Network().Graph("/" + e.id + "/picture?g&width=128&height=128", GraphMethod::get, {},
                        [avatar](const GraphAnswer& a) {
                            if (!a.ok() || !a.picture || !avatar) return;
                            Sprite sprite = AvatarSprite(*a.picture);
                            if (sprite.hasPicture()) avatar->sprite = std::move(sprite);
                        });
    }
    // With no entries the loop never touched the template's row, which would otherwise stay
    // visible with its sample content.
    if (entries.empty()) item->SetActive(false);
}

// ---- Shares and requests no flow of the game calls

void FacebookController::ShareWithFriends() {
    Network().ShareLink({.contentAddress = "", .title = "Name", .description = "DES", .pictureAddress = ""},
                        nullptr);
}

// No callback is passed, so the controller does not learn how the request ended.
void FacebookController::InviteFriends() {
    Network().AppRequest(
        {.message = "This game is awesome, join me. now.", .title = "Invite your friends to join you"},
        nullptr);
}

// Registers the fields under text names that are separate from the member names, so renaming a
// member does not change the name it is found by.
void FacebookController::Describe(TypeDescriber<FacebookController>& d) {
    using F = FacebookController;
    d.Field("panelListFriend", &F::panelListFriend)
        .Field("panelGetInfo", &F::panelGetInfo)
        .Field("isPostDone", &F::isPostDone)
        .Field("isGetDone", &F::isGetDone)
        .Field("getEnemy", &F::getEnemy)
        .Field("checkScore", &F::checkScore)
        .Field("oldScore", &F::oldScore)
        .Field("postNewScore", &F::postNewScore)
        .Field("graphAddress", &F::graphAddress);
    // The operation named PostScore runs PostScoreCheck, not the PostScore above that takes a
    // bool.
    d.Operation("FBlogin", &F::FBlogin)
        .Operation("LoginFacebook", &F::LoginFacebook)
        .Operation("PostScore", &F::PostScoreCheck)
        .Operation("GetScores", &F::GetScores)
        .Operation("ShareWithFriends", &F::ShareWithFriends)
        .Operation("InviteFriends", &F::InviteFriends);
}

TB_COMPONENT(FacebookController)

}  // namespace tb
