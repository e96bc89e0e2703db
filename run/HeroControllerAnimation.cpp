// The hero's animation control: a clip for every action from the current run kind, started at a
// speed drawn from the run speed, and the memory of what plays (mesAniRunNow) that decides when
// the hero may jump and when it goes back to its run cycle.

#include <algorithm>

#include "platform/core/Random.h"
#include "run/HeroController.h"
#include "state/Modules.h"

namespace tb {
namespace {

// Passed as maxSpeed to leave a clip's speed unclamped. CallAniNew compares for exact equality, so
// another negative value would count as a real cap and pull the speed below zero.
constexpr float kNoCap = -1;

// The clip is a pointer to member, so one static table serves each hero instance, with its own
// clips.
struct RunCycle {
    AnimationClipRef HeroController::*clip;
    bool board;  // a board run cycle shows the attached board again
};

}  // namespace

// Draws one clip at random. The result points into the list itself, so it must be used before the
// list changes, and it is null for an empty list. The index is in bounds only because Range leaves
// out its upper bound.
const AnimationClipRef* HeroController::Pick(const std::vector<AnimationClipRef>& list) const {
    if (list.empty()) return nullptr;
    return &list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

// Starts a gameplay clip at numSpeedAni * speedMore + speedAdd. With the default numSpeedAni of 3,
// a side move's factor of 0.75 plays at 2.25.
void HeroController::CallAniNew(const AnimationClipRef& clip, TypeAniRun typeAni, bool loopAni,
                                float speedMore, float speedAdd, float maxSpeed) {
    Animation* animation = aniHero.Get();
    if (!animation || !clip) return;
    AnimationState* state = animation->State(clip);
    if (!state) return;
    // Set only after the guards: a missing clip leaves both the playing animation and its record
    // as they were, so the jump and return checks keep judging what is really on screen.
    mesAniRunNow = typeAni;
    float speed = numSpeedAni * speedMore + speedAdd;
    if (maxSpeed != kNoCap && speed > maxSpeed) speed = maxSpeed;
    // From the clip's start even when it is the one already playing.
    animation->Stop(state->name);
    state->speed = speed;
    state->wrapMode = loopAni ? WrapMode::loop : WrapMode::once;
    animation->Play(state->name);
}

// Leaves mesAniRunNow alone, unlike CallAniNew. Returns the seconds one pass of the clip takes, or
// 0 when nothing was started: a clip of 2 seconds at speed 4 gives 0.5.
float HeroController::CallAniMenu(const AnimationClipRef& clip, float speedAni, bool loopAni) {
    Animation* animation = aniHero.Get();
    if (!animation || !clip) return 0;
    AnimationState* state = animation->State(clip);
    // Rejecting zero and negative speeds here also protects the division at the end.
    if (!state || speedAni <= 0) return 0;
    const float length = state->length();
    animation->Stop(state->name);
    state->speed = speedAni;
    state->wrapMode = loopAni ? WrapMode::loop : WrapMode::once;
    animation->Play(state->name);
    return length / speedAni;
}

void HeroController::StartRunCycle() {
    // Rows follow the order of the TypeAniRun values from runNormal on, since the row is found by
    // subtraction. A new or moved run kind needs the same change here.
    static constexpr RunCycle kCycles[] = {
        {&HeroController::aniRunNormal, false}, {&HeroController::aniRunMagnet, false},
        {&HeroController::aniRunSkis, true},    {&HeroController::aniRunSkisMagnet, true},
        {&HeroController::aniRunRocket, false}, {&HeroController::aniRunRocketMagnet, false},
        {&HeroController::aniRunCable, false},  {&HeroController::aniRunCableMagnet, false},
        {&HeroController::aniRunJumper, false},
    };
    // The only bounds check for the table: IsRunCycle must hold for no kind beyond the nine rows.
    if (!IsRunCycle(typeAniRun)) return;
    const RunCycle& cycle = kCycles[static_cast<int>(typeAniRun) - static_cast<int>(TypeAniRun::runNormal)];
    // Run cycles add moreSpeedAni and obey maxSpeedAni, while side moves, jumps, ducks and falls
    // are neither sped up nor capped this way.
    CallAniNew(this->*cycle.clip, typeAniRun, true, 1, Modules::moreSpeedAni, Modules::maxSpeedAni);
    if (cycle.board) {
        if (GameObject* board = skisHide.Get()) board->SetActive(true);
    }
}

// Plays the side move for the current run kind. typeAniRun stays unchanged, which is how the
// matching run cycle can be found again afterwards.
void HeroController::StartAnimationSide(bool left) {
    struct Side {
        AnimationClipRef HeroController::*leftClip;
        AnimationClipRef HeroController::*rightClip;
    };
    static constexpr Side kSingle[] = {
        {&HeroController::aniLeftNormal, &HeroController::aniRightNormal},
        {&HeroController::aniLeftMagnet, &HeroController::aniRightMagnet},
        {&HeroController::aniLeftSkis, &HeroController::aniRightSkis},
        {&HeroController::aniLeftSkisMagnet, &HeroController::aniRightSkisMagnet},
        {&HeroController::aniLeftRocket, &HeroController::aniRightRocket},
        {&HeroController::aniLeftRocketMagnet, &HeroController::aniRightRocketMagnet},
    };
    // The distance from runNormal picks the row and is also added to the first left or right
    // value. For runSkisMagnet it is 3, giving row 3 and moveNormalLeft + 3, so the run and move
    // values must keep the same order.
    const int kind = static_cast<int>(typeAniRun) - static_cast<int>(TypeAniRun::runNormal);
    const int firstLeft = static_cast<int>(TypeAniRun::moveNormalLeft);
    const int firstRight = static_cast<int>(TypeAniRun::moveNormalRight);
    const int first = left ? firstLeft : firstRight;
    if (kind >= 0 && kind < 6) {
        const Side& s = kSingle[kind];
        CallAniNew(this->*(left ? s.leftClip : s.rightClip), static_cast<TypeAniRun>(first + kind), false,
                   0.75f, 0, kNoCap);
    } else if (typeAniRun == TypeAniRun::runCable || typeAniRun == TypeAniRun::runCableMagnet) {
        // The cable kinds draw from lists, so they stay out of the table, but their move values
        // still follow the six single ones, at offsets 6 and 7.
        const bool magnet = typeAniRun == TypeAniRun::runCableMagnet;
        const auto& list = magnet ? (left ? aniLeftCableMagnet : aniRightCableMagnet)
                                  : (left ? aniLeftCable : aniRightCable);
        if (const AnimationClipRef* clip = Pick(list)) {
            CallAniNew(*clip, static_cast<TypeAniRun>(first + (magnet ? 7 : 6)), false, 0.75f, 0, kNoCap);
        }
    }
    // The trampoline has no side move.
}

void HeroController::StartAnimationJump() {
    struct Jump {
        std::vector<AnimationClipRef> HeroController::*plain;
        TypeAniRun plainType;
        std::vector<AnimationClipRef> HeroController::*power;
        TypeAniRun powerType;
        bool powerLoops;
        float powerFactor;
    };
    // Power jumps without the board loop at factor 2, a speed of 6 with the default numSpeedAni.
    // Those on the board play once at 1.75, a speed of 5.25.
    static const Jump kJumps[] = {
        {&HeroController::aniJumpNormal, TypeAniRun::jumpNormal, &HeroController::aniJumpPower,
         TypeAniRun::jumpPower, true, 2},
        {&HeroController::aniJumpMagnet, TypeAniRun::jumpMagnet, &HeroController::aniJumpMagnetPower,
         TypeAniRun::jumpMagnetPower, true, 2},
        {&HeroController::aniJumpSkis, TypeAniRun::jumpSkis, &HeroController::aniJumpSkisPower,
         TypeAniRun::jumpSkisPower, false, 1.75f},
        {&HeroController::aniJumpSkisMagnet, TypeAniRun::jumpSkisMagnet,
         &HeroController::aniJumpSkisMagnetPower, TypeAniRun::jumpSkisMagnetPower, false, 1.75f},
    };
    const int kind = static_cast<int>(typeAniRun) - static_cast<int>(TypeAniRun::runNormal);
    if (kind < 0 || kind >= 4) return;  // other run kinds keep their animation
    const Jump& j = kJumps[kind];
    // With power on, an empty power list starts nothing; there is no fallback to the plain jump
    // clips.
    if (Modules::usePower) {
        if (const AnimationClipRef* clip = Pick(this->*j.power)) {
            CallAniNew(*clip, j.powerType, j.powerLoops, j.powerFactor, 0, kNoCap);
        }
    } else if (const AnimationClipRef* clip = Pick(this->*j.plain)) {
        CallAniNew(*clip, j.plainType, false, 1.75f, 0, kNoCap);
    }
}

void HeroController::StartAnimationDown() {
    static constexpr std::vector<AnimationClipRef> HeroController::*kDowns[] = {
        &HeroController::aniDownNormal, &HeroController::aniDownMagnet, &HeroController::aniDownSkis,
        &HeroController::aniDownSkisMagnet};
    // Only the first four run kinds have duck clips. The same offset selects the list and the
    // recorded type, so the values from downNormal on must follow the run kinds' order.
    const int kind = static_cast<int>(typeAniRun) - static_cast<int>(TypeAniRun::runNormal);
    if (kind < 0 || kind >= 4) return;
    if (const AnimationClipRef* clip = Pick(this->*kDowns[kind])) {
        CallAniNew(*clip, static_cast<TypeAniRun>(static_cast<int>(TypeAniRun::downNormal) + kind), false, 1,
                   0, kNoCap);
    }
}

void HeroController::SetAniFalling() {
    struct Fall {
        TypeAniRun kind;
        AnimationClipRef HeroController::*clip;
        TypeAniRun type;
    };
    static constexpr Fall kFalls[] = {
        {TypeAniRun::runNormal, &HeroController::aniFallNormal, TypeAniRun::fallNormal},
        {TypeAniRun::runMagnet, &HeroController::aniFallMagnet, TypeAniRun::fallMagnet},
        {TypeAniRun::runSkis, &HeroController::aniFallSkis, TypeAniRun::fallSkis},
        {TypeAniRun::runSkisMagnet, &HeroController::aniFallSkisMagnet, TypeAniRun::fallSkisMagnet},
    };
    // A run kind without a row, or with its clip unset, keeps the animation it has.
    for (const Fall& f : kFalls) {
        if (this->*f.clip && typeAniRun == f.kind) {
            CallAniNew(this->*f.clip, f.type, false, 1, 0, kNoCap);
            break;
        }
    }
    // Set even when no fall clip was started, so the status does not depend on the hero having
    // one.
    statusHero = StatusHero::fall;
}

// The fall clip is chosen by the vehicle's run kind, so this must come before SetAniAfterFall,
// which overwrites that kind.
void HeroController::SetAniRemoveJumperRocketCable() {
    if (aniFallRocket && (typeAniRun == TypeAniRun::runRocket || typeAniRun == TypeAniRun::runRocketMagnet)) {
        CallAniNew(aniFallRocket, TypeAniRun::fallRocket, false, 1, 0, kNoCap);
    } else if (aniFallJumper && typeAniRun == TypeAniRun::runJumper) {
        CallAniNew(aniFallJumper, TypeAniRun::fallJumper, false, 1, 0, kNoCap);
    } else if (aniFallCable &&
               (typeAniRun == TypeAniRun::runCable || typeAniRun == TypeAniRun::runCableMagnet)) {
        CallAniNew(aniFallCable, TypeAniRun::fallCable, false, 1, 0, kNoCap);
    }
    SetAniAfterFall();
}

// Rebuilds the run kind from the board and magnet flags alone: both set gives runSkisMagnet. It
// starts no clip; the new kind shows when the next run cycle or action begins.
void HeroController::SetAniAfterFall() {
    if (Modules::useSkis) {
        typeAniRun = Modules::useMagnet ? TypeAniRun::runSkisMagnet : TypeAniRun::runSkis;
    } else {
        typeAniRun = Modules::useMagnet ? TypeAniRun::runMagnet : TypeAniRun::runNormal;
    }
}

namespace {

// One run kind to another; false when the table has no row for the current one.
bool Swap(TypeAniRun& kind, std::initializer_list<std::pair<TypeAniRun, TypeAniRun>> rows) {
    for (const auto& [from, to] : rows) {
        if (kind == from) {
            kind = to;
            // Returning at the first match keeps the new kind from being matched again by a later
            // row.
            return true;
        }
    }
    return false;
}

}  // namespace

void HeroController::SetAniAddMagnet() {
    using T = TypeAniRun;
    // Kinds without a row, such as the trampoline or one that already has the magnet, keep their
    // clip without a restart. ResetDown is called either way.
    if (Swap(typeAniRun, {{T::runNormal, T::runMagnet},
                          {T::runSkis, T::runSkisMagnet},
                          {T::runRocket, T::runRocketMagnet},
                          {T::runCable, T::runCableMagnet}})) {
        StartRunCycle();
    }
    ResetDown(false, false);
}

void HeroController::SetAniRemoveMagnet() {
    using T = TypeAniRun;
    // Works from the run kind and not from Modules::useMagnet, so a repeated call finds no row and
    // restarts nothing.
    if (Swap(typeAniRun, {{T::runMagnet, T::runNormal},
                          {T::runSkisMagnet, T::runSkis},
                          {T::runRocketMagnet, T::runRocket},
                          {T::runCableMagnet, T::runCable}})) {
        StartRunCycle();
    }
    ResetDown(false, false);
}

void HeroController::SetAniRemoveSkis() {
    using T = TypeAniRun;
    // Vehicle kinds have no row, so losing the board during a ride leaves the vehicle's animation
    // running.
    if (Swap(typeAniRun, {{T::runSkisMagnet, T::runMagnet}, {T::runSkis, T::runNormal}})) StartRunCycle();
    ResetDown(false, false);
}

// Asks about the clip last started, not typeAniRun, which names a run cycle even while a side move
// or duck plays.
bool HeroController::CheckAniRunBasic() const { return IsRunCycle(mesAniRunNow); }

bool HeroController::CheckAniAllowReturnRun() const { return !IsJumpOrFall(mesAniRunNow); }

// A fall pose does not block a jump here, although it does block the return to the run cycle.
bool HeroController::CheckAniAllowJump() const {
    return !IsJump(mesAniRunNow) && !Modules::useRocket && !Modules::useJumper && !Modules::useCable;
}

// Looks at vehicles only, so a duck may be started in the middle of a jump.
bool HeroController::CheckAniAllowDown() const {
    return !Modules::useRocket && !Modules::useJumper && !Modules::useCable;
}

bool HeroController::CheckAniAllowSkis() const {
    return !Modules::useSkis && !Modules::useRocket && !Modules::useJumper && !Modules::useCable;
}

// Moves on once the current clip has ended. Looping clips do not end by themselves, so a looping
// power jump is never replaced from here. A hero without an Animation counts as finished.
void HeroController::ReturnRunBasic() {
    const Animation* animation = aniHero.Get();
    const bool playing = animation && animation->isPlaying();
    if (Modules::statusGame == StatusGame::flyScene && !playing) {
        if (mesAniRunNow == TypeAniRun::balloonDown) {
            SetReturnRunBasic(true);
            Modules::statusGame = StatusGame::play;
        } else if (mesAniRunNow == TypeAniRun::balloonUp) {
            // Starting the looped driver clip changes mesAniRunNow, so a later pass does not enter
            // this branch and call FlyBalloon again.
            CallAniNew(aniDriver, TypeAniRun::balloonDriver, true, 1, 0, Modules::maxSpeedAni);
            FlyBalloon();
        }
    }
    if (Modules::statusGame == StatusGame::over && statusHero == StatusHero::fallB && !playing) {
        ShowPanelCrack();
    }
    // The balloonDown branch may have set the status to play just above while playing still holds
    // its old value. The run cycle check then prevents a second restart.
    if (Modules::statusGame == StatusGame::play && !CheckAniRunBasic() && !playing) SetReturnRunBasic(true);
}

// autoReturn is true when a clip simply ran out, and then respects jump and fall poses. Passing
// false forces the run cycle over them.
void HeroController::SetReturnRunBasic(bool autoReturn) {
    if (ResetDown(true, true)) return;  // a duck ended over a gap: the fall has begun
    if (overBonusRoad) return;
    // A jump or fall pose holds until a landing clears mesAniRunNow.
    if (autoReturn && !CheckAniAllowReturnRun()) return;
    // Ending the board call also lifts the slowdown. The run cycle starts only if the run kind is
    // still a board one, and AutoControlLast is skipped.
    if (mesAniRunNow == TypeAniRun::callSkis) {
        if (typeAniRun == TypeAniRun::runSkis || typeAniRun == TypeAniRun::runSkisMagnet) StartRunCycle();
        RemoveSpeedSlow();
        statusHero = StatusHero::run;
        return;
    }
    StartRunCycle();
    statusHero = StatusHero::run;
    // Comes last so that the run cycle and status set above cannot overwrite an action it starts.
    AutoControlLast();
}

}  // namespace tb
