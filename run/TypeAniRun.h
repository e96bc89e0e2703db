/*
 * Numbers the hero's animations consecutively from 0 and tests for kinds of movement by comparing
 * those numbers with the first and last member of a block. The order of the enumerators is
 * therefore part of the logic, and the name table at the end repeats the same order. A new
 * animation has to go inside the block whose test should accept it, and into the table at the same
 * place.
 */
#pragma once
// Every animation the hero can be in. HeroController::mesAniRunNow holds the one started last and
// typeAniRun the current run kind (one of the run cycles 2 to 10). The ranges matter: the
// animation control asks "is this a jump", "a fall", "a run cycle" by value.

#include "platform/scene/FieldTraits.h"

namespace tb {

// No enumerator has an explicit value, so inserting one shifts every number after it, and any
// number stored elsewhere would then mean another animation.
enum class TypeAniRun : int {
    none,
    idleMenu,
    runNormal,
    runMagnet,
    runSkis,
    runSkisMagnet,
    runRocket,
    runRocketMagnet,
    runCable,
    runCableMagnet,
    runJumper,
    // At 11 this lies just past runJumper, so IsRunCycle is false for the bonus run.
    runBonus,
    // The jumps take 12 to 19 and the falls follow directly with 20 to 26. IsJumpOrFall needs that
    // closeness to cover both with one range.
    jumpNormal,
    jumpPower,
    jumpMagnet,
    jumpMagnetPower,
    jumpSkis,
    jumpSkisPower,
    jumpSkisMagnet,
    jumpSkisMagnetPower,
    fallNormal,
    fallMagnet,
    fallSkis,
    fallSkisMagnet,
    fallRocket,
    fallCable,
    fallJumper,
    // The left moves, 27 to 34, and the right moves, 35 to 42, list the same kinds in the same
    // order, so each right move is its left one plus 8.
    moveNormalLeft,
    moveMagnetLeft,
    moveSkisLeft,
    moveSkisMagnetLeft,
    moveRocketLeft,
    moveRocketMagnetLeft,
    moveCableLeft,
    moveCableMagnetLeft,
    moveNormalRight,
    moveMagnetRight,
    moveSkisRight,
    moveSkisMagnetRight,
    moveRocketRight,
    moveRocketMagnetRight,
    moveCableRight,
    moveCableMagnetRight,
    downNormal,
    downMagnet,
    downSkis,
    downSkisMagnet,
    callSkis,
    balloonUp,
    balloonDown,
    balloonDriver,
    seeSideLeft,
    seeSideRight,
    wallLeftSkis,
    wallRightSkis,
    wallLeftSkisMagnet,
    wallRightSkisMagnet,
    dieFront,
    dieBack,
    dieBackScene,
    dieCatch,
};

// Both ends are included. If first comes after last, no value matches.
constexpr bool IsBetween(TypeAniRun value, TypeAniRun first, TypeAniRun last) {
    return static_cast<int>(value) >= static_cast<int>(first) &&
           static_cast<int>(value) <= static_cast<int>(last);
}
constexpr bool IsRunCycle(TypeAniRun a) { return IsBetween(a, TypeAniRun::runNormal, TypeAniRun::runJumper); }
// Ends at jumpSkisMagnetPower, so a power jump counts as a jump while fallNormal, the very next
// value, does not.
constexpr bool IsJump(TypeAniRun a) {
    return IsBetween(a, TypeAniRun::jumpNormal, TypeAniRun::jumpSkisMagnetPower);
}
constexpr bool IsJumpOrFall(TypeAniRun a) {
    return IsBetween(a, TypeAniRun::jumpNormal, TypeAniRun::fallJumper);
}

}  // namespace tb

// Stands outside the namespace, hence the qualified type name. The strings have to follow the
// enumerators one for one, otherwise a value would be paired with another animation's name.
TB_ENUM_NAMES(tb::TypeAniRun, "none", "idleMenu", "runNormal", "runMagnet", "runSkis", "runSkisMagnet",
              "runRocket", "runRocketMagnet", "runCable", "runCableMagnet", "runJumper", "runBonus",
              "jumpNormal", "jumpPower", "jumpMagnet", "jumpMagnetPower", "jumpSkis", "jumpSkisPower",
              "jumpSkisMagnet", "jumpSkisMagnetPower", "fallNormal", "fallMagnet", "fallSkis",
              "fallSkisMagnet", "fallRocket", "fallCable", "fallJumper", "moveNormalLeft", "moveMagnetLeft",
              "moveSkisLeft", "moveSkisMagnetLeft", "moveRocketLeft", "moveRocketMagnetLeft", "moveCableLeft",
              "moveCableMagnetLeft", "moveNormalRight", "moveMagnetRight", "moveSkisRight",
              "moveSkisMagnetRight", "moveRocketRight", "moveRocketMagnetRight", "moveCableRight",
              "moveCableMagnetRight", "downNormal", "downMagnet", "downSkis", "downSkisMagnet", "callSkis",
              "balloonUp", "balloonDown", "balloonDriver", "seeSideLeft", "seeSideRight", "wallLeftSkis",
              "wallRightSkis", "wallLeftSkisMagnet", "wallRightSkisMagnet", "dieFront", "dieBack",
              "dieBackScene", "dieCatch")
