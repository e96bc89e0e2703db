#pragma once
// The resource lists that the designer fills in the loading scene: flags and fonts of every
// language, power-up and reward icons, mission and challenge models, the sound players and every
// sound. At start it hands them to the model and the localisation tables, and asks for the frame
// rate the game runs at.

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "state/ListChallengeClass.h"
#include "state/ListMissionsClass.h"

namespace tb {

class ListResourcesGame : public Component {
public:
    std::vector<Sprite> listIconLang;        // one flag per language
    std::vector<std::string> listFontLangA;  // font set A, one font per language
    std::vector<std::string> listFontLangB;  // font set B
    std::vector<Sprite> listIconItem;        // power-up icons, 0 the hoverboard
    std::vector<Sprite> listIconBonus;       // reward icons
    std::vector<ListMissionsClass> listMissions;
    std::vector<ListChallengeClass> listChallenge;
    Sprite iconHeadStart;
    Sprite iconScoreBooster;
    Sprite iconAvatarNull;
    Handle<Text> textWaitAMoment;
    std::vector<Handle<AudioSource>> audioSource;
    AudioClipRef audioBackgrond, audioRoadBonus, audioButton, audioTapPlay, audioOpenBox, audioSwipeMove,
        audioSwipeUp, audioSwipeDown, audioUpSkis, audioCollider, audioColliderDie, audioSurprise,
        audioShowMessage, audioRocket, audioCable, audioTrapoline, audioBrokenGlass, audioParReborn,
        audioParColSkis, audioBonusText, audioEatBonusBox, audioPoStart, audioPoNear, audioPoFar;

    void Start() override;

    static constexpr int kFrameRate = 60;
    static void Describe(TypeDescriber<ListResourcesGame>& d);
};

}  // namespace tb
