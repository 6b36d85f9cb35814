# Shared compile settings: warnings for the project's own code, sanitizers.
if(KES_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    add_compile_options(-O1)
  endif()
endif()

find_program(KES_CCACHE ccache)
set(KES_LAUNCHER "")
if(KES_CCACHE)
  # ccache caches compiles that use a precompiled header only when told that
  # the header's macros and time stamps may be trusted.
  set(KES_LAUNCHER ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${KES_CCACHE})
endif()
# Set by scripts/compile-cost.sh --cpu and by .ci/run (through the environment
# variable of the same name): every compile's CPU time is appended there.
set(KES_COMPILE_CPU_LOG "$ENV{KES_COMPILE_CPU_LOG}" CACHE FILEPATH "File that records each compile's CPU time")
if(KES_COMPILE_CPU_LOG)
  list(PREPEND KES_LAUNCHER "${PROJECT_SOURCE_DIR}/scripts/compile-cpu-time.sh" "${KES_COMPILE_CPU_LOG}")
endif()
if(KES_LAUNCHER)
  set(CMAKE_C_COMPILER_LAUNCHER ${KES_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${KES_LAUNCHER})
endif()

# kes_warnings(target): -Wall -Wextra on a target of the project's own.
function(kes_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # GCC 12 flags the string copies it inlines from the standard library at -O2
  # (sizes near 2^63, overlaps, offsets past a moved-from object); the reports come and go
  # with the inlining and point into the library's own code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE
      $<$<NOT:$<CONFIG:Debug>>:-Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds -Wno-restrict>)
  endif()
  if(KES_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# kes_test_optimisation(target): test programs compile without optimisation in
# the sanitized debug build. Optimising the test bodies would take most of their
# compile time; the code under test keeps the libraries' -O1.
function(kes_test_optimisation target)
  if(KES_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# kes_library(name [UNITY] SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...]):
# a static library whose headers are included as "<folder>/<Header>.h". UNITY
# compiles its sources a few at a time as one, for a library whose sources each
# spend most of their compile on the same headers and template instances.
function(kes_library name)
  cmake_parse_arguments(ARG "UNITY" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  kes_warnings(${name})
  kes_precompile(${name} ${ARG_PUBLIC_LIBS} ${ARG_PRIVATE_LIBS})
  if(ARG_UNITY)
    kes_unity(${name})
  endif()
endfunction()

# kes_test(name SOURCES ... LIBS ... [RESOURCE_LOCK lock]): one GoogleTest executable registered
# with CTest; tests holding the same lock never run at the same time.
function(kes_test name)
  cmake_parse_arguments(ARG "" "RESOURCE_LOCK" "SOURCES;LIBS" ${ARGN})
  set(lock)
  if(ARG_RESOURCE_LOCK)
    set(lock RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  kes_warnings(${name})
  kes_test_optimisation(${name})
  kes_precompile(${name} ${ARG_LIBS})
  kes_unity(${name})
  # Every test runs in a process of its own. Under the sanitizers a
  # position-independent test program spends most of its start applying over a
  # million relocations, so test programs are linked at a fixed address; and
  # registering the undefined-behaviour checks' records as globals would take much
  # of the rest (tests/support/SanitizerGlobals.cpp passes on only the program's own).
  if(KES_SANITIZE)
    target_link_options(${name} PRIVATE -no-pie)
    target_link_libraries(${name} PRIVATE kes_test_sanitizer_globals)
  endif()
  # Listing the tests starts the program, which takes seconds on a loaded machine.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/bin"
    PROPERTIES LABELS ${name}
               ENVIRONMENT QT_QPA_PLATFORM=offscreen
               ${lock})
endfunction()
include(KesPrecompiled)
include(KesResources)
