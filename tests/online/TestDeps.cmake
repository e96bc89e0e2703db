# The online race's tests meet in a real room server that runs in the test process.
target_link_libraries(${target} PRIVATE tb_rooms_server)
# The two-executable race runs the game itself.
add_dependencies(${target} trundlebolt)
