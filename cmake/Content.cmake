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

# The text font, baked into distance-field glyph pages at build time.
set(FONT_TTF /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(FONT_OUT ${THWACKERY_BUILT_CONTENT}/fonts/DejaVuSans-Bold.font)
add_executable(thwackery_font_bake ${CMAKE_SOURCE_DIR}/tools/fontbake/main.cpp)
target_link_libraries(thwackery_font_bake PRIVATE platform thw_warnings)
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
