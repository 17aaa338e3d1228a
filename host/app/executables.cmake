# Included last by host/CMakeLists.txt: the application and its two executables link
# every module.
set(QS_APP_DIR ${CMAKE_CURRENT_LIST_DIR})

add_library(qs_app STATIC ${QS_APP_DIR}/app.cpp ${QS_APP_DIR}/remote_requests.cpp)
target_link_libraries(qs_app PUBLIC qs_app_answers qs_cli qs_platform qs_storage qs_procwatch qs_system qs_mouse qs_update qs_tray)

add_executable(quillspark ${QS_APP_DIR}/main.cpp)
target_link_libraries(quillspark PRIVATE qs_app PkgConfig::HIDAPI)
set_target_properties(quillspark PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# The same application linked to the firmware emulator instead of hidapi.
if(TARGET qs_sim)
  add_executable(quillspark-sim ${QS_APP_DIR}/sim_main.cpp ${QS_APP_DIR}/test_control.cpp)
  target_link_libraries(quillspark-sim PRIVATE qs_app qs_sim)
  set_target_properties(quillspark-sim PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endif()
