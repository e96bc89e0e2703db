# The broadphase's own test talks to it in Bullet's terms.
target_link_libraries(${target} PRIVATE PkgConfig::TB_BULLET)
