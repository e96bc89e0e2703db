/*
 * Carries one mission and one challenge through a run, with their progress kept in Modules.
 * InstallHooks ties the functions to the model, the hero and the main page, so it has to run
 * before those call them. A reset parses the saved string into counters, a pick-up advances them
 * and redraws the HUD panel, and the last pick-up retires the goal and pays it. An empty saved
 * string stands for no goal and makes resets and pick-ups do nothing.
 */
#include "missions/GoalProgress.h"

#include "flow/PageMainGame.h"
#include "missions/GoalData.h"
#include "platform/core/Log.h"
#include "platform/core/Pcg32.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/HeroController.h"
#include "state/ListChallengeClass.h"
#include "state/ListMissionsClass.h"
#include "state/Modules.h"

namespace tb::goals {
namespace {

constexpr Color kCollected{1, 0.92f, 0.016f, 1};
constexpr Color kMissing{0, 40.0f / 255, 70.0f / 255, 1};

void SetShown(const Handle<GameObject>& panel, bool shown) {
    if (GameObject* p = panel.Get()) p->SetActive(shown);
}

}  // namespace

std::vector<std::string> ChallengeLetters() {
    std::vector<std::string> letters;
    // Entries without a model are left out, so ResetChallenge does not offer their letters to the
    // parser.
    for (const ListChallengeClass& entry : Modules::listChallenge) {
        if (entry.model) letters.push_back(entry.value);
    }
    return letters;
}

void ResetMissions() {
    // With no goal the old counters stay as they were; CountMissionItem checks the same string
    // before it touches them.
    if (Modules::dataMissionsUse.empty()) return;
    std::string why;
    const auto goal = ParseMission(Modules::dataMissionsUse, Modules::listMissions.size(), why);
    if (!goal) {
        Log::Error("Missions: the saved mission \"" + Modules::dataMissionsUse + "\" " + why +
                   "; it is dropped");
        // Cleared and saved at once, so the next reset returns early instead of logging the same
        // error again.
        Modules::dataMissionsUse = "";
        Modules::SaveDataMissions();
        return;
    }
    Modules::indexItemMissions = goal->item;
    Modules::totalItemMissions = goal->count;
    Modules::indexBonusMissions = goal->reward;
    Modules::totalBonusMissions = goal->amount;
    Modules::runItemMissions = 0;
}

void ResetChallenge() {
    if (Modules::dataChallengeUse.empty()) return;
    std::string why;
    auto goal = ParseChallenge(Modules::dataChallengeUse, ChallengeLetters(), why);
    if (!goal) {
        Log::Error("Challenge: the saved challenge \"" + Modules::dataChallengeUse + "\" " + why +
                   "; it is dropped");
        Modules::dataChallengeUse = "";
        Modules::SaveDataChallenge();
        return;
    }
    Modules::listTextRequire = std::move(goal->letters);
    // CountChallengeLetter takes the size of this list as the next expected index, so a run starts
    // again at letter 0.
    Modules::listTextColect.clear();
    Modules::indexBonusChallenge = goal->reward;
    // A new amount for every run; equal bounds give that amount. Drawn from a generator of its
    // own: whether a goal is there depends on when the score server answered, and a draw from the
    // run's generator would then change the track of a seeded run.
    static Pcg32 amounts(Random::kDefaultSeed, 0xc4a1u);
    // The generator is static, so its sequence goes on from one reset to the next instead of
    // starting over with the same amount.
    Modules::totalBonusChallenge = amounts.Range(goal->minAmount, goal->maxAmount);
}

void CountMissionItem() {
    // An item still on the track from a mission that has just been paid counts nothing more.
    if (Modules::dataMissionsUse.empty()) return;
    Modules::runItemMissions += 1;
    if (Modules::runItemMissions == Modules::totalItemMissions) {
        Modules::newMissions = false;
        // The finished string is copied before it is cleared, and both are saved before the reward
        // is paid. Once dataMissionsUse is empty a further item returns at the top, so one mission
        // pays once. With a total of 3, the third item ends here.
        Modules::dataMissionsOld = Modules::dataMissionsUse;
        Modules::SaveDataMissionsOld();
        Modules::dataMissionsUse = "";
        Modules::SaveDataMissions();
        SetShown(Modules::panelMissions, false);
        Modules::BonusMissionsChallenge(Modules::indexBonusMissions, "", Modules::totalBonusMissions);
        return;
    }
    UpdateValueMissions();
    SetShown(Modules::panelMissions, true);
}

void CountChallengeLetter(const std::string& letter, int index) {
    if (Modules::dataChallengeUse.empty()) return;
    // Letters count in word order: with two collected, just index 2 is accepted, so a repeated or
    // skipped letter changes nothing.
    if (index != static_cast<int>(Modules::listTextColect.size())) return;
    // Also stops a word with no letters, where index 0 would pass the check above.
    if (Modules::listTextColect.size() >= Modules::listTextRequire.size()) return;
    Modules::listTextColect.push_back(letter);
    if (Modules::listTextColect.size() == Modules::listTextRequire.size()) {
        Modules::newChallenge = false;
        Modules::dataChallengeOld = Modules::dataChallengeUse;
        Modules::SaveDataChallengeOld();
        Modules::dataChallengeUse = "";
        Modules::SaveDataChallenge();
        SetShown(Modules::panelChallenge, false);
        Modules::BonusMissionsChallenge(Modules::indexBonusChallenge, "", Modules::totalBonusChallenge);
        return;
    }
    // The hero hides the panel again two seconds after each letter.
    UpdateValueChallenge();
    SetShown(Modules::panelChallenge, true);
}

void UpdateValueMissions() {
    const GameObject* panel = Modules::panelMissions.Get();
    if (!panel) return;
    if (GameObject* icon = Modules::GetChildObject(panel, "IconMissions")) {
        const int index = Modules::indexItemMissions;
        Image* image = icon->GetComponent<Image>();
        if (image && index >= 0 && static_cast<size_t>(index) < Modules::listMissions.size())
            image->sprite = Modules::listMissions[static_cast<size_t>(index)].icon;
    }
    if (GameObject* outer = Modules::GetChildObject(panel, "TextMissions")) {
        // The counter text sits in a child of the same name, so the lookup goes down twice.
        GameObject* inner = Modules::GetChildObject(outer, "TextMissions");
        if (Text* text = inner ? inner->GetComponent<Text>() : nullptr)
            text->text =
                std::to_string(Modules::runItemMissions) + "/" + std::to_string(Modules::totalItemMissions);
    }
}

void UpdateValueChallenge() {
    const GameObject* panel = Modules::panelChallenge.Get();
    GameObject* content = panel ? Modules::GetChildObject(panel, "Content") : nullptr;
    if (!content) return;
    GameObject* model = nullptr;
    // Walks a copy, since destroying a child would change the list under the loop.
    for (GameObject* child : std::vector<GameObject*>(content->children())) {
        // The first child named Text is kept as the pattern and the rest go, so repeated redraws
        // do not pile up letters.
        if (child->name == "Text" && !model) {
            model = child;
        } else if (Engine::HasCurrent()) {
            Engine::Current().DestroyImmediate(child);
        }
    }
    if (!model) return;
    const size_t collected = Modules::listTextColect.size();
    for (size_t i = 0; i < Modules::listTextRequire.size(); ++i) {
        GameObject* letter = model;
        if (i > 0) {
            letter = Engine::Current().Instantiate(*model, content);
            if (!letter) return;
            // A name other than Text keeps the next redraw from taking a copy for the pattern. A
            // four-letter word gives Text, Letter1, Letter2 and Letter3.
            letter->name = "Letter" + std::to_string(i);
        }
        if (Text* text = letter->GetComponent<Text>()) {
            text->text = Modules::listTextRequire[i];
            // With two of four collected, letters 0 and 1 turn yellow and 2 and 3 dark blue.
            text->color = i < collected ? kCollected : kMissing;
        }
    }
}

void InstallHooks() {
    Modules::hooks().resetMissions = &ResetMissions;
    Modules::hooks().resetChallenge = &ResetChallenge;
    HeroController::hooks().countMission = [](HeroController&) { CountMissionItem(); };
    HeroController::hooks().countChallenge = [](HeroController&, const std::string& letter, int index) {
        CountChallengeLetter(letter, index);
    };
    PageMainGame::hooks().updateValueMissions = &UpdateValueMissions;
    PageMainGame::hooks().updateValueChallenge = &UpdateValueChallenge;
}

}  // namespace tb::goals
