/*
 * Lowers a number by one per call, writes it to a label and, at the end, releases the halted game
 * and removes its own object.
 */
#include "flow/UpdateCountTime.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/time/Time.h"

namespace tb {

void UpdateCountTime::Awake() {
    if (!myText) myText = GetComponent<Text>();
}

void UpdateCountTime::UpdateValueCount() {
    timeBegin -= 1;
    Show();
    // From 3, the calls show 2, 1 and 0, and the third goes on to the steps below.
    if (timeBegin >= 1) return;
    Time::SetTimeScale(1);
    if (GameObject* dialog = parentMe.Get()) dialog->SetActive(false);
    engine().Destroy(gameObject());
}

void UpdateCountTime::Show() const {
    if (Text* text = myText.Get()) text->text = std::to_string(timeBegin);
}

void UpdateCountTime::Describe(TypeDescriber<UpdateCountTime>& d) {
    using U = UpdateCountTime;
    d.Field("parentMe", &U::parentMe).Field("timeBegin", &U::timeBegin).Field("myText", &U::myText);
    d.Operation("UpdateValueCount", &U::UpdateValueCount);
}

TB_COMPONENT(UpdateCountTime)

}  // namespace tb
