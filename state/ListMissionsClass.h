#pragma once
// One mission item kind: its icon (dialog and run HUD) and the template of its look on the track.
// Scene data: { "icon": "ui/icon_coin", "model": "template:MissionCoin" }.

#include "platform/scene/FieldTraits.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Sprite.h"

namespace tb {

struct ListMissionsClass {
    ListMissionsClass() = default;
    ListMissionsClass(Sprite iconInput, GameObject* modelInput)
        : icon(std::move(iconInput)), model(modelInput) {}

    Sprite icon;
    Handle<GameObject> model;
};

template <>
struct FieldTraits<ListMissionsClass> {
    static void Read(const Json& j, ListMissionsClass& out, ReferenceReader& refs, const std::string& where) {
        if (!j.is_object()) {
            ReportFieldError(where, "expected { \"icon\": …, \"model\": … }");
            return;
        }
        if (j.contains("icon")) FieldTraits<Sprite>::Read(j["icon"], out.icon, refs, where + ".icon");
        if (j.contains("model"))
            FieldTraits<Handle<GameObject>>::Read(j["model"], out.model, refs, where + ".model");
    }
    static Json Write(const ListMissionsClass& v) {
        return Json{{"icon", v.icon.texture}, {"model", FieldTraits<Handle<GameObject>>::Write(v.model)}};
    }
    static void Copy(const ListMissionsClass& from, ListMissionsClass& to, const ObjectRemap& remap) {
        to.icon = from.icon;
        FieldTraits<Handle<GameObject>>::Copy(from.model, to.model, remap);
    }
};

}  // namespace tb
