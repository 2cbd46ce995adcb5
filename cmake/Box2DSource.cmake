# Box2D compiled from its source with this build's type and flags, as the
# target box2d::box2d that the system's package would give. Debian's library
# keeps Box2D's assertions on, which a battle pays for at every contact of
# every step; the source is the same version, with Debian's patches.
set(BOX2D_BUILD_UNIT_TESTS OFF CACHE BOOL "Build the Box2D unit tests")
set(BOX2D_BUILD_TESTBED OFF CACHE BOOL "Build the Box2D testbed")
set(BOX2D_BUILD_DOCS OFF CACHE BOOL "Build the Box2D documentation")
# Box2D's project asks for CMake 3.8, before link-time optimisation was
# honoured; it takes part in ours when the build has it.
set(CMAKE_POLICY_DEFAULT_CMP0069 NEW)
add_subdirectory("${TOWNGUARD_BOX2D_SOURCE}" "${CMAKE_BINARY_DIR}/box2d" EXCLUDE_FROM_ALL SYSTEM)
add_library(box2d::box2d ALIAS box2d)
message(STATUS "Box2D from its source: ${TOWNGUARD_BOX2D_SOURCE}")
