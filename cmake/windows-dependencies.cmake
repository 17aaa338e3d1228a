# The Windows build's libraries, cross-built into QS_WINDOWS_DEPS by
# scripts/windows/build-deps.sh (make windows runs it first). GLib, GTK and curl stay
# on Linux.
if(NOT EXISTS ${QS_WINDOWS_DEPS}/lib/libsodium.a)
  message(FATAL_ERROR "No Windows libraries in ${QS_WINDOWS_DEPS}: run scripts/windows/build-deps.sh ${CMAKE_BINARY_DIR}")
endif()
include_directories(SYSTEM ${QS_WINDOWS_DEPS}/include)

# Header-only, Debian's copy, seen without the rest of the build machine's /usr/include.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)

find_package(hidapi 0.13 REQUIRED)
target_link_libraries(qs_hidapi INTERFACE hidapi::hidapi)

find_library(QS_SODIUM_LIBRARY NAMES libsodium.a REQUIRED)
target_link_libraries(qs_sodium INTERFACE ${QS_SODIUM_LIBRARY})
target_compile_definitions(qs_sodium INTERFACE SODIUM_STATIC)

# Tests run under Wine, in the build's own prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/windows/wine-run.sh ${CMAKE_BINARY_DIR})
