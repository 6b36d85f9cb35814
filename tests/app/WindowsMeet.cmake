# The job window and the main window know each other only through app/JobHost.h and
# app/JobView.h: the job window's sources name no main window, the main window's sources do
# not include the job window's header. Run with -DAPP_DIR=<the app folder>.
set(faults "")

file(GLOB job_sources "${APP_DIR}/BurnProgress*.cpp" "${APP_DIR}/BurnProgress*.h")
foreach(source IN LISTS job_sources)
  file(STRINGS "${source}" lines REGEX "app/Unit1\\.h|[^A-Za-z_]T?FrmMain[^A-Za-z_0-9]")
  foreach(line IN LISTS lines)
    string(APPEND faults "${source}: the job window reaches the main window: ${line}\n")
  endforeach()
endforeach()

file(GLOB main_sources "${APP_DIR}/Unit1*.cpp" "${APP_DIR}/Unit1*.h")
foreach(source IN LISTS main_sources)
  file(STRINGS "${source}" lines REGEX "app/BurnProgress\\.h")
  foreach(line IN LISTS lines)
    string(APPEND faults "${source}: the main window reaches the job window: ${line}\n")
  endforeach()
endforeach()

if(NOT job_sources OR NOT main_sources)
  message(FATAL_ERROR "no window sources found under ${APP_DIR}")
endif()
if(faults)
  message(FATAL_ERROR "${faults}")
endif()
