# cmake -DSOURCE=dir -DBINARY=dir -P DefaultGenerator.cmake: configures the
# project with the default generator (Unix Makefiles) and builds the program's
# forms there. That generator knows a custom command's outputs only in its own
# folder, so the target that compiles the forms in must wait for the forms'
# target, and the programs for it; a missing wait ends such a build with "No
# rule to make target".
file(REMOVE_RECURSE "${BINARY}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${BINARY}" -G "Unix Makefiles" -DKES_TESTS=ON
  RESULT_VARIABLE configured OUTPUT_QUIET)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "configuring with Unix Makefiles failed")
endif()
file(READ "${BINARY}/CMakeFiles/Makefile2" makefile)
# The forms are compiled once, into the window resources every program links.
string(FIND "${makefile}" "app/CMakeFiles/kestrune_window_resources.dir/all: app/CMakeFiles/kestrune_forms.dir/all" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the window resources do not wait for the forms' target")
endif()
foreach(consumer app/CMakeFiles/Kestrune tools/lxrefresh/CMakeFiles/kes_lxrefresh tests/e2e/CMakeFiles/e2e_tests)
  string(FIND "${makefile}" "${consumer}.dir/all: app/CMakeFiles/kestrune_window_resources.dir/all" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${consumer} does not wait for the window resources")
  endif()
endforeach()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BINARY}" --target kestrune_forms
                RESULT_VARIABLE built OUTPUT_QUIET)
if(NOT built EQUAL 0 OR NOT EXISTS "${BINARY}/app/forms/FrmNewProject.form")
  message(FATAL_ERROR "the forms did not build with Unix Makefiles")
endif()
file(REMOVE_RECURSE "${BINARY}")
