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

# The WebView2 SDK, restored from NuGet by the dotnet CLI at the version pinned in
# packaging/windows/webview2-sdk.csproj, into the build folder (never into git).
set(qs_webview2_project ${PROJECT_SOURCE_DIR}/packaging/windows/webview2-sdk.csproj)
file(READ ${qs_webview2_project} qs_webview2_text)
string(REGEX MATCH "<WebView2Version>([0-9.]+)</WebView2Version>" _ "${qs_webview2_text}")
set(QS_WEBVIEW2_VERSION ${CMAKE_MATCH_1})
set(qs_webview2_work ${CMAKE_BINARY_DIR}/webview2-sdk)
set(QS_WEBVIEW2_SDK ${qs_webview2_work}/packages/microsoft.web.webview2/${QS_WEBVIEW2_VERSION}/build/native)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${qs_webview2_project})
if(NOT EXISTS ${QS_WEBVIEW2_SDK}/include/WebView2.h)
  find_program(QS_DOTNET dotnet REQUIRED)
  configure_file(${qs_webview2_project} ${qs_webview2_work}/webview2-sdk.csproj COPYONLY)
  message(STATUS "Restoring Microsoft.Web.WebView2 ${QS_WEBVIEW2_VERSION}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1
            ${QS_DOTNET} restore webview2-sdk.csproj --packages packages
    WORKING_DIRECTORY ${qs_webview2_work}
    RESULT_VARIABLE qs_restored OUTPUT_VARIABLE qs_restore_log ERROR_VARIABLE qs_restore_log)
  if(NOT qs_restored EQUAL 0 OR NOT EXISTS ${QS_WEBVIEW2_SDK}/include/WebView2.h)
    message(FATAL_ERROR "Could not restore Microsoft.Web.WebView2 ${QS_WEBVIEW2_VERSION} with dotnet:\n${qs_restore_log}")
  endif()
endif()
# WebView2.h includes "EventToken.h"; mingw-w64 spells it in lower case.
file(CONFIGURE OUTPUT ${qs_webview2_work}/compat/EventToken.h CONTENT "#include <eventtoken.h>\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DHEADER=${QS_WEBVIEW2_SDK}/include/WebView2.h
                        -DOUT=${qs_webview2_work}/compat/webview2_uuids.h -P ${PROJECT_SOURCE_DIR}/cmake/webview2-uuids.cmake
                COMMAND_ERROR_IS_FATAL ANY)
add_library(qs_webview2 INTERFACE)
target_include_directories(qs_webview2 SYSTEM INTERFACE ${QS_WEBVIEW2_SDK}/include ${qs_webview2_work}/compat)
# Loaded at run time from beside the programs; copied there by the window's target.
set(QS_WEBVIEW2_LOADER ${QS_WEBVIEW2_SDK}/x64/WebView2Loader.dll)
