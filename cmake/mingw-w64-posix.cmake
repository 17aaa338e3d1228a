# Cross-builds for x86_64 Windows with Debian's mingw-w64, posix threads variant (the
# win32 one has no std::thread or std::mutex). Executables link statically, so they
# need only Windows' own DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(qs_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${qs_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${qs_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${qs_mingw}-windres)

# Libraries and packages come from the mingw sysroot and the dependencies built into
# <build>/deps; programs from the build machine.
set(QS_WINDOWS_DEPS "${CMAKE_BINARY_DIR}/deps" CACHE PATH "Windows dependencies built from Debian's sources")
set(CMAKE_FIND_ROOT_PATH /usr/${qs_mingw} ${QS_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
