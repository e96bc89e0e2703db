/*
 * Walks labels, keys and fontSet in step, so position i in each belongs to the same label, and
 * gives that label the text and font of Modules::indexLanguage.
 */
#include "text/LanguageLabels.h"

#include "platform/core/Log.h"
#include "state/Modules.h"
#include "text/AllLanguages.h"

namespace tb {

void LanguageLabels::ChangeAllLanguage() {
    AllLanguages::EnsureLoaded();
    const int index = Modules::indexLanguage;
    for (size_t i = 0; i < labels.size(); ++i) {
        Text* label = labels[i].Get();
        // With 5 labels and 3 keys, labels 3 and 4 keep the text and font they have.
        if (!label || i >= keys.size()) continue;
        const TextList* list = AllLanguages::Find(keys[i]);
        if (!list) {
            Log::Error("LanguageLabels: no text key \"" + keys[i] + "\"");
            continue;
        }
        label->text = (*list)[static_cast<size_t>(index)];
        const bool setB = i < fontSet.size() && fontSet[i] == 1;
        label->font = setB ? AllLanguages::FontB(index) : AllLanguages::FontA(index);
    }
}

void LanguageLabels::Describe(TypeDescriber<LanguageLabels>& d) {
    d.Field("labels", &LanguageLabels::labels)
        .Field("keys", &LanguageLabels::keys)
        .Field("fontSet", &LanguageLabels::fontSet);
    // MessageListLanguage finds this operation by its string, so a rename has to be made there
    // too.
    d.Operation("ChangeAllLanguage", &LanguageLabels::ChangeAllLanguage);
}

TB_COMPONENT(LanguageLabels)

}  // namespace tb
