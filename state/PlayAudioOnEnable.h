#pragma once
// Plays audioBonusText each time its object is shown: the banners carry it.

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

class PlayAudioOnEnable : public Component {
public:
    void OnEnable() override;
};

}  // namespace tb
