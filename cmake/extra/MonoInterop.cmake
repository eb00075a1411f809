# ctest nrbf_mono_interop: our progress streams round-trip through BinaryFormatter as mono has it.
# mono is not a project dependency; without it the test is registered as skipped and says why.
if(NOT TARGET thwackery_tests)
  return()
endif()
find_program(THWACKERY_MONO mono)
find_program(THWACKERY_MCS mcs)

if(THWACKERY_MONO AND THWACKERY_MCS)
  set(MONO_INTEROP_DIR ${CMAKE_BINARY_DIR}/mono-interop)
  set(MONO_ROUNDTRIP ${MONO_INTEROP_DIR}/Thwackery.exe)
  add_custom_command(
    OUTPUT ${MONO_ROUNDTRIP}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MONO_INTEROP_DIR}
    COMMAND ${THWACKERY_MCS} -nologo -out:${MONO_ROUNDTRIP} ${CMAKE_SOURCE_DIR}/tests/data/nrbf/MonoRoundTrip.cs
    DEPENDS ${CMAKE_SOURCE_DIR}/tests/data/nrbf/MonoRoundTrip.cs
    COMMENT "Building the BinaryFormatter round-trip program with mcs")
  add_custom_target(mono_roundtrip ALL DEPENDS ${MONO_ROUNDTRIP})
  add_test(NAME nrbf_mono_interop COMMAND thwackery_tests --gtest_filter=NrbfMonoInterop.*)
  set_tests_properties(nrbf_mono_interop PROPERTIES
    ENVIRONMENT "THWACKERY_MONO=${THWACKERY_MONO};THWACKERY_MONO_ROUNDTRIP=${MONO_ROUNDTRIP}"
    FAIL_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
else()
  message(STATUS "mono or mcs not found: ctest nrbf_mono_interop will be skipped "
                 "(Debian packages mono-runtime and mono-mcs provide them)")
  add_test(NAME nrbf_mono_interop
           COMMAND sh -c "echo 'nrbf_mono_interop skipped: mono and mcs are not installed (Debian packages mono-runtime, mono-mcs)'; exit 77")
  set_tests_properties(nrbf_mono_interop PROPERTIES SKIP_RETURN_CODE 77)
endif()
