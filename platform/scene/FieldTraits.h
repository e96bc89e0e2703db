/*
 * Each FieldTraits specialisation supplies Read, Write and Copy, which TypeDescriber::Field binds
 * to one member of a component. A Read that cannot use its JSON reports the problem under the
 * field's name and returns, so one bad value does not stop the rest of the load. Lists and
 * rotations hand their parts to the traits of the element type, which lets kinds nest. Handles
 * take two steps: Read queues a function in the ReferenceReader, and the handle is set when that
 * function runs; Copy instead looks the target up in an ObjectRemap.
 */
#pragma once
// How each kind of serialized field is read from scene data, written to the state dump and copied
// by the template copier. Layers above add their own kinds (clips, sounds, textures) by
// specialising FieldTraits.

#include <array>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/scene/Handle.h"

namespace tb {

class GameObject;
class Component;

// Object references in scene data are resolved once every object of the file exists, so readers
// queue them here. Reference syntax: "Root/Child" (a path from the file's top level),
// "Root/Child#TypeName" (a component there), "template:Name" (a template), or null.
class ReferenceReader {
public:
    virtual ~ReferenceReader() = default;
    // The functions queued by handle fields hold a reference to this reader and raw pointers to
    // the fields, so both must still exist when an implementation runs them.
    virtual void Defer(std::function<void()> resolve) = 0;
    // The object a reference names, or nullptr (logged) when nothing matches.
    virtual GameObject* ResolveObject(const std::string& reference, const std::string& where) = 0;
    // The component a "path#Type" reference names; without "#Type", the first one that `accepts`.
    Component* ResolveComponent(const std::string& reference, const std::string& where,
                                const std::function<bool(Component*)>& accepts);
};

// Where the template copier maps the originals of a copied hierarchy to their copies.
using ObjectRemap = std::unordered_map<const Object*, Object*>;

// Names an enumeration's values for scene data and the dump: specialise with TB_ENUM_NAMES.
template <class E>
struct EnumNames {
    // Empty unless specialised; an enumeration without names is written as a plain number.
    static constexpr std::array<std::string_view, 0> names{};
};

// A name's position is its enumerator's value, so list the names in order for an enumeration that
// counts up from 0 without gaps.
#define TB_ENUM_NAMES(E, ...)                           \
    template <>                                         \
    struct tb::EnumNames<E> {                           \
        static constexpr std::array names{__VA_ARGS__}; \
    };

std::string ReferenceToText(const Object* target);
void ReportFieldError(const std::string& where, const std::string& what);

// Declared without a body, so describing a field of an unsupported type fails to compile. Enable
// is there for specialisations that cover a whole family of types through enable_if.
template <class V, class Enable = void>
struct FieldTraits;

// Plain values copy as they are.
template <class V>
struct PlainFieldTraits {
    static void Copy(const V& from, V& to, const ObjectRemap&) { to = from; }
};

template <>
struct FieldTraits<bool> : PlainFieldTraits<bool> {
    static void Read(const Json& j, bool& out, ReferenceReader&, const std::string& where) {
        if (j.is_boolean())
            out = j.get<bool>();
        else if (j.is_number())
            out = j.get<double>() != 0;
        else
            ReportFieldError(where, "expected true or false");
    }
    static Json Write(bool v) { return v; }
};

template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>>
    : PlainFieldTraits<V> {
    static void Read(const Json& j, V& out, ReferenceReader&, const std::string& where) {
        if (j.is_number()) {
            if constexpr (std::is_integral_v<V>) {
                // A whole-number field given 1e300 or 2^40 keeps to its type's range instead of an
                // undefined conversion.
                const double d = j.get<double>();
                // The whole range test is negated so that a NaN, which fails both comparisons, is
                // refused too. For an 8-bit unsigned field, 300 is reported and the old value
                // stays.
                if (!(d >= static_cast<double>(std::numeric_limits<V>::lowest()) &&
                      d <= static_cast<double>(std::numeric_limits<V>::max()))) {
                    ReportFieldError(where, "number out of range " + j.dump());
                    return;
                }
                // A fraction is cut towards zero, so 2.9 gives 2. Whole numbers skip the double,
                // which cannot hold every 64-bit integer exactly.
                out = j.is_number_float() ? static_cast<V>(d) : j.get<V>();
            } else {
                out = j.get<V>();
            }
        } else if (j.is_boolean())
            out = j.get<bool>() ? 1 : 0;
        else
            ReportFieldError(where, "expected a number");
    }
    static Json Write(V v) { return v; }
};

template <>
struct FieldTraits<std::string> : PlainFieldTraits<std::string> {
    static void Read(const Json& j, std::string& out, ReferenceReader&, const std::string& where) {
        if (j.is_string())
            out = j.get<std::string>();
        else
            ReportFieldError(where, "expected a text");
    }
    static Json Write(const std::string& v) { return v; }
};

bool ReadFloats(const Json& j, float* out, int count, const char* const* keys);

template <>
struct FieldTraits<Vec2> : PlainFieldTraits<Vec2> {
    static void Read(const Json& j, Vec2& out, ReferenceReader&, const std::string& where) {
        static const char* const keys[] = {"x", "y"};
        // Starts from the current value, so {"y": 5} changes y and keeps x. Working on a copy also
        // means that a list such as [1, "a"], which fails at its second element, leaves out
        // unchanged.
        float v[2] = {out.x, out.y};
        if (ReadFloats(j, v, 2, keys))
            out = {v[0], v[1]};
        else
            ReportFieldError(where, "expected [x, y]");
    }
    static Json Write(Vec2 v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldTraits<Vec3> : PlainFieldTraits<Vec3> {
    static void Read(const Json& j, Vec3& out, ReferenceReader&, const std::string& where) {
        static const char* const keys[] = {"x", "y", "z"};
        float v[3] = {out.x, out.y, out.z};
        if (ReadFloats(j, v, 3, keys))
            out = {v[0], v[1], v[2]};
        else
            ReportFieldError(where, "expected [x, y, z]");
    }
    static Json Write(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
};

// Rotations are written as Euler degrees.
template <>
struct FieldTraits<Quat> : PlainFieldTraits<Quat> {
    // Goes through the current angles, so {"y": 90} replaces one angle and keeps the other two.
    // Errors are reported by the Vec3 reader; out is then rebuilt from its own angles.
    static void Read(const Json& j, Quat& out, ReferenceReader& refs, const std::string& where) {
        Vec3 e = out.ToEuler();
        FieldTraits<Vec3>::Read(j, e, refs, where);
        out = Quat::Euler(e);
    }
    static Json Write(Quat q) { return FieldTraits<Vec3>::Write(q.ToEuler()); }
};

// Colours are [r, g, b, a] in 0..1 or "#rrggbb" / "#rrggbbaa".
bool ParseHexColor(std::string_view text, Color& out);
template <>
struct FieldTraits<Color> : PlainFieldTraits<Color> {
    static void Read(const Json& j, Color& out, ReferenceReader&, const std::string& where) {
        if (j.is_string()) {
            // ParseHexColor assigns out only once the whole text has parsed, so a bad text keeps
            // the old colour.
            if (!ParseHexColor(j.get<std::string>(), out)) ReportFieldError(where, "bad colour text");
            return;
        }
        static const char* const keys[] = {"r", "g", "b", "a"};
        // Alpha starts at 1 and not at out.a: {"r": 1} keeps the green and blue of the field but
        // makes it opaque.
        float v[4] = {out.r, out.g, out.b, 1.0f};
        // ReadFloats wants exactly as many elements as it is asked for, so [r, g, b] needs its own
        // call; it too gives alpha 1.
        if (j.is_array() && j.size() == 3) {
            if (ReadFloats(j, v, 3, keys))
                out = {v[0], v[1], v[2], 1.0f};
            else
                ReportFieldError(where, "expected [r, g, b, a]");
            return;
        }
        if (ReadFloats(j, v, 4, keys))
            out = {v[0], v[1], v[2], v[3]};
        else
            ReportFieldError(where, "expected [r, g, b, a]");
    }
    static Json Write(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : PlainFieldTraits<E> {
    static void Read(const Json& j, E& out, ReferenceReader&, const std::string& where) {
        if (j.is_number_integer()) {
            const auto& names = EnumNames<E>::names;
            const long long n = j.is_number_unsigned() ? -1 : j.get<long long>();
            const long long limit =
                names.empty() ? std::numeric_limits<int>::max() : static_cast<long long>(names.size()) - 1;
            if (n >= 0 && n <= limit) {
                out = static_cast<E>(n);
                return;
            }
        }
        if (j.is_string()) {
            const auto& names = EnumNames<E>::names;
            // The position of the matching name becomes the value, so with names "Left", "Right"
            // the text "Right" gives 1. The comparison is exact, upper and lower case included.
            for (size_t i = 0; i < names.size(); ++i) {
                if (names[i] == j.get<std::string>()) {
                    out = static_cast<E>(i);
                    return;
                }
            }
        }
        // Text that matches no name falls through to here, as does JSON of other kinds; out keeps
        // its value.
        ReportFieldError(where, "unknown value " + j.dump());
    }
    static Json Write(E v) {
        const auto& names = EnumNames<E>::names;
        // A negative value turns into a huge size_t and fails the bounds test, so it is written as
        // a number, like a value past the end of the names.
        auto i = static_cast<size_t>(v);
        if (i < names.size()) return std::string(names[i]);
        return static_cast<int>(v);
    }
};

template <class V>
struct FieldTraits<std::vector<V>> {
    static void Read(const Json& j, std::vector<V>& out, ReferenceReader& refs, const std::string& where) {
        if (!j.is_array()) {
            ReportFieldError(where, "expected a list");
            return;
        }
        // The data replaces the old list and is not merged into it: each element starts from its
        // default, and one that cannot be read usually stays there, reported with its position, as
        // in "Type.field[2]".
        out.clear();
        out.resize(j.size());
        // Deferred references point into the elements, so the list must not grow after this.
        for (size_t i = 0; i < j.size(); ++i) {
            FieldTraits<V>::Read(j[i], out[i], refs, where + "[" + std::to_string(i) + "]");
        }
    }
    static Json Write(const std::vector<V>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldTraits<V>::Write(e));
        return a;
    }
    // Goes element by element instead of assigning the vector, so that handles inside the list are
    // redirected through remap.
    static void Copy(const std::vector<V>& from, std::vector<V>& to, const ObjectRemap& remap) {
        to.clear();
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) FieldTraits<V>::Copy(from[i], to[i], remap);
    }
};

template <class T>
struct FieldTraits<Handle<T>> {
    // Only null takes effect at once. A text is queued, and the handle keeps its old value until
    // the queued function runs; a reference that matches nothing then sets it to null.
    static void Read(const Json& j, Handle<T>& out, ReferenceReader& refs, const std::string& where) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_string()) {
            ReportFieldError(where, "expected a reference text or null");
            return;
        }
        std::string ref = j.get<std::string>();
        Handle<T>* slot = &out;
        // ref and where are copied because the locals are gone when this runs, whereas slot and
        // refs point at the real field and reader.
        refs.Defer([slot, ref, where, &refs] {
            if constexpr (std::is_same_v<T, GameObject>) {
                *slot = refs.ResolveObject(ref, where);
            } else {
                // The filter accepts types derived from T, so a handle to a base class can take a
                // derived component. With "#Type" in the text, the component must pass both the
                // name test and this one.
                Component* c = refs.ResolveComponent(
                    ref, where, [](Component* x) { return dynamic_cast<T*>(x) != nullptr; });
                *slot = c ? dynamic_cast<T*>(c) : nullptr;
            }
        });
    }
    static Json Write(const Handle<T>& v) {
        if (!v) return nullptr;
        return ReferenceToText(v.Get());
    }
    // A target inside the copied hierarchy is replaced by its copy, while one outside it stays
    // shared by original and copy. The map must be filled before fields are copied: a target still
    // lacking its entry would leave the copy pointing into the original.
    static void Copy(const Handle<T>& from, Handle<T>& to, const ObjectRemap& remap) {
        T* target = from.Get();
        auto it = target ? remap.find(target) : remap.end();
        // The static_cast relies on the map pairing each original with a copy of the same type.
        to = it != remap.end() ? static_cast<T*>(it->second) : target;
    }
};

}  // namespace tb
