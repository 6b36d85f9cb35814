# kes_resources(target [RCDATA name file]... [BITMAP name file]... [STRINGS file...]
#               [FORMS file...] [VERSION file]): compiles the files into target's resource table.
# A text form (.form) becomes its binary stream, kept as RCDATA under its class name; a version
# file's "name=value" lines become the version block #1.
function(kes_resources target)
  cmake_parse_arguments(ARG "" "" "RCDATA;BITMAP;STRINGS;FORMS;VERSION" ${ARGN})
  # A form named twice would put two entries of one class name in the table.
  set(forms ${ARG_FORMS})
  list(REMOVE_DUPLICATES forms)
  if(NOT "${forms}" STREQUAL "${ARG_FORMS}")
    message(FATAL_ERROR "kes_resources(${target}): a form is named twice")
  endif()
  set(arguments)
  set(inputs)
  foreach(kind RCDATA BITMAP)
    string(TOLOWER "${kind}" option)
    set(pairs ${ARG_${kind}})
    list(LENGTH pairs count)
    math(EXPR odd "${count} % 2")
    if(odd)
      message(FATAL_ERROR "kes_resources(${target}): ${kind} takes name and file pairs")
    endif()
    while(pairs)
      list(POP_FRONT pairs name file)
      get_filename_component(file "${file}" ABSOLUTE)
      list(APPEND arguments "--${option}" "${name}" "${file}")
      list(APPEND inputs "${file}")
    endwhile()
  endforeach()
  set(STRINGS_option strings)
  set(FORMS_option form)
  set(VERSION_option version)
  foreach(kind STRINGS FORMS VERSION)
    set(option ${${kind}_option})
    foreach(file ${ARG_${kind}})
      get_filename_component(file "${file}" ABSOLUTE)
      list(APPEND arguments "--${option}" "${file}")
      list(APPEND inputs "${file}")
    endforeach()
  endforeach()
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "$<TARGET_FILE:kes_rc>" "${output}" ${arguments}
    DEPENDS kes_rc ${inputs}
    COMMENT "Compiling the resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
  target_link_libraries(${target} PRIVATE platform_classes)
endfunction()
