#pragma once
// Names that reach nothing: a component type the registry does not know, or an operation that a
// type does not have. A call by such a name does nothing, exactly as a typo would, so the first
// use of each distinct name is logged as a warning with where it came from; later uses of the
// same name stay quiet, so a name on a per-frame path writes one line, not one a frame. Types on
// the pending list (PendingTypes.h) are known work: they are noted once at info level instead.
//
// The set of names already reported belongs to the main thread, where all game logic runs; a
// report from another thread is logged every time and not remembered.

#include <string>
#include <string_view>

namespace tb {

class ComponentType;

namespace detail {
// True the first time a name is seen (on the main thread; always off it), and remembers it.
bool FirstUnknownType(std::string_view typeName);
bool FirstUnknownOperation(std::string_view typeName, std::string_view operation);
void LogUnknownType(std::string_view typeName, const std::string& where);
void LogUnknownOperation(std::string_view typeName, std::string_view operation, const std::string& where);
}  // namespace detail

// `where` says who asked and of what object or file; it is a callable returning a string, so
// that a name already reported costs a set look-up and no text.
template <class Where>
void ReportUnknownType(std::string_view typeName, Where&& where) {
    if (detail::FirstUnknownType(typeName)) detail::LogUnknownType(typeName, where());
}
// An operation missing from a type; with an empty typeName, from every component that was asked.
template <class Where>
void ReportUnknownOperation(std::string_view typeName, std::string_view operation, Where&& where) {
    if (detail::FirstUnknownOperation(typeName, operation))
        detail::LogUnknownOperation(typeName, operation, where());
}

// Tests forget what was reported, so that each sees its own first report.
void ForgetReportedNames();

}  // namespace tb
