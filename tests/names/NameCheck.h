#pragma once
// The names that scene data, templates, animation clips and game code use to reach components by
// string: component types, and the operations that buttons, animation events, delayed calls and
// calls by name ask for. Each check returns the problems it found, one line each, naming the file
// and the place; an empty list means every name reaches something registered or pending.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace tb::names {

// What can be reached by name: the registered types with their operations, and the pending list.
struct Catalogue {
    std::map<std::string, std::set<std::string>> operations;  // by registered type
    std::set<std::string> pending;

    static Catalogue FromRegistry();
    bool Registered(const std::string& type) const { return operations.count(type) > 0; }
    bool Known(const std::string& type) const { return Registered(type) || pending.count(type) > 0; }
    bool Has(const std::string& type, const std::string& operation) const;
    bool AnyHas(const std::string& operation) const;
};

// Templates, clips and controllers read from the assets folder by name, each once.
class Assets {
public:
    explicit Assets(std::string root) : root_(std::move(root)) {}
    const Json* Template(const std::string& name) { return Read(templates_, "templates/" + name + ".json"); }
    const Json* Clip(const std::string& name) { return Read(clips_, "animation/clips/" + name + ".json"); }
    const Json* Controller(const std::string& name) {
        return Read(controllers_, "animation/controllers/" + name + ".json");
    }
    const std::string& root() const { return root_; }

private:
    const Json* Read(std::map<std::string, std::optional<Json>>& cache, const std::string& path);
    std::string root_;
    std::map<std::string, std::optional<Json>> templates_, clips_, controllers_;
};

// A scene ({"objects": [...]}) or a template (one object): its component types, the types in its
// overrides, its interface calls (type, operation, and the operation on the object the target
// path names), and the events of the clips its animation components play, against the
// components of the object that plays them.
std::vector<std::string> CheckObjectFile(const Json& data, const std::string& file, const Catalogue& names,
                                         Assets& assets);

// A clip's events must each name an operation of some registered type.
std::vector<std::string> CheckClip(const Json& clip, const std::string& file, const Catalogue& names);

// The names game code passes as string literals: CallByName's type and operation (and those of
// the helpers that pass them on to it: CallIfPresent, CallPage, the page's field helpers),
// GetComponent/AddComponent by name, the delayed-call family on the file's own component type,
// Call and FindOperation. A name built at run time is not seen; the run-time warning covers it.
// `text` is one source file.
std::vector<std::string> CheckSource(const std::string& text, const std::string& file,
                                     const Catalogue& names);

// Every string literal of a source file, for telling whether a pending name is still used.
std::set<std::string> StringLiterals(const std::string& text);

}  // namespace tb::names
