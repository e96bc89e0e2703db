# The score server's tests run its library in process and its executable as a child process.
target_link_libraries(${target} PRIVATE tb_scores)
add_dependencies(${target} trundlebolt-scores)
