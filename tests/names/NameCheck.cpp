/*
 * Collects the registered names into a catalogue and holds scene data, clips and source text
 * against it. Data files go through FileCheck, which first builds a light tree of names and
 * component types with templates expanded, then walks the JSON and looks up each call's target in
 * that tree. Source text is stripped of comments with its line breaks kept, then searched with
 * regular expressions. Where the receiving type is unknown, an operation passes if any registered
 * type has it; a pending type passes with whatever operation is asked of it, since its operations
 * are not known yet.
 */
#include "tests/names/NameCheck.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PendingTypes.h"

namespace tb::names {

Catalogue Catalogue::FromRegistry() {
    Catalogue c;
    for (const ComponentType* type : ComponentRegistry::Instance().All()) {
        // The entry is made before the loop, so a type without operations still counts as
        // registered.
        auto& ops = c.operations[type->name];
        for (const auto& op : type->operations) ops.insert(op.name);
    }
    for (std::string_view p : kPendingTypes) c.pending.emplace(p);
    return c;
}

// False for an unregistered type as well as for a missing operation. Callers that must tell the
// two apart ask Registered first.
bool Catalogue::Has(const std::string& type, const std::string& operation) const {
    auto it = operations.find(type);
    return it != operations.end() && it->second.count(operation) > 0;
}

// The weaker question, for places where the receiver's type cannot be told. Pending types have no
// operations listed, so they never answer it.
bool Catalogue::AnyHas(const std::string& operation) const {
    for (const auto& [type, ops] : operations) {
        if (ops.count(operation)) return true;
    }
    return false;
}

// A missing file is cached as an empty optional, so it is not looked for again. The returned
// pointer stays good while more files are read, because a std::map does not move its entries;
// BuildNode relies on this when one template names another.
const Json* Assets::Read(std::map<std::string, std::optional<Json>>& cache, const std::string& path) {
    auto it = cache.find(path);
    if (it == cache.end()) {
        const std::string full = root_ + "/" + path;
        it = cache.emplace(path, std::filesystem::exists(full) ? ReadJsonFile(full) : std::nullopt).first;
    }
    return it->second ? &*it->second : nullptr;
}

namespace {

// What the loader would build, as far as names go: object names, component types, children.
struct Node {
    std::string name;
    std::vector<std::string> types;
    std::vector<Node> children;
};

// Starts from the template's tree if there is one, then lays the object's own data over it: the
// name replaces the template's, while components and children are added to those already there.
Node BuildNode(const Json& data, Assets& assets, int depth = 0) {
    Node node;
    // The depth limit ends a template that names itself, directly or through its children. Beyond
    // it the result is a node with no name, types or children.
    if (!data.is_object() || depth > 32) return node;
    if (auto t = data.find("template"); t != data.end() && t->is_string()) {
        if (const Json* proto = assets.Template(t->get<std::string>()))
            node = BuildNode(*proto, assets, depth + 1);
    } else {
        // The default name is for objects without a template. One with a template keeps the
        // template's name unless the data gives its own.
        node.name = "Object";
    }
    if (auto n = data.find("name"); n != data.end() && n->is_string()) node.name = n->get<std::string>();
    if (auto cs = data.find("components"); cs != data.end() && cs->is_array()) {
        for (const Json& c : *cs) {
            if (c.is_object() && c.value("type", Json()).is_string())
                node.types.push_back(c["type"].get<std::string>());
        }
    }
    if (auto ch = data.find("children"); ch != data.end() && ch->is_array()) {
        for (const Json& c : *ch) node.children.push_back(BuildNode(c, assets, depth + 1));
    }
    return node;
}

// Walks a path such as "A/B" one part at a time. The first slash is at 1, so the part is "A" and
// the next starts at 2; then no slash is left, the part is "B" and start becomes 4, past the size
// of 3, which ends the loop. Empty parts are skipped, so an empty path gives the starting node.
// Among children of the same name the first is taken.
const Node* FindChild(const Node& from, const std::string& path) {
    const Node* at = &from;
    size_t start = 0;
    while (at && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        start = slash == std::string::npos ? path.size() + 1 : slash + 1;
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (const Node& c : at->children) {
            if (c.name == part) {
                next = &c;
                break;
            }
        }
        at = next;
    }
    return at;
}

// One instance serves one file: Run fills the tree of top objects, and the checks add what they
// find to problems.
class FileCheck {
public:
    FileCheck(const std::string& file, const Catalogue& names, Assets& assets)
        : file_(file), names_(names), assets_(assets) {}

    void Run(const Json& data) {
        std::vector<const Json*> objects;
        // An "objects" entry that is not an array leaves the list empty, so nothing in the file is
        // checked.
        if (data.is_object() && data.contains("objects")) {
            if (data["objects"].is_array()) {
                for (const Json& o : data["objects"]) objects.push_back(&o);
            }
        } else {
            objects.push_back(&data);  // a template is one object
        }
        // All trees are built before the first check, because a call in one object may target
        // another further down the file.
        for (const Json* o : objects) tops_.push_back(BuildNode(*o, assets_));
        for (const Json* o : objects) Object(*o, o->value("name", std::string("Object")));
    }

    std::vector<std::string> problems;

private:
    void Problem(const std::string& where, const std::string& what) {
        problems.push_back(file_ + ": " + where + ": " + what);
    }

    void Type(const std::string& type, const std::string& where, const char* what) {
        if (!names_.Known(type))
            Problem(where, std::string(what) + " '" + type + "' is not a registered type");
    }

    // Finds the node a target names, or null. "Canvas/MessageListLanguage" is looked up as the top
    // object Canvas and then its child. A "template:" target gives the root of that template.
    const Node* Resolve(const std::string& reference) {
        static const std::string kTemplate = "template:";
        if (reference.rfind(kTemplate, 0) == 0) {
            const Json* t = assets_.Template(reference.substr(kTemplate.size()));
            if (!t) return nullptr;
            // Adding to this vector can move the earlier nodes, so a pointer from here holds only
            // until the next template target is resolved. Calls uses it at once and does not keep
            // it.
            resolved_.push_back(BuildNode(*t, assets_));
            return &resolved_.back();
        }
        size_t slash = reference.find('/');
        std::string top = reference.substr(0, slash);
        for (const Node& n : tops_) {
            if (n.name != top) continue;
            // If the rest of the path is not under this object, the search goes on, as another top
            // object may have the same name.
            const Node* found = slash == std::string::npos ? &n : FindChild(n, reference.substr(slash + 1));
            if (found) return found;
        }
        return nullptr;
    }

    // A component on the node that has the operation, or one still to come that may.
    bool Receives(const Node& node, const std::string& operation) const {
        for (const auto& t : node.types) {
            // A pending type has no operations to compare with, so its presence alone is enough.
            if (names_.Has(t, operation) || names_.pending.count(t)) return true;
        }
        return false;
    }

    // Checks what this object's own data says, then its children. Components that come from a
    // template count as receivers through the node, but their fields are not walked here.
    void Object(const Json& data, const std::string& where) {
        if (!data.is_object()) return;
        const Node node = BuildNode(data, assets_);
        if (auto cs = data.find("components"); cs != data.end() && cs->is_array()) {
            for (const Json& c : *cs) {
                if (!c.is_object()) continue;
                const std::string type = c.value("type", std::string());
                Type(type, where, "component type");
                const std::string at = where + "#" + type;
                // Every field is searched, since a call may sit at any depth in any of them.
                for (auto f = c.begin(); f != c.end(); ++f) Calls(f.value(), at + "." + f.key());
                Animation(c, type, node, at);
            }
        }
        if (auto o = data.find("overrides"); o != data.end() && o->is_object()) {
            for (auto it = o->begin(); it != o->end(); ++it) {
                // The component type is the part of an override's key after the '#'. A key without
                // one has no type to check, but its values are still searched for calls.
                size_t hash = it.key().find('#');
                if (hash != std::string::npos)
                    Type(it.key().substr(hash + 1), where, "override of component type");
                for (auto f = it->begin(); it->is_object() && f != it->end(); ++f)
                    Calls(f.value(), where + "[" + it.key() + "]." + f.key());
            }
        }
        if (auto ch = data.find("children"); ch != data.end() && ch->is_array()) {
            for (size_t i = 0; i < ch->size(); ++i) {
                // A child without a name is shown by its index, so the second nameless child of
                // Canvas appears as "Canvas/1".
                Object((*ch)[i], where + "/" + (*ch)[i].value("name", std::to_string(i)));
            }
        }
    }

    // Interface calls anywhere in a field's value: {"target", "component"?, "operation"}.
    void Calls(const Json& value, const std::string& where) {
        if (value.is_array()) {
            for (size_t i = 0; i < value.size(); ++i) Calls(value[i], where + "[" + std::to_string(i) + "]");
            return;
        }
        if (!value.is_object()) return;
        // Without a string "operation" the object is just a container, so the search goes on
        // inside it. With one it is a call, and its other fields are not searched further.
        if (!value.value("operation", Json()).is_string()) {
            for (auto it = value.begin(); it != value.end(); ++it) Calls(it.value(), where + "." + it.key());
            return;
        }
        const std::string operation = value["operation"].get<std::string>();
        const std::string component = value.value("component", std::string());
        const std::string target = value.value("target", std::string());
        const std::string call = "call " + (component.empty() ? "" : component + ".") + operation;
        // A call that names its component is checked by type and operation alone, and its target
        // is not resolved. Asking Registered first keeps an unknown type to one problem instead of
        // two, and lets a pending type through.
        if (!component.empty()) {
            Type(component, where, "call to component type");
            if (names_.Registered(component) && !names_.Has(component, operation))
                Problem(where, call + ": " + component + " has no operation '" + operation + "'");
            return;
        }
        // Without a component the target has to decide, so an empty target is itself reported.
        const Node* node = target.empty() ? nullptr : Resolve(target);
        if (!node) {
            Problem(where, call + ": no object at '" + target + "' in this file");
        } else if (!Receives(*node, operation)) {
            Problem(where, call + ": no component on '" + target + "' has the operation '" + operation + "'");
        }
    }

    // The clips an animation component plays send their events to the components of its object.
    void Animation(const Json& component, const std::string& type, const Node& node,
                   const std::string& where) {
        // Gathers clip names from the component's own fields, or for an Animator from the states
        // of its controller, and then checks them all in the same way.
        std::vector<std::string> clips;
        if (type == "Animation") {
            if (component.value("clip", Json()).is_string())
                clips.push_back(component["clip"].get<std::string>());
            if (component.value("clips", Json()).is_array()) {
                for (const Json& c : component["clips"]) {
                    if (c.is_string()) clips.push_back(c.get<std::string>());
                }
            }
        } else if (type == "Animator" && component.value("controller", Json()).is_string()) {
            const Json* controller = assets_.Controller(component["controller"].get<std::string>());
            if (controller && controller->value("states", Json()).is_array()) {
                for (const Json& s : (*controller)["states"]) {
                    if (s.is_object() && s.value("clip", Json()).is_string())
                        clips.push_back(s["clip"].get<std::string>());
                }
            }
        }
        for (const std::string& name : clips) {
            const Json* clip = assets_.Clip(name);
            // A clip that cannot be read, or has no list of events, adds no problem here.
            if (!clip || !clip->value("events", Json()).is_array()) continue;
            for (const Json& e : (*clip)["events"]) {
                if (!e.is_object() || !e.value("function", Json()).is_string()) continue;
                const std::string function = e["function"].get<std::string>();
                // Stricter than CheckClip: the operation must be on the object that plays the
                // clip, not just on some type.
                if (!Receives(node, function))
                    Problem(where,
                            "event '" + function + "' of clip '" + name + "': no component here has it");
            }
        }
    }

    // The file name, catalogue and assets are held by reference, so they must outlive this object.
    // CheckObjectFile keeps it as a local, which meets that.
    const std::string& file_;
    const Catalogue& names_;
    Assets& assets_;
    std::vector<Node> tops_;
    std::vector<Node> resolved_;  // template roots named by "template:" targets
};

// Comments out: a name in a comment reaches nothing and is not checked.
std::string WithoutComments(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false, inBlock = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inBlock) {
            if (c == '*' && i + 1 < text.size() && text[i + 1] == '/') {
                inBlock = false;
                ++i;
            } else if (c == '\n') {
                out += c;
            }
            continue;
        }
        // Strings are copied whole, so that two slashes inside one do not start a comment.
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < text.size()) {
                // The escaped character is copied along with its backslash, so an escaped quote
                // does not end the string.
                out += text[++i];
            } else if (c == '"' || c == '\n') {
                // A line break ends the string as well, so an unmatched quote affects the rest of
                // its own line and no more.
                inString = false;
            }
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
            // The loop above stops on the line break and the for loop then steps over it, so it
            // has to be written here or later line numbers would fall short.
            out += '\n';
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            inBlock = true;
            ++i;
            continue;
        }
        // A double quote right after a single quote is taken as a character literal and does not
        // open a string.
        if (c == '"' && !(i > 0 && text[i - 1] == '\'')) inString = true;
        out += c;
    }
    return out;
}

int LineOf(const std::string& text, size_t pos) {
    return 1 +
           static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
}

// The registered type a file belongs to: the longest type name its own name starts with
// ("HeroControllerFlights.cpp" is HeroController's).
std::string OwnType(const std::string& file, const Catalogue& names) {
    // With types Hero and HeroController both registered, HeroControllerFlights matches both and
    // the longer wins. When nothing matches the result is empty, and the caller falls back to
    // asking about any type.
    const std::string stem = std::filesystem::path(file).stem().string();
    std::string best;
    for (const auto& [type, ops] : names.operations) {
        if (stem.rfind(type, 0) == 0 && type.size() > best.size()) best = type;
    }
    return best;
}

// The type of the component a variable holds, when the file last set it from GetComponent by
// name before `pos` (`Component* fog = camera->GetComponent("ChangeHeightFog")`); "" when unknown.
std::string Receiver(const std::string& text, size_t pos, const std::string& variable) {
    // The variable comes from a word match, so it needs no escaping in the pattern. Excluding
    // semicolons keeps the match within one statement.
    const std::regex set("\\b" + variable + R"re(\s*=\s*[^;]*?\bGetComponent\(\s*"(\w+)"\s*\))re");
    std::string type;
    const auto end = text.begin() + static_cast<std::ptrdiff_t>(pos);
    // Each match overwrites the one before, which leaves the last assignment ahead of the call.
    // Scopes are not followed: an earlier function's variable of the same name counts too.
    for (auto it = std::sregex_iterator(text.begin(), end, set); it != std::sregex_iterator(); ++it)
        type = (*it)[1];
    return type;
}

}  // namespace

std::vector<std::string> CheckObjectFile(const Json& data, const std::string& file, const Catalogue& names,
                                         Assets& assets) {
    FileCheck check(file, names, assets);
    check.Run(data);
    return check.problems;
}

// A clip does not say which object plays it, so any registered type with the operation will do.
std::vector<std::string> CheckClip(const Json& clip, const std::string& file, const Catalogue& names) {
    std::vector<std::string> problems;
    if (!clip.is_object() || !clip.value("events", Json()).is_array()) return problems;
    for (const Json& e : clip["events"]) {
        if (!e.is_object() || !e.value("function", Json()).is_string()) continue;
        const std::string function = e["function"].get<std::string>();
        if (!names.AnyHas(function))
            problems.push_back(file + ": event '" + function + "': no type has that operation");
    }
    return problems;
}

std::vector<std::string> CheckSource(const std::string& original, const std::string& file,
                                     const Catalogue& names) {
    // All positions below refer to this stripped text, and LineOf counts in the same text.
    const std::string text = WithoutComments(original);
    std::vector<std::string> problems;
    auto problem = [&](size_t pos, const std::string& what) {
        problems.push_back(file + ":" + std::to_string(LineOf(text, pos)) + ": " + what);
    };
    auto type = [&](size_t pos, const std::string& t) {
        if (!names.Known(t)) problem(pos, "'" + t + "' is not a registered type");
    };
    auto operation = [&](size_t pos, const std::string& t, const std::string& op) {
        if (t.empty()) {
            // An empty type means the receiver could not be told.
            if (!names.AnyHas(op)) problem(pos, "no type has the operation '" + op + "'");
        } else if (names.Registered(t) && !names.Has(t, op)) {
            problem(pos, t + " has no operation '" + op + "'");
        }
    };
    auto each = [&](const std::regex& re, const auto& f) {
        for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
            f(static_cast<size_t>(it->position(0)), *it);
    };
    // CallByName and the game's helpers that pass a type name (and an operation) on to it.
    static const std::regex kCallByName(
        R"re(\b(?:CallByName|CallIfPresent)\(\s*[^,;]*?,\s*"(\w+)"(?:\s*,\s*"(\w+)")?)re");
    // These helpers take a type as their second argument, and whatever follows it is not checked.
    static const std::regex kTypeArgument(
        R"re(\b(?:CallPage|FieldValue|TextField|SetField)\(\s*[^,;]*?,\s*"(\w+)")re");
    static const std::regex kByTypeName(R"re(\b(?:GetComponent|AddComponent)\(\s*"(\w+)"\s*\))re");
    static const std::regex kDelayed(
        R"re(\b(?:Invoke|InvokeRepeating|CancelInvoke|IsInvoking)\(\s*"(\w+)")re");
    static const std::regex kCall(R"re(\bCall\(\s*\*\s*(\w+)\s*,\s*"(\w+)")re");
    static const std::regex kFindOperation(R"re(\bFindOperation\(\s*"(\w+)"\s*\))re");
    each(kCallByName, [&](size_t pos, const std::smatch& m) {
        type(pos, m[1]);
        // The operation is optional in the pattern: when it is not written as a literal, just the
        // type is checked.
        if (m[2].matched) operation(pos, m[1], m[2]);
    });
    each(kByTypeName, [&](size_t pos, const std::smatch& m) { type(pos, m[1]); });
    each(kTypeArgument, [&](size_t pos, const std::smatch& m) { type(pos, m[1]); });
    const std::string own = OwnType(file, names);
    each(kDelayed, [&](size_t pos, const std::smatch& m) {
        // Unqualified, the call is on the file's own component; through -> or ., on another.
        size_t before = pos;
        while (before > 0 && std::isspace(static_cast<unsigned char>(text[before - 1]))) --before;
        // The '>' is the end of an arrow. A call written through "this->" also counts as one on
        // another object and gets the weaker check.
        const bool other = before > 0 && (text[before - 1] == '.' || text[before - 1] == '>');
        operation(pos, other ? std::string() : own, m[1]);
    });
    // The variable's type comes from its last GetComponent before this call; when there is none,
    // any type with the operation passes.
    each(kCall, [&](size_t pos, const std::smatch& m) { operation(pos, Receiver(text, pos, m[1]), m[2]); });
    each(kFindOperation, [&](size_t pos, const std::smatch& m) { operation(pos, "", m[1]); });
    return problems;
}

std::set<std::string> StringLiterals(const std::string& text) {
    // The text between the quotes is kept as written, with escapes not decoded. A literal cannot
    // run over a line break.
    static const std::regex kLiteral(R"re("((?:[^"\\\n]|\\.)*)")re");
    std::set<std::string> out;
    // Comments go first, so a name that is merely mentioned in one does not count as used.
    const std::string code = WithoutComments(text);
    for (auto it = std::sregex_iterator(code.begin(), code.end(), kLiteral); it != std::sregex_iterator();
         ++it)
        out.insert((*it)[1]);
    return out;
}

}  // namespace tb::names
