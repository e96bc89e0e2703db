#pragma once
// A thumbnail button of the hero page: it carries the code of its item, tells the page which item
// was pressed, and switches between the active and the inactive look. The first child holds the
// badge; the second is the item's model, which spins while the button is active when it can.

#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Sprite.h"

namespace tb {

class ChangeImageClick : public Component {
public:
    std::string codeObject;
    Sprite spriteFrontButton;
    Color colorFontButton{1, 1, 1, 1};
    Sprite spriteOriginButton;
    Color colorOriginButton{1, 1, 1, 1};

    // Sends `nameFunction` with this item's code to the page that owns the button, then shows the
    // button as the active one.
    void ButtonClick(std::string nameFunction);
    void OpenImageFront();
    void CloseImageFront();

    static void Describe(TypeDescriber<ChangeImageClick>& d);

private:
    void SetLook(const Sprite& sprite, Color color, const char* badgeLayer, bool spin);
};

}  // namespace tb
