# Writes OUT, a C++ source holding the files of MANIFEST as byte arrays: one line per file,
# "PATH|CONTENT-TYPE|FILE". Run with cmake -P at build time, so an edited page file is rebuilt in.
file(STRINGS "${MANIFEST}" entries)
set(arrays "")
set(table "")
set(n 0)
foreach(entry IN LISTS entries)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 path)
  list(GET parts 1 type)
  list(GET parts 2 source)
  file(READ "${source}" hex HEX)
  string(LENGTH "${hex}" length)
  math(EXPR size "${length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const unsigned char k${n}[] = {${bytes}0};\n")
  string(APPEND table "    {\"${path}\", \"${type}\", {reinterpret_cast<const char*>(k${n}), ${size}}},\n")
  math(EXPR n "${n} + 1")
endforeach()
file(WRITE "${OUT}.new" "// Made by server/scores/web/Embed.cmake; do not edit.
#include \"server/scores/WebFiles.h\"

namespace tb::scores {
namespace {
${arrays}const WebFile kFiles[] = {
${table}};
}  // namespace

std::span<const WebFile> BuiltInWebFiles() { return kFiles; }

}  // namespace tb::scores
")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
