# The desktop notification test serves the freedesktop notification interface itself, over GDBus
# on a private bus.
find_package(PkgConfig REQUIRED)
pkg_check_modules(TB_TEST_GIO REQUIRED IMPORTED_TARGET gio-2.0)
target_link_libraries(${target} PRIVATE PkgConfig::TB_TEST_GIO)
