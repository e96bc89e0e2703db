# The score client's tests talk to the real score server: its library in process (so that a test
# can stop and restart it on one port) and pictures from a small loopback server.
target_link_libraries(${target} PRIVATE tb_scores)
find_package(PkgConfig REQUIRED)
pkg_check_modules(TB_SOCIAL_TEST_HTTP REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(${target} PRIVATE PkgConfig::TB_SOCIAL_TEST_HTTP)
