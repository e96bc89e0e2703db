/*
 * Passes a button press to the page by operation name and switches the button's own look. The call
 * goes to the first component on the root's "MainCamera" child that has the operation, with
 * codeObject as its argument. PageConstructHero answers by closing the other buttons, after which
 * this one opens itself.
 */
#include "progression/ChangeImageClick.h"

#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "progression/RotateZModels.h"
#include "state/Modules.h"

namespace tb {

void ChangeImageClick::ButtonClick(std::string nameFunction) {
    // The page sits on the "MainCamera" child of the page's root; the button is somewhere below
    // that root, inside the page's canvas.
    GameObject* root = gameObject();
    while (root->parent()) root = root->parent();
    GameObject* camera = root->Find("MainCamera");
    bool called = false;
    if (camera) {
        for (const auto& c : camera->components()) {
            if (c->type().FindOperation(nameFunction)) {
                // The search ends at the first component with that operation, even if the call
                // reports failure; the warning below then appears.
                called = c->type().Call(*c, nameFunction, OperationArg(codeObject));
                break;
            }
        }
    }
    if (!called) Log::Warning("ChangeImageClick: no page under '" + root->name + "' answers " + nameFunction);
    // Runs whether or not a page answered, so the pressed button lights up in either case.
    OpenImageFront();
}

void ChangeImageClick::OpenImageFront() { SetLook(spriteFrontButton, colorFontButton, "Default", true); }

void ChangeImageClick::CloseImageFront() {
    SetLook(spriteOriginButton, colorOriginButton, "KZP-Night", false);
}

// Depends on child order: child 0 is the badge and child 1 the model. A missing image, badge,
// model or spinner is skipped, so a model without RotateZModels just stays still.
void ChangeImageClick::SetLook(const Sprite& sprite, Color color, const char* badgeLayer, bool spin) {
    if (auto* image = GetComponent<Image>()) {
        image->sprite = sprite;
        image->color = color;
    }
    if (GameObject* badge = gameObject()->child(0)) Modules::SetLayer(badge, badgeLayer, true);
    GameObject* model = gameObject()->child(1);
    if (auto* spinner = model ? model->GetComponent<RotateZModels>() : nullptr) {
        if (spin)
            spinner->StartRotate();
        else
            spinner->StopRotate();
    }
}

void ChangeImageClick::Describe(TypeDescriber<ChangeImageClick>& d) {
    d.Field("codeObject", &ChangeImageClick::codeObject)
        .Field("spriteFrontButton", &ChangeImageClick::spriteFrontButton)
        .Field("colorFontButton", &ChangeImageClick::colorFontButton)
        .Field("spriteOriginButton", &ChangeImageClick::spriteOriginButton)
        .Field("colorOriginButton", &ChangeImageClick::colorOriginButton)
        .Operation("ButtonClick", &ChangeImageClick::ButtonClick)
        .Operation("OpenImageFront", &ChangeImageClick::OpenImageFront)
        .Operation("CloseImageFront", &ChangeImageClick::CloseImageFront);
}

TB_COMPONENT(ChangeImageClick)

}  // namespace tb
