
if(WIN32)
  # Under Wine in the build's own prefix, one at a time: they share its user's single
  # instance and data folder.
  foreach(case cli handover tray)
    add_test(NAME WindowsResident.${case}
             COMMAND ${PROJECT_SOURCE_DIR}/scripts/windows/resident-test.sh ${CMAKE_BINARY_DIR} ${case})
    set_tests_properties(WindowsResident.${case} PROPERTIES LABELS unit RESOURCE_LOCK wine-resident TIMEOUT 300)
  endforeach()
endif()
