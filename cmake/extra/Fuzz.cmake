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

  # One source and one library each: target, source under fuzz/, the library holding the parser.
  set(SINGLE_LIBRARY_FUZZERS
      preferences PreferencesFuzz platform_services   input_script InputScriptFuzz platform_headless
      control ControlCommandFuzz platform_headless     audio AudioDecodeFuzz platform_audio
      atlas AtlasFuzz platform_render                  atlas_page AtlasPageFuzz platform_render
      font FontFuzz platform_render                    stream StreamFuzz platform_audio
      device_id DeviceIdFuzz platform_services         storage StorageFuzz platform_core
      command_line CommandLineFuzz thwackery_app       clip_facts ClipFactsFuzz platform_audio)
  list(LENGTH SINGLE_LIBRARY_FUZZERS count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 3)
    math(EXPR j "${i} + 1")
    math(EXPR k "${i} + 2")
    list(GET SINGLE_LIBRARY_FUZZERS ${i} name)
    list(GET SINGLE_LIBRARY_FUZZERS ${j} source)
    list(GET SINGLE_LIBRARY_FUZZERS ${k} library)
    add_executable(${name}_fuzz ${CMAKE_SOURCE_DIR}/fuzz/${source}.cpp)
    target_link_libraries(${name}_fuzz PRIVATE ${library})
  endforeach()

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
  # The level settings check and the scene parameters, on the same built content.
  add_executable(level_check_fuzz ${CMAKE_SOURCE_DIR}/fuzz/LevelCheckFuzz.cpp)
  add_executable(scene_params_fuzz ${CMAKE_SOURCE_DIR}/fuzz/SceneParamsFuzz.cpp)
  foreach(target level_check_fuzz scene_params_fuzz)
    target_link_libraries(${target} PRIVATE thwackery_app)
    target_compile_definitions(${target} PRIVATE THWACKERY_CONTENT_DIR="${THWACKERY_BUILT_CONTENT}")
    add_dependencies(${target} content)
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
                        settings_fuzz scene_fuzz template_fuzz animator_fuzz atlas_page_fuzz font_fuzz stream_fuzz
                        device_id_fuzz storage_fuzz command_line_fuzz level_check_fuzz scene_params_fuzz clip_facts_fuzz)
  foreach(target ${THWACKERY_FUZZERS})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${target} PRIVATE thw_warnings)
  endforeach()
  add_custom_target(fuzzers DEPENDS ${THWACKERY_FUZZERS})
endif()
