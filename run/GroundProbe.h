#pragma once
// What the track asks of the run hero when it records where the track stands: the height of the
// walkable surface under the centre line, so that the menu puts the hero back on it. The hero
// component implements it; the track finds it among the components of Modules::mainCharacter.

namespace tb {

class GroundProbe {
public:
    virtual ~GroundProbe() = default;
    virtual float GetGroundNear() = 0;
};

}  // namespace tb
