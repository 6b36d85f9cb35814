# The ready-made controls (ExtCtrls.cpp is listed with the control base).
target_sources(platform_vcl PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/StdCtrlsButtons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StdCtrlsEdits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StdCtrlsLists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StdCtrlsPaint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StdCtrlsRegister.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StdCtrlsWidget.cpp
)
target_sources(platform_vcl PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ComCtrls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ComCtrlsListView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ComCtrlsPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ComCtrlsTreeView.cpp
)
target_sources(platform_vcl PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Buttons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExtCtrlsGraphics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExtCtrlsScrollBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Spin.cpp
)
