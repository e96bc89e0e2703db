# A helper that loads a library with thread-locals of its own, as the GL driver is loaded, built
# with the same sanitizer defaults as every other executable.
add_library(tb_tls_locals SHARED ${CMAKE_CURRENT_LIST_DIR}/helper/ThreadLocals.cpp)
add_executable(tb_tls_page_edge ${CMAKE_CURRENT_LIST_DIR}/helper/PageEdge.cpp)
tb_sanitizer_options(tb_tls_page_edge)
add_dependencies(${target} tb_tls_page_edge tb_tls_locals)
target_compile_definitions(${target} PRIVATE TB_TLS_PAGE_EDGE="$<TARGET_FILE:tb_tls_page_edge>"
                                             TB_TLS_LOCALS="$<TARGET_FILE:tb_tls_locals>")
