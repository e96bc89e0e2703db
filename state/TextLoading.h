#pragma once
// An animated "Loading" label for pages that wait on the network: one, two, three dots and none,
// one step a second, for as long as its object lives.

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Text.h"

namespace tb {

class TextLoading : public Component {
public:
    Handle<Text> textLoading;
    std::string originText = "Loading";
    int numDots = 0;

    // (Re)starts the label from no dots, in the current language.
    void CallStart();
    void UpdateText();

    static void Describe(TypeDescriber<TextLoading>& d);
};

}  // namespace tb
