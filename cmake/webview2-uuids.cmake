# cmake -DHEADER=<WebView2.h> -DOUT=<header> -P webview2-uuids.cmake: declares the uuid of
# every interface of WebView2.h for mingw-w64's __uuidof, which does not read MSVC's
# __declspec(uuid) that the header's MIDL_INTERFACE stands for.
file(READ ${HEADER} text)
string(REGEX MATCHALL "MIDL_INTERFACE\\(\"[0-9a-fA-F-]+\"\\)[ \r\n]+[A-Za-z0-9_]+" found "${text}")
set(out "// Generated from WebView2.h by cmake/webview2-uuids.cmake.\n#pragma once\n#include \"WebView2.h\"\n")
foreach(entry ${found})
  string(REGEX MATCH "\"([0-9a-fA-F]+)-([0-9a-fA-F]+)-([0-9a-fA-F]+)-([0-9a-fA-F][0-9a-fA-F])([0-9a-fA-F][0-9a-fA-F])-([0-9a-fA-F]+)\"\\)[ \r\n]+([A-Za-z0-9_]+)" _ "${entry}")
  set(head "${CMAKE_MATCH_7}, 0x${CMAKE_MATCH_1}, 0x${CMAKE_MATCH_2}, 0x${CMAKE_MATCH_3}, 0x${CMAKE_MATCH_4}, 0x${CMAKE_MATCH_5}")
  string(REGEX REPLACE "(..)" "0x\\1," bytes "${CMAKE_MATCH_6}")
  string(REGEX REPLACE ",$" "" bytes "${bytes}")
  string(APPEND out "__CRT_UUID_DECL(${head}, ${bytes})\n")
endforeach()
file(WRITE ${OUT}.tmp "${out}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
