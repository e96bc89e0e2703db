/*
 * Binds each size field of LayoutElement to a text name and registers the component; the numbers
 * are only stored here, and LayoutSizesOf reads them when a group measures its children.
 */
#include "platform/ui/LayoutElement.h"

namespace tb {

void LayoutElement::Describe(TypeDescriber<LayoutElement>& d) {
    d.Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

TB_COMPONENT(LayoutElement)

}  // namespace tb
