#pragma once
// Gives its object a copy of a model template when it is created, so several templates can share
// one model without repeating it.

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace tb {

class AddChangeMesh : public Component {
public:
    Handle<GameObject> objectCheck;  // the model template

    void Awake() override;

    static void Describe(TypeDescriber<AddChangeMesh>& d);
};

}  // namespace tb
