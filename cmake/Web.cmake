# Web: the browser build (make web): the engine, the game and the web back end as WebAssembly, the content packed
# for download, the page, its manifest and icons, all in ${CMAKE_BINARY_DIR}. The content is built by the desktop
# build's tools (atlas packer, synthesizer), which run on this machine: THWACKERY_CONTENT_FROM names that content.
set(THWACKERY_CONTENT_FROM "" CACHE PATH "the built content folder of a desktop build (build/content)")
if(NOT EXISTS "${THWACKERY_CONTENT_FROM}/atlas/atlas.json")
  message(FATAL_ERROR "web build: THWACKERY_CONTENT_FROM must name a built content folder (build/content); "
                      "'${THWACKERY_CONTENT_FROM}' has no atlas/atlas.json")
endif()
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(NODE node REQUIRED)
find_program(EM_FILE_PACKAGER file_packager PATHS /usr/share/emscripten/tools REQUIRED)

# The web back end, drawing through the GL ES 2 renderer and its letterbox; its sources and links are planned in
# CMakeLists.txt (thw_plan), where every build's layer list takes them from.
thw_planned_sources(PLATFORM_WEB_SOURCES platform_web)
thw_planned_links(PLATFORM_WEB_LINKS platform_web)
add_library(platform_web STATIC ${PLATFORM_WEB_SOURCES})
target_link_libraries(platform_web PUBLIC ${PLATFORM_WEB_LINKS} PRIVATE thw_warnings)

set(WEB_PAGE_FILES index.html manifest.webmanifest)
set(WEB_EXPORTS _main _thwackery_scene_dump _thwackery_mole_targets _thwackery_clips_waiting)
string(REPLACE ";" "," WEB_EXPORTS "${WEB_EXPORTS}")
thw_planned_sources(THWACKERY_WEB_SOURCES thwackery_web)
thw_planned_links(THWACKERY_WEB_LINKS thwackery_web)
add_executable(thwackery_web ${THWACKERY_WEB_SOURCES})
set_target_properties(thwackery_web PROPERTIES OUTPUT_NAME thwackery SUFFIX .js)
target_link_libraries(thwackery_web PRIVATE ${THWACKERY_WEB_LINKS} thw_warnings)
# The runtime every page of this build links with: the game's and the bench's floor page.
set(WEB_RUNTIME_FLAGS -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMIN_WEBGL_VERSION=1
    -sMAX_WEBGL_VERSION=1)
target_link_options(thwackery_web PRIVATE ${WEB_RUNTIME_FLAGS}
  -sEXPORTED_FUNCTIONS=${WEB_EXPORTS} -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,FS,FS_createPath,FS_createDataFile,addRunDependency,removeRunDependency
  --pre-js ${CMAKE_SOURCE_DIR}/platform/web/pre.js)
set_property(TARGET thwackery_web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/pre.js)

# The content in two downloads, each made by emscripten's file_packager with its loader and unpacked to /content:
# content.data (content.js) before main holds every file but the atlas pages the first scene does not draw and the
# clips it does not play, which are content-rest.data (content-rest.js), fetched behind the first frame
# (tools/web/content-parts.mjs). The intro plays its music (named by its own files) and, through the sound
# settings, which name every clip, only WEB_INTRO_CLIPS (IntroManager's birdSounds and crickets).
# The page draws the PNG atlas pages (its GL back end takes no compressed set), so the ASTC set stays out.
file(GLOB_RECURSE WEB_CONTENT_FILES CONFIGURE_DEPENDS ${THWACKERY_CONTENT_FROM}/*)
set(WEB_CONTENT_PARTS ${CMAKE_BINARY_DIR}/content-parts)
set(WEB_INTRO_CLIPS birds,crickets)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/content.data ${CMAKE_BINARY_DIR}/content.js
                          ${CMAKE_BINARY_DIR}/content-rest.data ${CMAKE_BINARY_DIR}/content-rest.js
  COMMAND ${NODE} ${CMAKE_SOURCE_DIR}/tools/web/content-parts.mjs ${THWACKERY_CONTENT_FROM} Intro
          ${WEB_CONTENT_PARTS}/first ${WEB_CONTENT_PARTS}/rest ${WEB_INTRO_CLIPS}
  COMMAND ${THWACKERY_WEB_ENV} ${EM_FILE_PACKAGER} content.data --preload ${WEB_CONTENT_PARTS}/first@/content
          --exclude *.astc.gz --js-output=content.js --no-node
  COMMAND ${THWACKERY_WEB_ENV} ${EM_FILE_PACKAGER} content-rest.data --preload ${WEB_CONTENT_PARTS}/rest@/content
          --exclude *.astc.gz --js-output=content-rest.js --no-node
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS ${WEB_CONTENT_FILES} ${CMAKE_SOURCE_DIR}/tools/web/content-parts.mjs
  COMMENT "Packing the content for the page"
  VERBATIM)

# The page and its manifest, copied; the icons, rasterised from a mole of the game's own art.
set(WEB_OUTPUTS ${CMAKE_BINARY_DIR}/content.data ${CMAKE_BINARY_DIR}/content.js ${CMAKE_BINARY_DIR}/content-rest.data
    ${CMAKE_BINARY_DIR}/content-rest.js)
foreach(f ${WEB_PAGE_FILES})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/platform/web/${f} ${CMAKE_BINARY_DIR}/${f}
    DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/${f} VERBATIM)
  list(APPEND WEB_OUTPUTS ${CMAKE_BINARY_DIR}/${f})
endforeach()
set(WEB_ICON_ART ${CMAKE_SOURCE_DIR}/content/sprites/moles/dumb_up.svg)
# size: mole width, mole height, left, top (the mole is 200 x 230, centred on a square of lawn green)
set(WEB_ICONS "192:130:150:31:24" "512:348:400:82:62")
foreach(icon ${WEB_ICONS})
  string(REPLACE ":" ";" dims "${icon}")
  list(GET dims 0 size)
  list(GET dims 1 w)
  list(GET dims 2 h)
  list(GET dims 3 left)
  list(GET dims 4 top)
  set(out ${CMAKE_BINARY_DIR}/icon-${size}.png)
  add_custom_command(OUTPUT ${out}
    COMMAND ${RSVG_CONVERT} --format=png -w ${w} -h ${h} --page-width ${size} --page-height ${size}
            --left ${left} --top ${top} --background-color "#7cc242" -o ${out} ${WEB_ICON_ART}
    DEPENDS ${WEB_ICON_ART}
    COMMENT "Rasterising the ${size} px icon"
    VERBATIM)
  list(APPEND WEB_OUTPUTS ${out})
endforeach()
add_custom_target(web_page ALL DEPENDS ${WEB_OUTPUTS})
add_dependencies(thwackery_web web_page)

# The site: only the page's files, in ${CMAKE_BINARY_DIR}/site, each with its .gz and .br beside it, and the
# service worker naming them under the build's version (tools/web/site.mjs). make serve serves this folder.
set(WEB_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(WEB_SITE_FILES ${WEB_OUTPUTS} ${CMAKE_BINARY_DIR}/thwackery.js ${CMAKE_BINARY_DIR}/thwackery.wasm)
add_custom_command(OUTPUT ${WEB_SITE_DIR}/sw.js
  COMMAND ${NODE} ${CMAKE_SOURCE_DIR}/tools/web/site.mjs ${WEB_SITE_DIR} ${CMAKE_SOURCE_DIR}/platform/web/sw.js
          ${WEB_SITE_FILES}
  DEPENDS thwackery_web ${WEB_OUTPUTS} ${CMAKE_SOURCE_DIR}/tools/web/site.mjs ${CMAKE_SOURCE_DIR}/platform/web/sw.js
  COMMENT "Making the site folder"
  VERBATIM)
add_custom_target(web_site ALL DEPENDS ${WEB_SITE_DIR}/sw.js)

# The bench's floor page (bench/web/startup.mjs): one WebGL canvas and one textured quad, compiled and linked with
# the game's flags, in ${CMAKE_BINARY_DIR}/floor.
set(WEB_FLOOR_DIR ${CMAKE_BINARY_DIR}/floor)
add_executable(thwackery_web_floor ${CMAKE_SOURCE_DIR}/bench/web/floor/floor.c)
set_target_properties(thwackery_web_floor PROPERTIES OUTPUT_NAME floor SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${WEB_FLOOR_DIR})
target_link_options(thwackery_web_floor PRIVATE ${WEB_RUNTIME_FLAGS})
add_custom_command(TARGET thwackery_web_floor POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/bench/web/floor/index.html ${WEB_FLOOR_DIR}/index.html
  VERBATIM)
