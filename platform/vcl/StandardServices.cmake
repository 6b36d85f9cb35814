# Menus, dialogs, the clipboard, taskbar progress and sounds.
target_sources(platform_vcl PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/forms/Clipbrd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialogs/DesktopTexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialogs/DialogsForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialogs/FileDialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menus/MenuHandles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menus/Menus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menus/MenusBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menus/MenusBarMDI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menus/MenusLinks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menus/MenusMerge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menus/MenusPopups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/forms/MenusWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialogs/MessageDialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialogs/MessageText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/forms/Sound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/forms/Taskbar.cpp
)
# Sound files are decoded with the sound file library; it and the sound
# device's library are loaded when a sound first plays.
target_link_libraries(platform_vcl PRIVATE platform_soundfile ${CMAKE_DL_LIBS})
