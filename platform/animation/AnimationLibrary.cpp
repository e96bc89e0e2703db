/*
 * Turns asset names into shared clips and controllers, loading on first request and answering
 * later requests from a map. A lookup tries the map, then the form of the name, then the asset
 * path, then the file, and stores whatever came out, null included. Parsing a controller calls
 * back into the clip lookup, so loading one controller can also fill the clip map.
 */
#include "platform/animation/AnimationLibrary.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace tb {

AnimationLibrary& AnimationLibrary::Of(Engine& engine) {
    if (auto* lib = engine.GetSystem<AnimationLibrary>()) return *lib;
    return *engine.AddSystem(std::make_unique<AnimationLibrary>(engine));
}

bool AnimationLibrary::IsValidName(std::string_view name) {
    // The empty test has to come first, because front() and back() are undefined on an empty view.
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.' || c == '/';
        if (!ok) return false;
    }
    // No step out of the folder and no empty or dot-only segment.
    size_t start = 0;
    // Walks the segments between slashes: "ui/open" gives "ui" (0 to 2) and "open" (3 to 7), then
    // start becomes 8 and the loop ends. "a//b" yields an empty segment at 2 and is refused.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::shared_ptr<const AnimationClip> AnimationLibrary::Clip(const std::string& name) {
    // A hit may hold null, which means an earlier attempt failed; the file is not tried again.
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    std::shared_ptr<const AnimationClip> clip;
    if (!IsValidName(name)) {
        Log::Error("animation clip name '" + name + "' is not a valid asset name");
    } else {
        std::string path = engine_.FindAsset("animation/clips/" + name + ".json");
        if (path.empty()) {
            Log::Error("no animation clip animation/clips/" + name + ".json");
        } else if (auto data = ReadJsonFile(path)) {
            clip = AnimationClip::FromJson(*data, name, path);
        }
    }
    clips_[name] = clip;  // a missing clip is reported once
    return clip;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::Controller(const std::string& name) {
    if (auto it = controllers_.find(name); it != controllers_.end()) return it->second;
    std::shared_ptr<const AnimatorController> controller;
    if (!IsValidName(name)) {
        Log::Error("animator controller name '" + name + "' is not a valid asset name");
    } else {
        std::string path = engine_.FindAsset("animation/controllers/" + name + ".json");
        if (path.empty()) {
            Log::Error("no animator controller animation/controllers/" + name + ".json");
        } else if (auto data = ReadJsonFile(path)) {
            controller = ParseController(*data, name, path);
        }
    }
    controllers_[name] = controller;
    return controller;
}

// Skips the name check, since no path is built from the name. Controllers parsed earlier keep the
// clip they already hold; only later lookups see the new one.
std::shared_ptr<const AnimationClip> AnimationLibrary::AddClip(const std::string& name, const Json& data) {
    auto clip = AnimationClip::FromJson(data, name, "clip " + name);
    clips_[name] = clip;
    return clip;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::AddController(const std::string& name,
                                                                          const Json& data) {
    // Data without a usable state parses to null, and that null still replaces a good entry of the
    // same name.
    auto controller = ParseController(data, name, "controller " + name);
    controllers_[name] = controller;
    return controller;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::ParseController(const Json& data,
                                                                            const std::string& name,
                                                                            const std::string& where) {
    // The callback captures this but is used only while FromJson runs, so it does not outlive the
    // call.
    return AnimatorController::FromJson(data, name, where,
                                        [this](const std::string& clip) { return Clip(clip); });
}

}  // namespace tb
