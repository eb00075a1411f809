# Art: rasterises the SVG sprites under content/sprites with rsvg-convert and packs every sprite picture into
# atlas pages with the manifest ${THWACKERY_BUILT_CONTENT}/atlas/atlas.json (target content_sprites).
# Run as a script (cmake -P) it rasterises one SVG: -DRSVG=... -DSVG=... -DPNG=...

if(CMAKE_SCRIPT_MODE_FILE)
  if(NOT EXISTS "${SVG}")
    message(FATAL_ERROR "sprite ${SVG}: file is missing")
  endif()
  get_filename_component(png_dir "${PNG}" DIRECTORY)
  file(MAKE_DIRECTORY "${png_dir}")
  execute_process(COMMAND "${RSVG}" --format=png "${SVG}"
    OUTPUT_FILE "${PNG}" RESULT_VARIABLE rsvg_result ERROR_VARIABLE rsvg_error)
  if(NOT rsvg_result EQUAL 0)
    file(REMOVE "${PNG}")
    message(FATAL_ERROR "sprite ${SVG}: rsvg-convert could not rasterise it: ${rsvg_error}")
  endif()
  return()
endif()

find_program(RSVG_CONVERT rsvg-convert REQUIRED)

# The packer: stb_rect_pack layout, edge extrusion, colour bleeding into transparent pixels, manifest writing.
file(GLOB ATLAS_PACK_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/atlas/*.cpp)
add_executable(thwackery_atlas_pack ${ATLAS_PACK_SOURCES})
target_include_directories(thwackery_atlas_pack PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(thwackery_atlas_pack PRIVATE stb_impl m nlohmann_json::nlohmann_json thw_warnings)

set(SPRITES_SOURCE_DIR ${CMAKE_SOURCE_DIR}/content/sprites)
set(SPRITES_PNG_DIR ${CMAKE_BINARY_DIR}/sprites-png)
set(SPRITES_SETTINGS ${SPRITES_SOURCE_DIR}/sprites.json)
set(ATLAS_OUT_DIR ${THWACKERY_BUILT_CONTENT}/atlas)

file(GLOB_RECURSE SPRITE_SVGS CONFIGURE_DEPENDS ${SPRITES_SOURCE_DIR}/*.svg)
file(GLOB_RECURSE SPRITE_PNGS CONFIGURE_DEPENDS ${SPRITES_SOURCE_DIR}/*.png)
list(SORT SPRITE_SVGS)
list(SORT SPRITE_PNGS)

# Each picture goes to the packer as ID=FILE, the id being its path under content/sprites without extension.
set(ATLAS_PICTURES)
set(ATLAS_PICTURE_ARGS)
foreach(svg ${SPRITE_SVGS})
  file(RELATIVE_PATH rel ${SPRITES_SOURCE_DIR} ${svg})
  string(REGEX REPLACE "\\.svg$" "" id "${rel}")
  set(png ${SPRITES_PNG_DIR}/${id}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -DRSVG=${RSVG_CONVERT} -DSVG=${svg} -DPNG=${png} -P ${CMAKE_SOURCE_DIR}/cmake/Art.cmake
    DEPENDS ${svg} ${CMAKE_SOURCE_DIR}/cmake/Art.cmake
    COMMENT "Rasterising sprite ${id}"
    VERBATIM)
  list(APPEND ATLAS_PICTURES ${png})
  list(APPEND ATLAS_PICTURE_ARGS "${id}=${png}")
endforeach()
foreach(png ${SPRITE_PNGS})
  file(RELATIVE_PATH rel ${SPRITES_SOURCE_DIR} ${png})
  string(REGEX REPLACE "\\.png$" "" id "${rel}")
  list(APPEND ATLAS_PICTURES ${png})
  list(APPEND ATLAS_PICTURE_ARGS "${id}=${png}")
endforeach()
list(LENGTH ATLAS_PICTURES sprite_count)

add_custom_command(OUTPUT ${ATLAS_OUT_DIR}/atlas.json
  COMMAND thwackery_atlas_pack --settings ${SPRITES_SETTINGS} --out ${ATLAS_OUT_DIR} --max-size 2048 --padding 2
          ${ATLAS_PICTURE_ARGS}
  DEPENDS thwackery_atlas_pack ${SPRITES_SETTINGS} ${ATLAS_PICTURES}
  COMMENT "Packing ${sprite_count} sprites into ${ATLAS_OUT_DIR}"
  VERBATIM)
add_custom_target(content_sprites DEPENDS ${ATLAS_OUT_DIR}/atlas.json)
