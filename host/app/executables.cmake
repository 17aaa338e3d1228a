# Included last by host/CMakeLists.txt: the resident and its window, as executables.
include(${CMAKE_CURRENT_LIST_DIR}/resident.cmake)

# The window, started by either.
add_executable(quillspark-window ${PROJECT_SOURCE_DIR}/host/window/window_main.cpp)
target_link_libraries(quillspark-window PRIVATE qs_window)
set_target_properties(quillspark-window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
add_dependencies(qs_app quillspark-window quillspark-fetch)
