# Menus, dialogs, the clipboard, taskbar progress and sounds.
target_sources(platform_vcl PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DialogsForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileDialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Menus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenusWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MessageDialogs.cpp
)
