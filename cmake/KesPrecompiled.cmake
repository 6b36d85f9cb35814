# Precompiled headers and unity builds. Most of a source's compile time would go
# to the standard library, GoogleTest and Qt headers it includes, parsed again for
# every file; precompiled, they are parsed once. Libraries without Qt share one
# precompiled header, the test programs another (their compile options match);
# libraries that use Qt share one per widest Qt module they link.

# A libFuzzer build (the fuzz scripts, clang only) instruments every library and the shared
# precompiled headers alike: a precompiled header serves only compiles with the same flags.
option(KES_LIBFUZZER "Build the libFuzzer targets, everything instrumented for them" OFF)
if(KES_LIBFUZZER)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Standard headers most of the project's sources include.
set(KES_PCH_STD
  <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdlib> <cstring>
  <functional> <map> <memory> <mutex> <optional> <string> <string_view>
  <utility> <vector>)
set(KES_PCH_QT_CORE <QByteArray> <QCoreApplication> <QString> <QStringList>)
set(KES_PCH_QT_GUI ${KES_PCH_QT_CORE}
  <QColor> <QFont> <QFontMetrics> <QGuiApplication> <QImage> <QPainter>
  <QPainterPath> <QRegion> <QTransform>)
set(KES_PCH_QT_WIDGETS ${KES_PCH_QT_GUI} <QApplication> <QWidget>)

function(kes_pch_headers target)
  list(TRANSFORM ARGN REPLACE "(.+)" "$<$<COMPILE_LANGUAGE:CXX>:\\1>")
  target_precompile_headers(${target} PRIVATE ${ARGN})
endfunction()

# The owners of the shared precompiled headers: a library and a program
# compiled with the same options as the project's libraries and test programs.
set(KES_PCH_SOURCE "${CMAKE_CURRENT_LIST_DIR}/PrecompiledMain.cpp")
add_library(kes_pch_library STATIC "${KES_PCH_SOURCE}")
kes_warnings(kes_pch_library)
kes_pch_headers(kes_pch_library ${KES_PCH_STD})
# Test programs that link Qt compile as position-independent code, as Qt asks,
# and a precompiled header only serves compiles with the same setting.
if(KES_TESTS)
  add_executable(kes_pch_test "${KES_PCH_SOURCE}")
  target_link_libraries(kes_pch_test PRIVATE GTest::gtest)
  add_executable(kes_pch_test_qt "${KES_PCH_SOURCE}")
  target_link_libraries(kes_pch_test_qt PRIVATE GTest::gtest Qt6::Core)
  foreach(holder kes_pch_test kes_pch_test_qt)
    kes_warnings(${holder})
    kes_test_optimisation(${holder})
    kes_pch_headers(${holder} ${KES_PCH_STD} <gtest/gtest.h>)
  endforeach()
endif()

# kes_qt_pch_holder(module): the library that owns the precompiled header of
# the libraries whose widest Qt module is Qt6::<module>, made on first use.
# Libraries of one module compile with the same options, so one header serves
# them all instead of each parsing the same Qt headers into a copy of its own.
function(kes_qt_pch_holder module)
  set(holder kes_pch_qt_${module})
  if(TARGET ${holder})
    return()
  endif()
  add_library(${holder} STATIC "${KES_PCH_SOURCE}")
  target_link_libraries(${holder} PRIVATE Qt6::${module})
  kes_warnings(${holder})
  string(TOUPPER "${module}" upper)
  kes_pch_headers(${holder} ${KES_PCH_STD} ${KES_PCH_QT_${upper}})
endfunction()

# kes_precompile(target LIBS...): the shared header for the target's kind, or
# the one of the widest Qt module among the libraries it links directly.
function(kes_precompile target)
  get_target_property(type ${target} TYPE)
  set(qt OFF)
  foreach(module Qt6::Core Qt6::Gui Qt6::Widgets)
    if(module IN_LIST ARGN)
      set(qt ON)
    endif()
  endforeach()
  if(type STREQUAL "EXECUTABLE" AND qt)
    target_precompile_headers(${target} REUSE_FROM kes_pch_test_qt)
  elseif(type STREQUAL "EXECUTABLE")
    target_precompile_headers(${target} REUSE_FROM kes_pch_test)
  elseif(qt)
    foreach(module Widgets Gui Core)
      if(Qt6::${module} IN_LIST ARGN)
        kes_qt_pch_holder(${module})
        target_precompile_headers(${target} REUSE_FROM kes_pch_qt_${module})
        break()
      endif()
    endforeach()
  else()
    target_precompile_headers(${target} REUSE_FROM kes_pch_library)
  endif()
endfunction()

# kes_unity(target): a target's sources compiled a few at a time as one,
# so the headers and inline code they share are compiled once per batch. A
# source included in a batch counts as a header to the compiler, whose warning
# about test fixtures in an unnamed namespace is meant for real headers.
function(kes_unity target)
  set_target_properties(${target} PROPERTIES
    UNITY_BUILD ON
    UNITY_BUILD_MODE BATCH
    UNITY_BUILD_BATCH_SIZE 6)
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()
