#pragma once
// What a hoverboard template is in the catalogue: its code, price, note and shop picture. The
// board pages list it and the main page picks the selected board by idSkis.

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Sprite.h"

namespace tb {

class SkisController : public Component {
public:
    std::string idSkis = "001";
    float costSkis = 10000;
    int noteSkis = 0;
    Sprite iconSale;

    static void Describe(TypeDescriber<SkisController>& d);
};

}  // namespace tb
