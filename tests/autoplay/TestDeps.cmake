# The autopilot's run tests play the game executable.
add_dependencies(${target} trundlebolt)
