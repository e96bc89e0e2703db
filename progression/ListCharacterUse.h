#pragma once
// The catalogue of heroes and hoverboards: two ordered lists of templates, set in the scene. When
// it starts it publishes them as Modules::listHeroUse and Modules::listSkisUse, which every page
// that shows a hero reads; its object lives through scene changes.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace tb {

class ListCharacterUse : public Component {
public:
    std::vector<Handle<GameObject>> listHeroUse;
    std::vector<Handle<GameObject>> listSkisUse;

    void Awake() override;
    void Start() override;

    static void Describe(TypeDescriber<ListCharacterUse>& d);
};

}  // namespace tb
