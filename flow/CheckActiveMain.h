#pragma once
// The track pool follows the visibility of the object that carries this: shown with it, hidden
// with it (the pages that cover the whole screen hide the track behind them).

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

class CheckActiveMain : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tb
