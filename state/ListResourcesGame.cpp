/*
 * Start copies this component's lists, icons and sounds into the static fields of Modules, and
 * Describe registers the same members under their scene names. The table kSounds drives both for
 * the sounds, so a row added there is copied and described together. The language lists go out
 * through a hook instead, and the waiting label gets its font and text once the model is filled.
 */
#include "state/ListResourcesGame.h"

#include "platform/time/Time.h"
#include "state/Modules.h"

namespace tb {
namespace {

// Pairs a member pointer, which needs an instance to be read, with the plain address of a static
// field of the model.
struct Sound {
    const char* name;
    AudioClipRef ListResourcesGame::*own;
    AudioClipRef* model;
};

// Every sound, by its one name in the scene and in the model.
#define TB_SOUND(n) \
    Sound { #n, &ListResourcesGame::n, &Modules::n }
// The macro takes the scene name, the member and the model field from one word, so a sound must be
// declared under that name in both classes or the table does not compile.
constexpr Sound kSounds[] = {
    TB_SOUND(audioBackgrond),   TB_SOUND(audioRoadBonus),   TB_SOUND(audioButton),
    TB_SOUND(audioTapPlay),     TB_SOUND(audioOpenBox),     TB_SOUND(audioSwipeMove),
    TB_SOUND(audioSwipeUp),     TB_SOUND(audioSwipeDown),   TB_SOUND(audioUpSkis),
    TB_SOUND(audioCollider),    TB_SOUND(audioColliderDie), TB_SOUND(audioSurprise),
    TB_SOUND(audioShowMessage), TB_SOUND(audioRocket),      TB_SOUND(audioCable),
    TB_SOUND(audioTrapoline),   TB_SOUND(audioBrokenGlass), TB_SOUND(audioParReborn),
    TB_SOUND(audioParColSkis),  TB_SOUND(audioBonusText),   TB_SOUND(audioEatBonusBox),
    TB_SOUND(audioPoStart),     TB_SOUND(audioPoNear),      TB_SOUND(audioPoFar),
};
#undef TB_SOUND

}  // namespace

void ListResourcesGame::Start() {
    if (Modules::hooks().setLanguageResources)
        Modules::hooks().setLanguageResources(listIconLang, listFontLangA, listFontLangB);

    Modules::listIconItem = listIconItem;
    Modules::listIconBonus = listIconBonus;
    Modules::listMissions = listMissions;
    Modules::listChallenge = listChallenge;
    Modules::iconHeadStart = iconHeadStart;
    Modules::iconScoreBooster = iconScoreBooster;
    Modules::iconAvatarNull = iconAvatarNull;
    Modules::audioSource = audioSource;
    // The clips are shared pointers, so the model now holds its own reference beside the
    // component's.
    for (const Sound& s : kSounds) *s.model = this->*s.own;

    if (Text* label = textWaitAMoment.Get()) {
        // A negative index becomes a huge size_t, so the single comparison below rejects it too:
        // with 3 fonts, index -1 or 3 keeps the label's own font.
        const auto index = static_cast<size_t>(Modules::indexLanguage);
        if (index < listFontLangB.size()) label->font = listFontLangB[index];
        if (Modules::hooks().text)
            label->text = Modules::hooks().text("menuWaitMoment", Modules::indexLanguage);
    }

    // Vertical sync is off in the window already; frames are paced to this rate.
    Time::SetTargetFrameRate(kFrameRate);
}

void ListResourcesGame::Describe(TypeDescriber<ListResourcesGame>& d) {
    using L = ListResourcesGame;
    d.Field("listIconLang", &L::listIconLang)
        .Field("listFontLangA", &L::listFontLangA)
        .Field("listFontLangB", &L::listFontLangB)
        .Field("listIconItem", &L::listIconItem)
        .Field("listIconBonus", &L::listIconBonus)
        .Field("listMissions", &L::listMissions)
        .Field("listChallenge", &L::listChallenge)
        .Field("iconHeadStart", &L::iconHeadStart)
        .Field("iconScoreBooster", &L::iconScoreBooster)
        .Field("iconAvatarNull", &L::iconAvatarNull)
        .Field("textWaitAMoment", &L::textWaitAMoment)
        .Field("audioSource", &L::audioSource);
    for (const Sound& s : kSounds) d.Field(s.name, s.own);
}

TB_COMPONENT(ListResourcesGame)

}  // namespace tb
