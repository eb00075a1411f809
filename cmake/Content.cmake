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

# The text font: Cherry Bomb One, a bold rounded display face (Debian's fonts-cherrybomb, SIL Open Font License).
# Its CFF outlines are turned into TrueType ones (tools/fonts/otf2ttf.py), which are baked into distance-field
# glyph pages at build time (tools/fontbake); the game loads the baked pages.
find_file(THWACKERY_TEXT_FONT CherryBomb-Regular.otf PATHS /usr/share/fonts/opentype/cherrybomb NO_DEFAULT_PATH)
if(NOT THWACKERY_TEXT_FONT)
  message(FATAL_ERROR "CherryBomb-Regular.otf not found: install the Debian package fonts-cherrybomb")
endif()
find_program(THWACKERY_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
set(FONT_TTF ${CMAKE_BINARY_DIR}/fonts/CherryBomb-Regular.ttf)
add_custom_command(OUTPUT ${FONT_TTF}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
  COMMAND ${THWACKERY_SYSTEM_PYTHON} ${CMAKE_SOURCE_DIR}/tools/fonts/otf2ttf.py ${THWACKERY_TEXT_FONT} ${FONT_TTF}
  DEPENDS ${THWACKERY_TEXT_FONT} ${CMAKE_SOURCE_DIR}/tools/fonts/otf2ttf.py
  COMMENT "Converting the text font to TrueType outlines"
  VERBATIM)
set(FONT_OUT ${THWACKERY_BUILT_CONTENT}/fonts/CherryBomb-Regular.font)
add_executable(thwackery_font_bake ${CMAKE_SOURCE_DIR}/tools/fontbake/main.cpp)
target_include_directories(thwackery_font_bake PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(thwackery_font_bake PRIVATE platform ZLIB::ZLIB thw_warnings)
add_custom_command(OUTPUT ${FONT_OUT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${THWACKERY_BUILT_CONTENT}/fonts
  COMMAND thwackery_font_bake ${FONT_TTF} ${FONT_OUT}
  DEPENDS thwackery_font_bake ${FONT_TTF}
  COMMENT "Baking the text font into ${FONT_OUT}"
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
