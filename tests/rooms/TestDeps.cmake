# The room tests run the real room server in the test process, and speak raw ENet where they
# play a misbehaving client.
target_link_libraries(${target} PRIVATE tb_rooms_server)
