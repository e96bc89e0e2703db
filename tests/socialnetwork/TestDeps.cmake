# The social network's tests talk to the real social service, its library in process on loopback.
target_link_libraries(${target} PRIVATE tb_social_server)
