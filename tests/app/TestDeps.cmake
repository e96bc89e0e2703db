# The command line is parsed by the game executable's own code.
target_sources(tests_app PRIVATE ${CMAKE_SOURCE_DIR}/app/Options.cpp)
