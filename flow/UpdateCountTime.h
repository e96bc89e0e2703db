#pragma once
// The digit of the count-down before a paused run goes on: its animation calls UpdateValueCount
// once per digit; past 1 the game runs at normal speed again, the count-down dialog closes and the
// digit is gone.

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Text.h"

namespace tb {

class UpdateCountTime : public Component {
public:
    Handle<GameObject> parentMe;  // the count-down dialog
    int timeBegin = 3;
    Handle<Text> myText;  // this object's label unless the scene names another

    void Awake() override;
    void Start() override { Show(); }
    void UpdateValueCount();

    static void Describe(TypeDescriber<UpdateCountTime>& d);

private:
    void Show() const;
};

}  // namespace tb
