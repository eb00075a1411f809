# Synthesized sounds: thwackery_synth renders every clip of the game as 16-bit WAV into ${CMAKE_BINARY_DIR}/audio-wav,
# and oggenc encodes each into ${THWACKERY_BUILT_CONTENT}/audio as OGG Vorbis at a quality made for a phone's
# speaker: the lowest at which each clip's third-octave band levels from 250 Hz to 8 kHz stay within about 2.8 dB
# of the source's (95th percentile over its sounding frames). That is 0 for every clip but the normal track, whose
# quiet bed of noise between 2 and 6 kHz needs 2 (8 dB off at 0, 3.9 dB at 1). The clips are rebuilt only when the
# synthesizer (its sources or the WAV writer) changes; the files are encoded again when this file changes.
file(GLOB SYNTH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/synth/*.cpp)
# The WAV writer comes from the engine's audio layer, which needs only the core below it.
add_executable(thwackery_synth ${SYNTH_SOURCES})
target_link_libraries(thwackery_synth PRIVATE platform_audio thw_warnings)

set(THWACKERY_AUDIO_CLIPS
  punch/punch01 punch/punch02 punch/punch03 punch/punch04 punch/punch05
  punch/punch06 punch/punch07 punch/punch08 punch/punch09 punch/punch10
  metal_punch rocker_dead hehehe pain/pain1 pain/pain2
  birds crickets filled_star dig explosion
  music/menu music/easy music/normal music/hard)
find_program(OGGENC oggenc REQUIRED)
set(THWACKERY_SOUND_QUALITY 0 CACHE STRING "oggenc quality (-1 to 10) of the game's sounds")
set(THWACKERY_SOUND_QUALITY_MUSIC_NORMAL 2 CACHE STRING "oggenc quality (-1 to 10) of music/normal")
set(AUDIO_WAV_DIR ${CMAKE_BINARY_DIR}/audio-wav)
set(THWACKERY_AUDIO_WAVS)
set(THWACKERY_AUDIO_FILES)
foreach(clip ${THWACKERY_AUDIO_CLIPS})
  list(APPEND THWACKERY_AUDIO_WAVS ${AUDIO_WAV_DIR}/${clip}.wav)
endforeach()

add_custom_command(OUTPUT ${THWACKERY_AUDIO_WAVS}
  COMMAND thwackery_synth ${AUDIO_WAV_DIR}
  DEPENDS thwackery_synth
  COMMENT "Synthesizing the game's sounds into ${AUDIO_WAV_DIR}"
  VERBATIM)
# A fixed stream serial number: the same sounds give the same files.
foreach(clip ${THWACKERY_AUDIO_CLIPS})
  set(ogg ${THWACKERY_BUILT_CONTENT}/audio/${clip}.ogg)
  get_filename_component(ogg_dir ${ogg} DIRECTORY)
  set(quality ${THWACKERY_SOUND_QUALITY})
  if(clip STREQUAL "music/normal")
    set(quality ${THWACKERY_SOUND_QUALITY_MUSIC_NORMAL})
  endif()
  add_custom_command(OUTPUT ${ogg}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ogg_dir}
    COMMAND ${OGGENC} --quiet --quality=${quality} --serial=1 --discard-comments
            --output=${ogg} ${AUDIO_WAV_DIR}/${clip}.wav
    DEPENDS ${AUDIO_WAV_DIR}/${clip}.wav ${CMAKE_SOURCE_DIR}/cmake/Audio.cmake
    VERBATIM)
  list(APPEND THWACKERY_AUDIO_FILES ${ogg})
endforeach()
# The clips' facts, from decoding each in full, for start-up to take instead of opening the decoder.
add_executable(thwackery_clip_facts ${CMAKE_SOURCE_DIR}/tools/clipfacts/main.cpp)
target_link_libraries(thwackery_clip_facts PRIVATE platform_audio thw_warnings)
set(CLIP_FACTS ${THWACKERY_BUILT_CONTENT}/audio/clips.facts)
add_custom_command(OUTPUT ${CLIP_FACTS}
  COMMAND thwackery_clip_facts ${THWACKERY_BUILT_CONTENT}/audio
  DEPENDS thwackery_clip_facts ${THWACKERY_AUDIO_FILES}
  COMMENT "Checking the clips and writing their facts to ${CLIP_FACTS}"
  VERBATIM)
add_custom_target(content_audio DEPENDS ${THWACKERY_AUDIO_FILES} ${CLIP_FACTS})
