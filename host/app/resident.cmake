# The resident, and the same on the firmware emulator: on every platform.
set(QS_APP_DIR ${CMAKE_CURRENT_LIST_DIR})

# No GTK, no web engine.
add_library(qs_app STATIC ${QS_APP_DIR}/app.cpp ${QS_APP_DIR}/remote_requests.cpp ${QS_APP_DIR}/resident_events.cpp
                          ${QS_APP_DIR}/window_process.cpp)
target_link_libraries(qs_app PUBLIC qs_app_answers qs_cli qs_storage qs_procwatch qs_system qs_mouse qs_update $<TARGET_NAME_IF_EXISTS:qs_https_child>
                                    qs_tray)

set(qs_resident_resources)
if(WIN32)
  # The icon the tray and Explorer show: resource 1, from the same drawing as Linux's.
  enable_language(RC)
  find_program(QS_RSVG_CONVERT rsvg-convert REQUIRED)
  find_program(QS_NODE node REQUIRED)
  set(qs_icon_dir ${CMAKE_CURRENT_BINARY_DIR}/icon)
  set(qs_icon_pngs)
  foreach(size 16 32 48 256)
    list(APPEND qs_icon_pngs ${qs_icon_dir}/${size}.png)
  endforeach()
  add_custom_command(
    OUTPUT ${qs_icon_dir}/quillspark.ico
    COMMAND ${CMAKE_COMMAND} -E make_directory ${qs_icon_dir}
    COMMAND ${QS_RSVG_CONVERT} -w 16 -h 16 -o ${qs_icon_dir}/16.png ${PROJECT_SOURCE_DIR}/packaging/icons/${QS_APP_ID}.svg
    COMMAND ${QS_RSVG_CONVERT} -w 32 -h 32 -o ${qs_icon_dir}/32.png ${PROJECT_SOURCE_DIR}/packaging/icons/${QS_APP_ID}.svg
    COMMAND ${QS_RSVG_CONVERT} -w 48 -h 48 -o ${qs_icon_dir}/48.png ${PROJECT_SOURCE_DIR}/packaging/icons/${QS_APP_ID}.svg
    COMMAND ${QS_RSVG_CONVERT} -w 256 -h 256 -o ${qs_icon_dir}/256.png ${PROJECT_SOURCE_DIR}/packaging/icons/${QS_APP_ID}.svg
    COMMAND ${QS_NODE} ${PROJECT_SOURCE_DIR}/scripts/windows/make-icon.mjs ${qs_icon_dir}/quillspark.ico ${qs_icon_pngs}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/icons/${QS_APP_ID}.svg ${PROJECT_SOURCE_DIR}/scripts/windows/make-icon.mjs
    COMMENT "Drawing the Windows icon")
  file(WRITE ${qs_icon_dir}/quillspark.rc "1 ICON \"${qs_icon_dir}/quillspark.ico\"\n")
  set_source_files_properties(${qs_icon_dir}/quillspark.rc PROPERTIES OBJECT_DEPENDS ${qs_icon_dir}/quillspark.ico)
  set(qs_resident_resources ${qs_icon_dir}/quillspark.rc)
else()
  target_link_libraries(qs_app PUBLIC qs_ipc_link)
endif()

add_executable(quillspark ${QS_APP_DIR}/main.cpp ${qs_resident_resources})
target_link_libraries(quillspark PRIVATE qs_app qs_hidapi)
set_target_properties(quillspark PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# The same resident on the firmware emulator instead of hidapi.
if(TARGET qs_sim)
  add_executable(quillspark-sim ${QS_APP_DIR}/sim_main.cpp ${QS_APP_DIR}/test_control.cpp ${qs_resident_resources})
  target_link_libraries(quillspark-sim PRIVATE qs_app qs_sim)
  set_target_properties(quillspark-sim PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endif()

if(WIN32)
  # Under Wine in the build's own prefix, one at a time: they share its user's single
  # instance and data folder.
  foreach(case cli handover tray)
    add_test(NAME WindowsResident.${case}
             COMMAND ${PROJECT_SOURCE_DIR}/scripts/windows/resident-test.sh ${CMAKE_BINARY_DIR} ${case})
    set_tests_properties(WindowsResident.${case} PROPERTIES LABELS unit RESOURCE_LOCK wine-resident TIMEOUT 300)
  endforeach()
endif()
