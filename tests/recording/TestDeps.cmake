# The headless video test plays the game executable.
add_dependencies(${target} trundlebolt)
