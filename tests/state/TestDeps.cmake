# The dump test plays the game executable.
add_dependencies(${target} trundlebolt)
