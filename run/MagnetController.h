#pragma once
// A coin-magnet field on an attachable model (the magnet, a power shoe, a hoverboard). At most
// every 0.1 s of game time it looks for shown coins within radiusMagnet and hands each one a
// MoveToMagnet. The magnet's field pulls everything towards itself; the shoes' and the board's pull
// only the coins the hero jumps over, towards the hero, and give way to a stronger field.

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "run/TypeMagnet.h"

namespace tb {

class MagnetController final : public Component {
public:
    float radiusMagnet = 10;
    float speedMove = 0.1f;  // handed to each pulled coin: distance per physics step
    float radiusEnd = 0.1f;  // handed to each pulled coin: distance that counts as collected
    TypeMagnet typeMagnet = TypeMagnet::magnet;
    float oldTime = 0;  // game time of the last search

    void FixedUpdate() override;

    static void Describe(TypeDescriber<MagnetController>& d);

private:
    bool Silenced() const;
    void Search();
};

}  // namespace tb
