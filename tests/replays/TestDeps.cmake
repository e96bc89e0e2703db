# The round trips play the game executable.
add_dependencies(${target} trundlebolt)
