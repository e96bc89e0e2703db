#pragma once
// The new-best page after a run that beat the best score: the best counts up, a model of the
// player's hero walks in running, and a tap (or the back key) goes on to the mystery-box page
// when boxes were picked up, else to the leaderboards. The model stays under the hidden page until
// the next opening replaces it.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Text.h"

namespace tb {

class PageHighScore : public Component {
public:
    Handle<Text> textHighScore;  // carries an EffectUpScore
    Vec3 pointBeginHero;         // world position where the model appears
    Vec3 pointShowHero;          // world position it walks to
    Vec3 angleBeginHero;         // its rotation, degrees
    float speedMove = 3;         // units a second
    Handle<GameObject> myHero;
    Handle<Text> textTitleHighScore, textTapToContinue;

    void CallStart();
    void TapToContinue();
    void ChangeAllLanguage();
    void Update() override;

    static void Describe(TypeDescriber<PageHighScore>& d);

private:
    void CreateHero();
    long long openedFrame_ = -1;
};

}  // namespace tb
