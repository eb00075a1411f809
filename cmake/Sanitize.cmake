# -DTHWACKERY_SANITIZE=ON: every target built with AddressSanitizer and UndefinedBehaviorSanitizer, and any
# report aborts the process (make test-sanitize runs the test suite so in build-asan/).
# -DTHWACKERY_FUZZ=ON (clang only): the same, plus libFuzzer's coverage, for the targets of cmake/extra/Fuzz.cmake.
# -DTHWACKERY_PREBUILT_CONTENT=DIR: use the content already built in another build folder instead of
# building it again (sprites and sounds take most of a build).
option(THWACKERY_SANITIZE "Build with -fsanitize=address,undefined; every report is fatal" OFF)
option(THWACKERY_FUZZ "Build the libFuzzer targets (needs clang-14 and libclang-rt-14-dev)" OFF)
set(THWACKERY_PREBUILT_CONTENT "" CACHE PATH "A built content folder to use instead of building one")

set(THWACKERY_SANITIZERS address,undefined)
if(THWACKERY_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "THWACKERY_FUZZ=ON needs clang: configure with "
                        "-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14")
  endif()
  set(THWACKERY_SANITIZERS fuzzer-no-link,address,undefined)
endif()
if(THWACKERY_SANITIZE OR THWACKERY_FUZZ)
  # float-cast-overflow is part of clang's "undefined" but has to be named for gcc.
  add_compile_options(-fsanitize=${THWACKERY_SANITIZERS},float-cast-overflow -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  # The engine's own consistency checks (platform/core/CacheCheck.h) stop the process too.
  add_compile_definitions(THWACKERY_CHECKED=1)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()
