# Menus, dialogs, the clipboard, taskbar progress and sounds.
target_sources(platform_vcl PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Clipbrd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialogsForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileDialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Menus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenusBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenusWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MessageDialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Taskbar.cpp
)
# Sound files are decoded with the sound file library; the sound device's
# library is loaded at run time.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KES_SNDFILE REQUIRED IMPORTED_TARGET sndfile)
target_link_libraries(platform_vcl PRIVATE PkgConfig::KES_SNDFILE ${CMAKE_DL_LIBS})
