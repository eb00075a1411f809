# The libFuzzer targets for the progress-file decoder and the control command reader; only with
# -DTHWACKERY_FUZZ=ON and clang.
option(THWACKERY_FUZZ "Build the libFuzzer targets (needs clang and libclang-rt-dev)" OFF)

if(THWACKERY_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "THWACKERY_FUZZ=ON needs clang: configure with "
                        "-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14")
  endif()
  # The codec alone: it knows nothing of the engine, so the target stays small and fast.
  file(GLOB NRBF_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/progression/Nrbf*.cpp)
  add_executable(nrbf_fuzz ${CMAKE_SOURCE_DIR}/fuzz/NrbfReaderFuzz.cpp ${NRBF_SOURCES})
  target_include_directories(nrbf_fuzz PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(nrbf_fuzz PRIVATE -g -O1 -fno-omit-frame-pointer
                         -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)
  target_link_options(nrbf_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(nrbf_fuzz PRIVATE thw_warnings)

  # The control command reader and the strict number readers under it; no engine.
  add_executable(control_fuzz ${CMAKE_SOURCE_DIR}/fuzz/ControlCommandFuzz.cpp
                 ${CMAKE_SOURCE_DIR}/platform/headless/ControlCommand.cpp ${CMAKE_SOURCE_DIR}/platform/headless/LineWords.cpp)
  target_include_directories(control_fuzz PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(control_fuzz PRIVATE -g -O1 -fno-omit-frame-pointer
                         -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)
  target_link_options(control_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(control_fuzz PRIVATE thw_warnings)
endif()
