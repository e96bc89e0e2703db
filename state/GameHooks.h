#pragma once
// What the model and the run need of the folders above them: the run-end rules pay a revival to
// the hero, clear the obstacles around it, ask the track where it stands and show the adverts;
// the hero's flights hide the main page's chaser. Those folders sit higher in the layering
// (docs/architecture.md), so the calls go through these hooks, which the program fills in when
// it wires the game (WireGame in app/). An unset hook leaves its step out, as a scene without
// that object would.

#include <array>
#include <functional>
#include <string>

namespace tb {

class GameObject;

struct GameHooks {
    // The track's position for the saved track: its scene index, chunk index, the distance run on
    // that chunk and the hero's place on it, with the codes still to rebuild. False when the scene
    // has no track.
    std::function<bool(std::array<float, 4>& point, std::string& listCodeTerrain)> trackPosition;
    // Whether `object` carries the hero.
    std::function<bool(GameObject& object)> isHero;
    // The hero's restart after a revival, and its return to running once the way is clear.
    std::function<void(GameObject& hero)> restartHero;
    std::function<void(GameObject& hero)> heroRunsAgain;
    // The object a revival hides for the obstacle whose collider is on `object`; null when there
    // is no obstacle there or it is never cleared.
    std::function<GameObject*(GameObject& object)> barrierToClear;
    // The chaser the main page created, or null.
    std::function<GameObject*()> chaser;
    // The advert controller of the scene: the banner taken down, the interstitial shown if loaded.
    std::function<void()> destroyBanner;
    std::function<void()> showInterstitial;

    static GameHooks& Get() {
        static GameHooks hooks;
        return hooks;
    }
};

}  // namespace tb
