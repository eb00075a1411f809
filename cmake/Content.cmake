# Builds the content folder the game reads at run time: ${THWACKERY_BUILT_CONTENT}.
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

# The text font: Cherry Bomb One, a bold rounded display face (Debian's fonts-cherrybomb, SIL Open Font License).
# Its CFF outlines are turned into TrueType ones, which the distance-field baker draws (tools/fonts/otf2ttf.py).
find_file(THWACKERY_TEXT_FONT CherryBomb-Regular.otf PATHS /usr/share/fonts/opentype/cherrybomb NO_DEFAULT_PATH)
if(NOT THWACKERY_TEXT_FONT)
  message(FATAL_ERROR "CherryBomb-Regular.otf not found: install the Debian package fonts-cherrybomb")
endif()
find_program(THWACKERY_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
set(FONT_OUT ${THWACKERY_BUILT_CONTENT}/fonts/CherryBomb-Regular.ttf)
add_custom_command(OUTPUT ${FONT_OUT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${THWACKERY_BUILT_CONTENT}/fonts
  COMMAND ${THWACKERY_SYSTEM_PYTHON} ${CMAKE_SOURCE_DIR}/tools/fonts/otf2ttf.py ${THWACKERY_TEXT_FONT} ${FONT_OUT}
  DEPENDS ${THWACKERY_TEXT_FONT} ${CMAKE_SOURCE_DIR}/tools/fonts/otf2ttf.py
  COMMENT "Converting the text font to TrueType outlines"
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
