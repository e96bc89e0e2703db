#pragma once
// The clips and animator controllers of one engine, read from assets/animation/clips/<name>.json and
// assets/animation/controllers/<name>.json on first use and kept for the engine's life. A name that
// has no file (or a bad one) is logged once and reads as null from then on.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Json.h"
#include "platform/engine/EngineSystem.h"

namespace tb {

class Engine;

class AnimationLibrary : public EngineSystem {
public:
    explicit AnimationLibrary(Engine& engine) : engine_(engine) {}
    // The engine's library, added on first use.
    static AnimationLibrary& Of(Engine& engine);

    std::shared_ptr<const AnimationClip> Clip(const std::string& name);
    std::shared_ptr<const AnimatorController> Controller(const std::string& name);
    // Data built in memory (tests, generated content); replaces an entry of the same name.
    std::shared_ptr<const AnimationClip> AddClip(const std::string& name, const Json& data);
    std::shared_ptr<const AnimatorController> AddController(const std::string& name, const Json& data);
    // Parses controller data whose states name clips of this library (or hold them inline).
    std::shared_ptr<const AnimatorController> ParseController(const Json& data, const std::string& name,
                                                              const std::string& where);

    // Asset names are relative paths of letters, digits, '_', '-', '.' and '/', never "..".
    static bool IsValidName(std::string_view name);

private:
    Engine& engine_;
    std::unordered_map<std::string, std::shared_ptr<const AnimationClip>> clips_;
    std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> controllers_;
};

}  // namespace tb
