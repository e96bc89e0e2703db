# The tutorial script test plays the game executable.
add_dependencies(${target} trundlebolt)
