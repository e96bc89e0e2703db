/*
 * Copies both template lists into Modules on Start, and in Awake marks its object to survive scene
 * changes if it has no parent.
 */
#include "progression/ListCharacterUse.h"

#include "state/Modules.h"

namespace tb {

void ListCharacterUse::Awake() {
    if (!gameObject()->parent()) gameObject()->SetSurvivesSceneChange(true);
}

void ListCharacterUse::Start() {
    Modules::listHeroUse = listHeroUse;
    Modules::listSkisUse = listSkisUse;
}

void ListCharacterUse::Describe(TypeDescriber<ListCharacterUse>& d) {
    d.Field("listHeroUse", &ListCharacterUse::listHeroUse)
        .Field("listSkisUse", &ListCharacterUse::listSkisUse);
}

TB_COMPONENT(ListCharacterUse)

}  // namespace tb
