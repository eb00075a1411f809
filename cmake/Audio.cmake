# Synthesized sounds: thwackery_synth renders every clip of the game into ${THWACKERY_BUILT_CONTENT}/audio
# as 16-bit WAV. The clips are rebuilt only when the synthesizer (its sources or the WAV writer) changes.
file(GLOB SYNTH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/synth/*.cpp)
# The WAV writer is compiled in directly, so the sounds do not wait for the whole engine library.
add_executable(thwackery_synth ${SYNTH_SOURCES} ${CMAKE_SOURCE_DIR}/platform/audio/AudioDecode.cpp)
target_include_directories(thwackery_synth PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(thwackery_synth PRIVATE stb_impl m thw_warnings)

set(THWACKERY_AUDIO_CLIPS
  punch/punch01 punch/punch02 punch/punch03 punch/punch04 punch/punch05
  punch/punch06 punch/punch07 punch/punch08 punch/punch09 punch/punch10
  metal_punch rocker_dead hehehe pain/pain1 pain/pain2
  birds crickets filled_star dig explosion
  music/menu music/easy music/normal music/hard)
set(THWACKERY_AUDIO_FILES)
foreach(clip ${THWACKERY_AUDIO_CLIPS})
  list(APPEND THWACKERY_AUDIO_FILES ${THWACKERY_BUILT_CONTENT}/audio/${clip}.wav)
endforeach()

add_custom_command(OUTPUT ${THWACKERY_AUDIO_FILES}
  COMMAND thwackery_synth ${THWACKERY_BUILT_CONTENT}/audio
  DEPENDS thwackery_synth
  COMMENT "Synthesizing the game's sounds into ${THWACKERY_BUILT_CONTENT}/audio"
  VERBATIM)
add_custom_target(content_audio DEPENDS ${THWACKERY_AUDIO_FILES})
