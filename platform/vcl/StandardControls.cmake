# The ready-made controls (ExtCtrls.cpp is listed with the control base).
target_sources(platform_vcl PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/stdctrls/StdCtrlsButtons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stdctrls/StdCtrlsEdits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stdctrls/EditLimit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stdctrls/EditInsertion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stdctrls/MemoLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stdctrls/StdCtrlsLists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stdctrls/ComboDrawing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stdctrls/StdCtrlsPaint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stdctrls/StdCtrlsRegister.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stdctrls/StdCtrlsWidget.cpp
)
target_sources(platform_vcl PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/comctrls/ComCtrls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/comctrls/ComCtrlsListView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/comctrls/ComCtrlsPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/comctrls/ComCtrlsEditingView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/comctrls/ComCtrlsTreeView.cpp
)
target_sources(platform_vcl PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/stdctrls/Buttons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stdctrls/ExtCtrlsGraphics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stdctrls/ExtCtrlsScrollBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stdctrls/Spin.cpp
)
