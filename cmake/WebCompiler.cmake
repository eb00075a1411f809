# WebCompiler: what Debian's emscripten needs to compile the engine and the game (included when EMSCRIPTEN is set).
# Debian's emcc runs its JavaScript passes on Node and finds acorn through NODE_PATH.
set(THWACKERY_WEB_ENV env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_COMPILER_LAUNCHER ${THWACKERY_WEB_ENV})
set(CMAKE_CXX_COMPILER_LAUNCHER ${THWACKERY_WEB_ENV})
set(CMAKE_C_LINKER_LAUNCHER ${THWACKERY_WEB_ENV})
set(CMAKE_CXX_LINKER_LAUNCHER ${THWACKERY_WEB_ENV})

# Size first: the page is downloaded on a phone (link-time optimisation takes another 8 % off the wasm).
# The link's -Oz (its LTO code generation and wasm-opt) makes the wasm 15 % smaller than -Os, 2 % by brotli.
# Exceptions carry configuration errors, so they stay on.
set(CMAKE_BUILD_TYPE Release)
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")
add_compile_options(-fexceptions -flto)
add_link_options(-fexceptions -flto -Oz)

# The wasm libc++ (LLVM 14) has the coroutine support under std::experimental only.
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/platform/web/compat)
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)

# nlohmann-json from Debian's headers. The wasm compiler must not see the rest of /usr/include (glibc's headers),
# so the single folder is linked into a folder of its own.
set(THWACKERY_WEB_INCLUDE ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${THWACKERY_WEB_INCLUDE})
if(NOT EXISTS /usr/include/nlohmann/json.hpp)
  message(FATAL_ERROR "nlohmann-json's headers are missing: install nlohmann-json3-dev")
endif()
file(CREATE_LINK /usr/include/nlohmann ${THWACKERY_WEB_INCLUDE}/nlohmann SYMBOLIC)
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${THWACKERY_WEB_INCLUDE})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)
