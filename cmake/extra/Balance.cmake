# thwackery_balance (make balance): every level played by the bot at a range of skills over many seeds, one
# process a play; tools/balance/report.py draws the report from the CSV it writes.
file(GLOB BALANCE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/balance/*.cpp)
add_executable(thwackery_balance ${BALANCE_SOURCES} ${CMAKE_SOURCE_DIR}/tools/explore/Children.cpp)
target_include_directories(thwackery_balance PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(thwackery_balance PRIVATE thwackery_app game platform_headless thw_warnings)
add_dependencies(thwackery_balance content)
if(THWACKERY_BUILD_TESTS AND NOT THWACKERY_SANITIZE)
  # A small sweep against the same plays run one by one through the game, and the report drawn from them.
  add_test(NAME balance_small_case COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/balance/small_case.py ${CMAKE_BINARY_DIR} ${THWACKERY_BUILT_CONTENT})
  set_tests_properties(balance_small_case PROPERTIES TIMEOUT 600)
  add_test(NAME balance_report COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/balance/report_test.py)
endif()
if(TARGET thwackery_tests)
  # The lab's command line, tested in the test binary (tests/balance/BalanceOptionsTest.cpp).
  target_sources(thwackery_tests PRIVATE ${CMAKE_SOURCE_DIR}/tools/balance/Options.cpp)
endif()
