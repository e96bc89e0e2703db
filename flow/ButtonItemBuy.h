#pragma once
// A one-use boost button of the run screen: "headStart" spends a head start on the head-start
// ride, "scoreBooster" a score booster on one more multiplier point. The main page makes one per
// boost the player owns under containButtonBuy; each saves the count it spends at once and closes
// itself with the last one. On the desktop H and B press them.

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

class ButtonItemBuy : public Component {
public:
    std::string codeItem;  // "headStart" or "scoreBooster"

    void Update() override;
    void ClickButton();
    // Pushes the other boost buttons down their stack (the scene calls it as one closes).
    void AddForeDown();

    static void Describe(TypeDescriber<ButtonItemBuy>& d);

private:
    void UseHeadStart();
    void UseScoreBooster();
    void ShowCount(int count);
    void Close();
};

}  // namespace tb
