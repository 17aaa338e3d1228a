# Included last by host/CMakeLists.txt: the resident and its window, as executables.
set(QS_APP_DIR ${CMAKE_CURRENT_LIST_DIR})

# The resident: no GTK, no web engine.
add_library(qs_app STATIC ${QS_APP_DIR}/app.cpp ${QS_APP_DIR}/remote_requests.cpp ${QS_APP_DIR}/resident_events.cpp
                          ${QS_APP_DIR}/window_process.cpp)
target_link_libraries(qs_app PUBLIC qs_app_answers qs_cli qs_storage qs_procwatch qs_system qs_mouse qs_update qs_https_child
                                    qs_tray qs_ipc_link)

add_executable(quillspark ${QS_APP_DIR}/main.cpp)
target_link_libraries(quillspark PRIVATE qs_app qs_hidapi)
set_target_properties(quillspark PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# The same resident on the firmware emulator instead of hidapi.
if(TARGET qs_sim)
  add_executable(quillspark-sim ${QS_APP_DIR}/sim_main.cpp ${QS_APP_DIR}/test_control.cpp)
  target_link_libraries(quillspark-sim PRIVATE qs_app qs_sim)
  set_target_properties(quillspark-sim PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endif()

# The window, started by either.
add_executable(quillspark-window ${PROJECT_SOURCE_DIR}/host/window/window_main.cpp)
target_link_libraries(quillspark-window PRIVATE qs_window)
set_target_properties(quillspark-window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
add_dependencies(qs_app quillspark-window quillspark-fetch)
