# The goal dialogs fetch from a real score server, run in the test process.
target_link_libraries(${target} PRIVATE tb_scores)
