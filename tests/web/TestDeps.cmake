# The web tests answer their own requests with a small HTTP server on loopback.
find_package(PkgConfig REQUIRED)
pkg_check_modules(TB_TEST_HTTP REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(${target} PRIVATE PkgConfig::TB_TEST_HTTP)
