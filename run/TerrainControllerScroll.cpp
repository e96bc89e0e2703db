// The per-frame half of the track: the push-back after a crash, scrolling and recycling, the
// score with its text, and the score-to-beat panel with the passed-friend effect.

#include <cctype>
#include <cstdio>

#include "platform/core/Rounding.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/AvatarPicture.h"
#include "run/TerrainController.h"
#include "run/TerrainInformation.h"
#include "state/Modules.h"
#include "text/AllLanguages.h"

namespace tb {
namespace {

bool Shown(const Handle<GameObject>& object) { return object && object->activeInHierarchy(); }

// A missing chunk, or one without TerrainInformation, counts as length 0, so Scroll then recycles
// on the destanShowMore margin alone.
float Length(const Handle<GameObject>& chunk) {
    const TerrainInformation* info = chunk ? chunk->GetComponent<TerrainInformation>() : nullptr;
    return info ? info->lengthTerrain : 0;
}

float ZOf(const Handle<GameObject>& chunk) { return chunk ? chunk->transform().position().z : 0; }

void MoveZ(const Handle<GameObject>& chunk, float dz) {
    if (!chunk) return;
    Vec3 p = chunk->transform().position();
    p.z += dz;
    chunk->transform().SetPosition(p);
}

// The rounded score in decimal, with leading zeros up to seven characters.
std::string ScoreText(float score) {
    char text[32];
    // Rounding comes first and the width is only a minimum: 1234.4 gives "0001234", while an
    // eight-digit score keeps all its digits.
    std::snprintf(text, sizeof text, "%07.0f", RoundHalfEven(static_cast<double>(score)));
    return text;
}

std::string Upper(std::string text) {
    // The cast matters because toupper is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

Image* ImageOf(GameObject* parent, const char* child) {
    GameObject* o = parent ? parent->Find(child) : nullptr;
    return o ? o->GetComponent<Image>() : nullptr;
}

Text* TextOf(GameObject* parent, const char* child) {
    GameObject* o = parent ? parent->Find(child) : nullptr;
    return o ? o->GetComponent<Text>() : nullptr;
}

}  // namespace

// PushBack has to come before the status check, since the "over" status returns there. Scrolling
// precedes scoring, and both use the same distance d, so the score follows exactly what the track
// moved.
void TerrainController::LateUpdate() {
    if (Modules::statusGame == StatusGame::over && !Modules::runGameOverEffect) PushBack();
    if (Modules::statusGame != StatusGame::play && Modules::statusGame != StatusGame::bonusEffect) return;
    if (listShowTerrain.empty()) return;
    if (Shown(Modules::panelBGEffectBonus) && !Modules::runAffterDownBonus) return;

    // With numEditSpeed 0.75, speedGame 10, speedAddMoreUse 1 and a frame of 0.02 s, d is 0.75 *
    // 10 * 1 * 0.02 = 0.15 units.
    const float d = numEditSpeed * Modules::speedGame * Modules::speedAddMoreUse * Time::deltaTime();
    Scroll(d);
    // Distance covered backward or during the guide earns nothing. The score is raised before the
    // panel check, so the panel compares against this frame's value.
    if (Modules::gameGuide != "YES" && runFront >= 1) {
        UpdateScore(d);
        if (Shown(Modules::panelHighScoreNow)) UpdateHighScore();
    }
}

void TerrainController::PushBack() {
    if (listShowTerrain.empty()) return;
    // The starting z is taken once, on the first frame of the push, and getPointFirst guards it.
    // Taking it again each frame would move the goal along with the track and the push would never
    // end.
    if (!Modules::getPointFirst) {
        Modules::getPointFirst = true;
        pointFirst = ZOf(listShowTerrain.front());
    }
    // A fixed distance per frame, whatever the frame's length.
    for (const Handle<GameObject>& chunk : listShowTerrain) MoveZ(chunk, speedEffect);
    // The test is strict. With distanEffect 3, speedEffect 0.25 and a start at z -2, the twelfth
    // frame reaches exactly 1 and goes on, and the thirteenth reaches 1.25 and ends the push by
    // setting the flag LateUpdate checks.
    if (ZOf(listShowTerrain.front()) > pointFirst + distanEffect) Modules::runGameOverEffect = true;
}

// Needs a non-empty list, which LateUpdate ensures. Forward running moves the chunks towards lower
// z, backward running towards higher z.
void TerrainController::Scroll(float d) {
    for (const Handle<GameObject>& chunk : listShowTerrain) MoveZ(chunk, -static_cast<float>(runFront) * d);
    // At most one chunk a frame, so that re-arming never piles up.
    bool recycle = false;
    // A chunk's origin is its centre, so going forward the oldest chunk leaves once its far edge
    // is destanShowMore behind z 0: with length 5 and margin 15 that is a centre at -17.5. Going
    // backward the newest chunk decides instead, once its centre has come up to -15.
    if (runFront >= 1)
        recycle = ZOf(listShowTerrain.front()) <= -0.5f * Length(listShowTerrain.front()) - destanShowMore;
    else
        recycle = ZOf(listShowTerrain.back()) >= -destanShowMore;
    if (!recycle) return;
    // In both directions the oldest entry goes. It is hidden before the erase, because afterwards
    // the list no longer leads to it.
    if (GameObject* first = listShowTerrain.front().Get()) first->SetActive(false);
    listShowTerrain.erase(listShowTerrain.begin());
    AddNewTerrain(true);
}

void TerrainController::UpdateScore(float d) {
    Modules::scorePlayer += pointBySpeed * static_cast<float>(Modules::xPointPlayer) * d;
    if (Text* text = Modules::textScorePlay.Get()) text->text = ScoreText(Modules::scorePlayer);
}

// Reaching the target exactly already counts as passing it. Below it the panel shows the rounded
// gap: a target of 500 and a score of 420.4 leave 79.6, shown as 80.
void TerrainController::UpdateHighScore() {
    if (Modules::scorePlayer < Modules::totalScoreNow) {
        if (Text* text = Modules::textHighScore.Get()) {
            text->text = std::to_string(RoundToInt(Modules::totalScoreNow - Modules::scorePlayer));
        }
        return;
    }
    PassFriend();
}

// Relies on the caller having found the panel shown, so the pointer is not null here. The picture
// and name are copied for the effect before the panel is overwritten with the next friend's.
void TerrainController::PassFriend() {
    GameObject* panel = Modules::panelHighScoreNow.Get();
    const Image* avatar = ImageOf(panel, "Avatar");
    const Sprite picture = avatar ? avatar->sprite : Sprite{};
    auto& scores = Modules::fbHighScore;
    // With no friend scores left, the target just passed belongs to no friend, so the effect
    // carries the high-score text in the current language and the panel closes.
    if (scores.empty()) {
        const int language = std::clamp(Modules::indexLanguage, 0, kLanguageCount - 1);
        CreateEffectAvatar(picture, AllLanguages::playHighScore[static_cast<size_t>(language)]);
        panel->SetActive(false);
        return;
    }
    const Text* name = TextOf(panel, "TextHighScore");
    CreateEffectAvatar(picture, name ? name->text : std::string());
    // The friend lists run from their last entry towards the first; the social network fills the
    // three together, but a short one must not take the run down.
    auto& avatars = Modules::fbAvatarEnemy;
    auto& names = Modules::fbNameEnemy;
    if (scores.size() == 1) {
        panel->SetActive(false);
    } else {
        // The last entry is the friend just passed, so the next target is the one before it:
        // scores of 900, 500, 200 give index 1 and a target of 500. A single entry must be handled
        // earlier, because size() - 2 is unsigned and would wrap.
        const size_t next = scores.size() - 2;
        // The placeholder goes in first, so the passed friend's picture does not stay beside the
        // next name while the download runs or when there is none to run.
        if (Image* image = ImageOf(panel, "Avatar")) image->sprite = Modules::iconAvatarNull;
        LoadAvatar(next < avatars.size() ? avatars[next] : std::string("Null"));
        if (Text* text = TextOf(panel, "TextHighScore"))
            text->text = Upper(next < names.size() ? names[next] : std::string());
        Modules::totalScoreNow = scores[next];
    }
    // Popping comes last because next was computed from the full list. Each list is checked by
    // itself, as pop_back on an empty vector is undefined.
    scores.pop_back();
    if (!avatars.empty()) avatars.pop_back();
    if (!names.empty()) names.pop_back();
}

// Calls less than 0.2 s after the last accepted one are dropped, which keeps effects from
// stacking. The time is noted even when there is no effect template to copy.
void TerrainController::CreateEffectAvatar(const Sprite& image, const std::string& name) {
    const float now = static_cast<float>(Time::time());
    if (now - oldTimeEffect < 0.2f) return;
    oldTimeEffect = now;
    if (!effectAvatar) return;
    GameObject* effect = engine().Instantiate(*effectAvatar, containEffectAvatar.Get());
    if (Image* avatar = ImageOf(effect, "Avatar")) avatar->sprite = image;
    if (Text* text = TextOf(effect, "TextHighScore")) text->text = name;
    engine().Destroy(effect, 1.0f);
}

// Has its own 0.2 s limit, separate from the effect's. A dropped call or the "Null" marker starts
// no download and leaves the panel's picture as the caller set it.
void TerrainController::LoadAvatar(const std::string& url) {
    const float now = static_cast<float>(Time::time());
    if (now - oldTimeLoad < 0.2f) return;
    oldTimeLoad = now;
    if (url == "Null") return;
    GameObject* panel = Modules::panelHighScoreNow.Get();
    StartRoutine(DownloadAvatar(url, ImageOf(panel, "Avatar")));
}

}  // namespace tb
