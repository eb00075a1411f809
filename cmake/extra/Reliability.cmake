# The long-running checks of docs/reliability.md: thwackery_soak (make soak) and thwackery_killtest
# (make killtest). A short kill test also runs with the test suite.
file(GLOB SOAK_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/soak/*.cpp)
add_executable(thwackery_soak ${SOAK_SOURCES})
target_include_directories(thwackery_soak PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(thwackery_soak PRIVATE thwackery_app game platform_headless thw_warnings)
add_dependencies(thwackery_soak content)

add_executable(thwackery_killtest ${CMAKE_SOURCE_DIR}/tools/killtest/main.cpp)
target_link_libraries(thwackery_killtest PRIVATE game thw_warnings)
add_test(NAME killtest_short COMMAND thwackery_killtest --kills 40 --seed 1)

# thwackery_explore (make explore, and a shorter share in make test-sanitize): the game driven as curious
# players drive it, each run in a child process; see tools/explore/main.cpp.
file(GLOB EXPLORE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/explore/*.cpp)
add_executable(thwackery_explore ${EXPLORE_SOURCES} ${CMAKE_SOURCE_DIR}/tools/soak/Watch.cpp)
target_include_directories(thwackery_explore PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(thwackery_explore PRIVATE thwackery_app game platform_headless thw_warnings)
add_dependencies(thwackery_explore content)
