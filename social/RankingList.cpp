/*
 * Turns a text ranking answer into a panel of rows and fills in the avatars later. FillRankingList
 * parses the answer, swaps the old panel for a copy of the template, writes the texts and starts
 * one LoadRankingPicture routine for each row that needs a picture. Those routines outlive the
 * call, and they share with it only the slot vector made for that fill.
 */
#include "social/RankingList.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"
#include "platform/web/WebSystem.h"
#include "run/AvatarPicture.h"
#include "social/ScoreService.h"
#include "state/Modules.h"

namespace tb {
namespace {

// Looks at direct children only, and the first one with the name decides: if it lacks a T, the
// result is null even when a later namesake has one.
template <class T>
T* ChildOf(GameObject* row, std::string_view name) {
    for (GameObject* child : row->children()) {
        if (child->name == name) return child->GetComponent<T>();
    }
    return nullptr;
}

}  // namespace

GameObject* FindDescendant(GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    for (GameObject* child : root->children()) {
        if (child->name == name) return child;
        if (GameObject* found = FindDescendant(child, name)) return found;
    }
    return nullptr;
}

GameObject* FillRankingList(const RankingTarget& target, std::string_view answer) {
    if (score::IsEmptyRanking(answer)) return nullptr;
    if (!target.listTemplate || !target.owner) {
        Log::Warning("ranking list: no list template to fill");
        return nullptr;
    }
    Engine& engine = target.owner->engine();
    const std::vector<score::RankingRow> rows = score::ParseRanking(answer);
    // Counts line breaks plus one, not parsed rows, because slots are indexed by r.row, which
    // still counts skipped lines. With three lines whose middle one is skipped, the rows are 0 and
    // 2, so three slots are needed.
    int lines = 1;
    for (char c : answer) lines += c == '\n';

    RankingPictures pictures = std::make_shared<std::vector<Sprite>>(static_cast<size_t>(lines));
    if (target.pictures) *target.pictures = pictures;
    // The old panel goes only after the checks above have passed, so an empty answer leaves the
    // previous list on screen.
    if (target.panel) {
        if (GameObject* old = target.panel->Get()) engine.Destroy(old);
    }
    GameObject* panel = engine.Instantiate(*target.listTemplate, Vec3{}, Quat{}, target.parent);
    if (!panel) return nullptr;
    panel->SetActive(true);
    if (target.panel) *target.panel = panel;
    panel->transform().SetLocalPosition(target.position);

    GameObject* content = FindDescendant(panel, "Content");
    GameObject* item = content ? FindDescendant(content, "Item") : nullptr;
    if (!item) {
        Log::Warning("ranking list: the template " + target.listTemplate->name + " has no Content/Item row");
    } else {
        // Only a shown owner downloads: its routines would stop at once otherwise.
        const bool download = target.downloadPictures && target.owner->gameObject()->activeInHierarchy();
        int shown = 0;
        for (const score::RankingRow& r : rows) {
            // Copies are taken from the already filled first row, so each text is overwritten
            // below. That row has shown index 0 and is never tinted, so copies start without the
            // stripe colour.
            GameObject* row = shown == 0 ? item : engine.Instantiate(*item, content);
            if (!row) continue;
            row->SetActive(true);
            // The stripes alternate down the screen, even where the answer skipped a line.
            if (shown++ % 2 == 1) {
                if (Image* background = row->GetComponent<Image>())
                    background->color = Modules::colorListLine;
            }
            if (Text* name = ChildOf<Text>(row, "Name")) name->text = r.name;
            if (Text* s = ChildOf<Text>(row, "Score")) s->text = r.score;
            if (Text* index = ChildOf<Text>(row, "Index")) index->text = std::to_string(r.row + 1);
            Image* avatar = ChildOf<Image>(row, "Avatar");
            if (avatar && download && r.avatar != "Null") {
                target.owner->StartRoutine(LoadRankingPicture(r.avatar, r.row, avatar, pictures));
            }
        }
        // Every shown line was malformed: the template's sample row must not pose as a player.
        if (rows.empty()) item->SetActive(false);
    }
    if (target.loading) target.loading->SetActive(false);
    return panel;
}

// The parameters are taken by value because the routine resumes after the caller's parsed rows are
// gone.
Routine LoadRankingPicture(std::string url, int index, Handle<Image> avatar, RankingPictures pictures) {
    if (url == "Null" || !Engine::HasCurrent()) co_return;
    WebRequestRef request = WebSystem::Of(Engine::Current()).GetPicture(url);
    while (!request->isDone()) co_await WaitSeconds(0.1f);
    if (!request->succeeded()) {
        Log::Warning("ranking list: the picture from " + request->safeAddress() +
                     " failed: " + request->error());
        co_return;
    }
    Sprite sprite = AvatarSprite(request->picture());
    // The row may have been destroyed during the wait, so the avatar handle is tested again before
    // use.
    if (!sprite.hasPicture() || !avatar) co_return;
    // The slot gets a copy first, since the next line moves the sprite away.
    if (pictures && index >= 0 && static_cast<size_t>(index) < pictures->size()) (*pictures)[index] = sprite;
    avatar->sprite = std::move(sprite);
}

}  // namespace tb
