# Builds the content folder the game reads at run time: ${THWACKERY_BUILT_CONTENT}.
if(THWACKERY_PREBUILT_CONTENT)
  if(NOT EXISTS ${THWACKERY_PREBUILT_CONTENT}/atlas/atlas.json)
    message(FATAL_ERROR "THWACKERY_PREBUILT_CONTENT=${THWACKERY_PREBUILT_CONTENT} holds no built content "
                        "(no atlas/atlas.json): build the content in that build folder first")
  endif()
  set(THWACKERY_BUILT_CONTENT ${THWACKERY_PREBUILT_CONTENT})
  add_custom_target(content)
  return()
endif()
set(THWACKERY_BUILT_CONTENT ${CMAKE_BINARY_DIR}/content)

# Authored JSON: settings assets, scenes, object templates, animators. Copied when they change.
file(GLOB_RECURSE CONTENT_JSON CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/content/settings/*.json ${CMAKE_SOURCE_DIR}/content/scenes/*.json
  ${CMAKE_SOURCE_DIR}/content/templates/*.json ${CMAKE_SOURCE_DIR}/content/animators/*.json)
set(CONTENT_JSON_OUT)
foreach(src ${CONTENT_JSON})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/content ${src})
  set(out ${THWACKERY_BUILT_CONTENT}/${rel})
  add_custom_command(OUTPUT ${out} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${out} DEPENDS ${src} VERBATIM)
  list(APPEND CONTENT_JSON_OUT ${out})
endforeach()

# The text font.
set(FONT_OUT ${THWACKERY_BUILT_CONTENT}/fonts/DejaVuSans-Bold.ttf)
add_custom_command(OUTPUT ${FONT_OUT}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf ${FONT_OUT}
  VERBATIM)

set(CONTENT_PARTS ${CONTENT_JSON_OUT} ${FONT_OUT})
add_custom_target(content ALL DEPENDS ${CONTENT_PARTS})

# Sprites (SVG/PNG packed into atlases) and sounds (synthesized) have their own rules.
include(${CMAKE_SOURCE_DIR}/cmake/Art.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/cmake/Audio.cmake OPTIONAL)
if(TARGET content_sprites)
  add_dependencies(content content_sprites)
endif()
if(TARGET content_audio)
  add_dependencies(content content_audio)
endif()
