/*
 * Decides whether an unknown name is new and words the log line for it. The templates in the
 * header ask a FirstUnknown function and, only when it returns true, build the `where` text and
 * call the matching Log function. The name sets are touched on the main thread alone, which is why
 * they have no lock; other threads get true each time.
 */
#include "platform/scene/UnknownNames.h"

#include <functional>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Log.h"
#include "platform/scene/PendingTypes.h"

namespace tb {
namespace {

// Static initialisation runs on the thread that starts the process, the game's main thread.
const std::thread::id kMainThread = std::this_thread::get_id();

// is_transparent, together with equal_to<>, lets find take a string_view without building a
// string. The standard gives a string and a string_view of the same text the same hash, so
// look-ups match stored keys.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using NameSet = std::unordered_set<std::string, NameHash, std::equal_to<>>;

NameSet& ReportedTypes() {
    static NameSet names;
    return names;
}

// Operations by type name ("" for an operation no component had).
std::unordered_map<std::string, NameSet, NameHash, std::equal_to<>>& ReportedOperations() {
    static std::unordered_map<std::string, NameSet, NameHash, std::equal_to<>> names;
    return names;
}

bool OnMainThread() { return std::this_thread::get_id() == kMainThread; }

}  // namespace

namespace detail {

bool FirstUnknownType(std::string_view typeName) {
    if (!OnMainThread()) return true;
    NameSet& set = ReportedTypes();
    if (set.find(typeName) != set.end()) return false;
    set.emplace(typeName);
    return true;
}

bool FirstUnknownOperation(std::string_view typeName, std::string_view operation) {
    if (!OnMainThread()) return true;
    auto& byType = ReportedOperations();
    auto it = byType.find(typeName);
    // Each type has its own set: "Stop" on "Spinner" is new once, and "Stop" on another type is
    // new again. Operations reported with an empty type name share the set under "".
    if (it == byType.end()) it = byType.emplace(std::string(typeName), NameSet{}).first;
    if (it->second.find(operation) != it->second.end()) return false;
    it->second.emplace(operation);
    return true;
}

void LogUnknownType(std::string_view typeName, const std::string& where) {
    const std::string name(typeName);
    if (IsPendingType(typeName)) {
        Log::Info("component type '" + name + "' is not built yet (" + where +
                  "); calls to it do nothing until it is");
    } else {
        Log::Warning("unknown component type '" + name + "' (" + where + "); calls by this name do nothing");
    }
}

void LogUnknownOperation(std::string_view typeName, std::string_view operation, const std::string& where) {
    const std::string op(operation);
    if (typeName.empty()) {
        Log::Warning("no component has the operation '" + op + "' (" + where +
                     "); calls by this name do nothing");
    } else {
        Log::Warning(std::string(typeName) + " has no operation '" + op + "' (" + where +
                     "); calls by this name do nothing");
    }
}

}  // namespace detail

// Off the main thread this does nothing, so the names stay remembered.
void ForgetReportedNames() {
    if (!OnMainThread()) return;
    ReportedTypes().clear();
    ReportedOperations().clear();
}

}  // namespace tb
