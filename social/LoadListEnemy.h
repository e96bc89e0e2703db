#pragma once
// The competitors shown along the run (the score-to-beat panel and the track read
// Modules::fbNameEnemy, fbHighScore and fbAvatarEnemy): rebuilt before every run, from the
// country table (after the player's own score is posted) or from the social network's friends.
// A new build drops the one still waiting from the run before, so lists of two runs never mix.

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Routine.h"

namespace tb {

class LoadListEnemy : public Component {
public:
    Handle<Component> fbController;  // the social-network component, found at first use
    bool statusPost = false;         // the latest score post of this list was stored

    void CallStart();
    void PostScoreWorld();
    void PostScoreFBNew();
    void GetScoreFBNew();

    static void Describe(TypeDescriber<LoadListEnemy>& d);

private:
    void PostScore();
    Routine GetScoreCountry(unsigned generation);
    unsigned generation_ = 0;
    RoutineId fetch_ = 0;
};

}  // namespace tb
