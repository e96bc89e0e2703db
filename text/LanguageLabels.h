#pragma once
// Labels that show text keys in the current language, in font set A or B, and read them again
// when the language changes (ChangeAllLanguage, the call the picker makes on the main camera's
// page). For screens whose texts are only keys.

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Text.h"

namespace tb {

class LanguageLabels : public Component {
public:
    std::vector<Handle<Text>> labels;
    std::vector<std::string> keys;  // one a label; an unknown key leaves its label as it is
    std::vector<int> fontSet;       // one a label: 0 set A, 1 set B; missing entries use set A

    void ChangeAllLanguage();
    void Start() override { ChangeAllLanguage(); }

    static void Describe(TypeDescriber<LanguageLabels>& d);
};

}  // namespace tb
