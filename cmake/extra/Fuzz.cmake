# The libFuzzer targets, one per parser of outside data; only with -DTHWACKERY_FUZZ=ON and clang
# (cmake/Sanitize.cmake then builds every library with coverage and the sanitizers). `make fuzz` builds
# them (target fuzzers) and runs each; fuzz/README.md says how to run one.
if(THWACKERY_FUZZ)
  # clang 14 cannot compile this routine with coverage and UBSan together ("Cannot represent a difference
  # across sections"); no fuzzed parser runs through it, so it goes without coverage.
  set_source_files_properties(${CMAKE_SOURCE_DIR}/progression/BackToLevelGrid.cpp PROPERTIES
                              COMPILE_OPTIONS -fno-sanitize=fuzzer-no-link)
  # The codec alone: it knows nothing of the engine, so the target stays small and fast.
  file(GLOB NRBF_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/progression/Nrbf*.cpp)
  add_executable(nrbf_fuzz ${CMAKE_SOURCE_DIR}/fuzz/NrbfReaderFuzz.cpp ${NRBF_SOURCES})
  target_include_directories(nrbf_fuzz PRIVATE ${CMAKE_SOURCE_DIR})

  add_executable(preferences_fuzz ${CMAKE_SOURCE_DIR}/fuzz/PreferencesFuzz.cpp)
  target_link_libraries(preferences_fuzz PRIVATE platform_services)
  add_executable(input_script_fuzz ${CMAKE_SOURCE_DIR}/fuzz/InputScriptFuzz.cpp)
  target_link_libraries(input_script_fuzz PRIVATE platform_headless)
  add_executable(control_fuzz ${CMAKE_SOURCE_DIR}/fuzz/ControlCommandFuzz.cpp)
  target_link_libraries(control_fuzz PRIVATE platform_headless)
  add_executable(audio_fuzz ${CMAKE_SOURCE_DIR}/fuzz/AudioDecodeFuzz.cpp)
  target_link_libraries(audio_fuzz PRIVATE platform_audio)
  add_executable(atlas_fuzz ${CMAKE_SOURCE_DIR}/fuzz/AtlasFuzz.cpp)
  target_link_libraries(atlas_fuzz PRIVATE platform_render)

  # Content JSON, read through the game's own types from a scratch copy of the built content.
  foreach(kind settings scene template animator)
    string(SUBSTRING ${kind} 0 1 first)
    string(TOUPPER ${first} first)
    string(SUBSTRING ${kind} 1 -1 rest)
    add_executable(${kind}_fuzz ${CMAKE_SOURCE_DIR}/fuzz/${first}${rest}Fuzz.cpp)
    target_link_libraries(${kind}_fuzz PRIVATE thwackery_app)
    target_compile_definitions(${kind}_fuzz PRIVATE THWACKERY_CONTENT_DIR="${THWACKERY_BUILT_CONTENT}")
    add_dependencies(${kind}_fuzz content)
  endforeach()

  # Every target on the engine runs in a context of its own (libFuzzer has the program's main).
  foreach(target preferences_fuzz input_script_fuzz control_fuzz audio_fuzz atlas_fuzz settings_fuzz scene_fuzz
                 template_fuzz animator_fuzz)
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tools/ProgramContext.cpp)
  endforeach()

  # stb_vorbis converts an out-of-range float to int on some malformed headers (fuzz/known/README.md);
  # while that is open, the audio fuzzer passes over it to look for anything else.
  target_compile_options(stb_impl PRIVATE -fno-sanitize=float-cast-overflow)

  set(THWACKERY_FUZZERS nrbf_fuzz preferences_fuzz input_script_fuzz control_fuzz audio_fuzz atlas_fuzz
                        settings_fuzz scene_fuzz template_fuzz animator_fuzz)
  foreach(target ${THWACKERY_FUZZERS})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${target} PRIVATE thw_warnings)
  endforeach()
  add_custom_target(fuzzers DEPENDS ${THWACKERY_FUZZERS})
endif()
