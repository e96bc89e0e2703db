# The autopilot's run tests play the game executable against the real score server.
add_dependencies(${target} trundlebolt trundlebolt-scores)
