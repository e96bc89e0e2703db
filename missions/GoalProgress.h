#pragma once
// The active mission and challenge during runs: loading the saved goal into the run counters at
// every game reset, counting the hero's pick-ups, paying the reward on completion, and the two run
// HUD panels. The goal strings live in the model (dataMissionsUse, dataChallengeUse); a saved
// string the game cannot use reads as no goal and is cleared with a log line.

#include <string>
#include <vector>

namespace tb::goals {

void ResetMissions();
void ResetChallenge();
// The hero picked up a mission item.
void CountMissionItem();
// The hero picked up a letter placed as the word's letter `index`.
void CountChallengeLetter(const std::string& letter, int index);
void UpdateValueMissions();
void UpdateValueChallenge();

// The letters that have a track model, from the model's challenge list.
std::vector<std::string> ChallengeLetters();

// Fills the hooks through which the model, the hero and the main page reach the goals.
void InstallHooks();

}  // namespace tb::goals
