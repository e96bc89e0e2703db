# The crawled game talks to a real room server in the test process and to the real score server.
target_link_libraries(${target} PRIVATE tb_rooms_server)
add_dependencies(${target} trundlebolt-scores)
