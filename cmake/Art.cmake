# Art: rasterises the SVG sprites under content/sprites with rsvg-convert, each at the largest size it is drawn
# at 1920 x 1080 (content/sprites/sizes.json, measured by thwackery_sprite_sizes), packs them trimmed and
# into atlas pages grouped by what is drawn together (content/sprites/pages.json), turns each page into an 8-bit
# palette PNG with pngquant (no dithering) where the palette holds the quality and the group allows it,
# premultiplies them and recompresses each losslessly with zopflipng (about a tenth smaller than pngquant's own
# deflate); the manifest is ${THWACKERY_BUILT_CONTENT}/atlas/atlas.json (target content_sprites).
# Art without detail (flat fills, soft gradients) is stored at the scale content/sprites/smooth.json gives it
# instead: filtering redraws it unchanged.
# Run as a script (cmake -P) it rasterises one SVG (-DRSVG= -DSVG= -DPNG= -DSIZES= -DSMOOTH= -DID= -DMAX_ZOOM=) or
# quantises, premultiplies and recompresses the pages of a folder and writes their ASTC set (-DPNGQUANT= -DZOPFLIPNG=
# -DXARGS= -DASTCENC= -DZOPFLI= -DJOBS= -DPAGES= -DQUALITY= -DPACKER=).

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED PAGES)
  file(GLOB pages "${PAGES}/atlas*.png")
  set(palette_pages ${pages})
  list(FILTER palette_pages EXCLUDE REGEX "-rgba\\.png$")  # groups that keep RGBA (soft gradients)
  foreach(page ${palette_pages})
    set(quantised "${page}.8bit")
    file(REMOVE "${quantised}")
    execute_process(COMMAND "${PNGQUANT}" --quality=${QUALITY} --speed 1 --nofs --strip --skip-if-larger --force
                            --output "${quantised}" "${page}"
      RESULT_VARIABLE quant_result ERROR_VARIABLE quant_error)
    if(quant_result EQUAL 0 AND EXISTS "${quantised}")
      file(RENAME "${quantised}" "${page}")
    else()
      file(REMOVE "${quantised}")
      get_filename_component(name "${page}" NAME)
      message(STATUS "atlas page ${name} stays RGBA: pngquant ${quant_result} ${quant_error}")
    endif()
  endforeach()
  # pngquant works on straight alpha; the renderer blends premultiplied pixels.
  execute_process(COMMAND "${PACKER}" --premultiply ${pages} RESULT_VARIABLE premultiply_result)
  if(NOT premultiply_result EQUAL 0)
    message(FATAL_ERROR "atlas pages in ${PAGES}: premultiplying failed")
  endif()
  # zopflipng keeps every pixel's RGBA; it takes seconds a page, so xargs runs JOBS of them at a time.
  set(page_list "${CMAKE_CURRENT_BINARY_DIR}/atlas-pages-to-recompress.txt")
  string(REPLACE ";" "\n" page_lines "${pages}")
  file(WRITE "${page_list}" "${page_lines}\n")
  execute_process(COMMAND "${XARGS}" -P ${JOBS} -I {} "${ZOPFLIPNG}" -y --iterations=5 {} {}
    INPUT_FILE "${page_list}" RESULT_VARIABLE zopfli_result OUTPUT_QUIET ERROR_VARIABLE zopfli_error)
  file(REMOVE "${page_list}")
  if(NOT zopfli_result EQUAL 0)
    message(FATAL_ERROR "atlas pages in ${PAGES}: zopflipng failed: ${zopfli_result} ${zopfli_error}")
  endif()
  # The ASTC set beside the PNGs (atlasN.astc.gz), from the finished premultiplied pages, for GPUs that decode
  # ASTC: pages with transparency in 6x6 blocks (a ninth of RGBA's bytes resident), the opaque full-screen pictures
  # in 8x8 (an eighth of RGB 5:6:5's, about as close to the picture as 5:6:5 is; the packer's --astc-blocks says
  # which). zopfli's gzip is about 3 % smaller than gzip -9's and, like gzip -n, writes no name nor time, so the
  # files are the same from run to run.
  file(GLOB stale_astc "${PAGES}/atlas*.astc" "${PAGES}/atlas*.astc.gz")
  if(stale_astc)
    file(REMOVE ${stale_astc})
  endif()
  foreach(page ${pages})
    string(REGEX REPLACE "\\.png$" ".astc" astc "${page}")
    execute_process(COMMAND "${PACKER}" --astc-blocks "${page}" RESULT_VARIABLE blocks_result
      OUTPUT_VARIABLE blocks OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_VARIABLE blocks_error)
    if(NOT blocks_result EQUAL 0)
      message(FATAL_ERROR "atlas page ${page}: no ASTC block for it: ${blocks_error}")
    endif()
    execute_process(COMMAND "${ASTCENC}" -cl "${page}" "${astc}" ${blocks} -medium -silent -j ${JOBS}
      RESULT_VARIABLE astc_result OUTPUT_VARIABLE astc_output ERROR_VARIABLE astc_output)
    if(NOT astc_result EQUAL 0)
      message(FATAL_ERROR "atlas page ${page}: astcenc failed: ${astc_result} ${astc_output}")
    endif()
    execute_process(COMMAND "${ZOPFLI}" --gzip --i5 "${astc}" RESULT_VARIABLE gzip_result ERROR_VARIABLE gzip_error)
    file(REMOVE "${astc}")
    if(NOT gzip_result EQUAL 0)
      message(FATAL_ERROR "atlas page ${astc}: zopfli failed: ${gzip_result} ${gzip_error}")
    endif()
  endforeach()
  return()
endif()

if(CMAKE_SCRIPT_MODE_FILE)
  if(NOT EXISTS "${SVG}")
    message(FATAL_ERROR "sprite ${SVG}: file is missing")
  endif()
  get_filename_component(png_dir "${PNG}" DIRECTORY)
  file(MAKE_DIRECTORY "${png_dir}")
  # The drawn size from the table (1 when the sprite was never seen drawn), at most MAX_ZOOM.
  file(READ "${SIZES}" sizes_json)
  string(JSON zoom ERROR_VARIABLE no_entry GET "${sizes_json}" drawn "${ID}")
  if(no_entry)
    set(zoom 1)
  endif()
  if(zoom GREATER MAX_ZOOM)
    set(zoom ${MAX_ZOOM})
  endif()
  file(READ "${SMOOTH}" smooth_json)
  string(JSON smooth ERROR_VARIABLE not_smooth GET "${smooth_json}" smooth "${ID}" scale)
  if(NOT not_smooth)
    set(zoom ${smooth})
  endif()
  execute_process(COMMAND "${RSVG}" --format=png --zoom=${zoom} "${SVG}"
    OUTPUT_FILE "${PNG}" RESULT_VARIABLE rsvg_result ERROR_VARIABLE rsvg_error)
  if(NOT rsvg_result EQUAL 0)
    file(REMOVE "${PNG}")
    message(FATAL_ERROR "sprite ${SVG}: rsvg-convert could not rasterise it: ${rsvg_error}")
  endif()
  return()
endif()

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(PNGQUANT pngquant REQUIRED)
find_program(ZOPFLIPNG zopflipng REQUIRED)  # Debian's zopfli
find_program(XARGS xargs REQUIRED)
find_program(ASTCENC NAMES astcenc astcenc-sse4.1 astcenc-sse2 REQUIRED)  # Debian's astcenc
find_program(ZOPFLI zopfli REQUIRED)  # Debian's zopfli, beside zopflipng
set(THWACKERY_ZOPFLI_JOBS 4 CACHE STRING "atlas pages recompressed at the same time")
# Sprites are never rasterised larger than this factor of their own size, nor pages quantised below this quality.
set(THWACKERY_SPRITE_MAX_ZOOM 1.0 CACHE STRING "largest factor of its own size a sprite is rasterised at")
set(THWACKERY_ATLAS_QUALITY 90-100 CACHE STRING "pngquant quality range for atlas pages")

# The packer: stb_rect_pack layout, edge extrusion, colour bleeding into transparent pixels, manifest writing.
file(GLOB ATLAS_PACK_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/atlas/*.cpp)
add_executable(thwackery_atlas_pack ${ATLAS_PACK_SOURCES})
target_include_directories(thwackery_atlas_pack PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(thwackery_atlas_pack PRIVATE stb_impl m nlohmann_json::nlohmann_json ZLIB::ZLIB thw_warnings)

set(SPRITES_SOURCE_DIR ${CMAKE_SOURCE_DIR}/content/sprites)
set(SPRITES_PNG_DIR ${CMAKE_BINARY_DIR}/sprites-png)
set(SPRITES_SETTINGS ${SPRITES_SOURCE_DIR}/sprites.json)
set(SPRITES_SIZES ${SPRITES_SOURCE_DIR}/sizes.json)
set(SPRITES_GROUPS ${SPRITES_SOURCE_DIR}/pages.json)
set(SPRITES_SMOOTH ${SPRITES_SOURCE_DIR}/smooth.json)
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
    COMMAND ${CMAKE_COMMAND} -DRSVG=${RSVG_CONVERT} -DSVG=${svg} -DPNG=${png} -DSIZES=${SPRITES_SIZES}
            -DSMOOTH=${SPRITES_SMOOTH} -DID=${id} -DMAX_ZOOM=${THWACKERY_SPRITE_MAX_ZOOM}
            -P ${CMAKE_SOURCE_DIR}/cmake/Art.cmake
    DEPENDS ${svg} ${SPRITES_SIZES} ${SPRITES_SMOOTH} ${CMAKE_SOURCE_DIR}/cmake/Art.cmake
    COMMENT "Rasterising sprite ${id}"
    VERBATIM)
  list(APPEND ATLAS_PICTURES ${png})
  list(APPEND ATLAS_PICTURE_ARGS "${id}=${png},${svg}")
endforeach()
foreach(png ${SPRITE_PNGS})
  file(RELATIVE_PATH rel ${SPRITES_SOURCE_DIR} ${png})
  string(REGEX REPLACE "\\.png$" "" id "${rel}")
  list(APPEND ATLAS_PICTURES ${png})
  list(APPEND ATLAS_PICTURE_ARGS "${id}=${png}")
endforeach()
list(LENGTH ATLAS_PICTURES sprite_count)

add_custom_command(OUTPUT ${ATLAS_OUT_DIR}/atlas.json
  COMMAND thwackery_atlas_pack --settings ${SPRITES_SETTINGS} --groups ${SPRITES_GROUPS} --out ${ATLAS_OUT_DIR}
          --max-size 2048 --padding 2 ${ATLAS_PICTURE_ARGS}
  COMMAND ${CMAKE_COMMAND} -DPNGQUANT=${PNGQUANT} -DZOPFLIPNG=${ZOPFLIPNG} -DXARGS=${XARGS} -DASTCENC=${ASTCENC}
          -DZOPFLI=${ZOPFLI} -DJOBS=${THWACKERY_ZOPFLI_JOBS}
          -DPAGES=${ATLAS_OUT_DIR} -DQUALITY=${THWACKERY_ATLAS_QUALITY}
          -DPACKER=$<TARGET_FILE:thwackery_atlas_pack> -P ${CMAKE_SOURCE_DIR}/cmake/Art.cmake
  DEPENDS thwackery_atlas_pack ${SPRITES_SETTINGS} ${SPRITES_GROUPS} ${ATLAS_PICTURES} ${CMAKE_SOURCE_DIR}/cmake/Art.cmake
  COMMENT "Packing ${sprite_count} sprites into ${ATLAS_OUT_DIR}"
  VERBATIM)
add_custom_target(content_sprites DEPENDS ${ATLAS_OUT_DIR}/atlas.json)

# Measures the table above: plays every scene headless and records the largest size each sprite is drawn at.
#   build/thwackery_sprite_sizes --content build/content --out content/sprites/sizes.json
add_executable(thwackery_sprite_sizes ${CMAKE_SOURCE_DIR}/tools/spritesizes/main.cpp)
target_link_libraries(thwackery_sprite_sizes PRIVATE thwackery_app thw_warnings)
