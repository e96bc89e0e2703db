#pragma once
// The kinds of things a hero picks up on the track. The numbers are part of the track and mission
// data, so they never change.

#include "platform/scene/FieldTraits.h"

namespace tb {

enum class TypeItems : int {
    coin = 0,
    key = 1,
    sneaker = 2,  // power shoes
    magnet = 3,
    jetpack = 4,  // rocket
    trampoline = 5,
    xpoint = 6,  // score multiplier
    hoverboard = 7,
    scoreBooster = 8,
    headStart = 9,
    mysteryBox = 10,
    hoverbike = 11,  // head-start ride
    balloon = 12,
    missions = 13,     // mission item
    challenge = 14,    // challenge letter
    nextGate = 15,     // scene gate
    roadBonus = 16,    // bonus-road entry
    boxBonus = 17,     // bonus-road reward box
    startTunner = 18,  // tunnel entry marker
    endTunner = 19,    // tunnel exit marker
};

}  // namespace tb

TB_ENUM_NAMES(tb::TypeItems, "coin", "key", "sneaker", "magnet", "jetpack", "trampoline", "xpoint",
              "hoverboard", "scoreBooster", "headStart", "mysteryBox", "hoverbike", "balloon", "missions",
              "challenge", "nextGate", "roadBonus", "boxBonus", "startTunner", "endTunner")
