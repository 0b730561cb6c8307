# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (posix threads). ORVANE_WINDOWS_PREFIX
# names the folders that hold the cross-built Qt and the static ICU, libxml2 and GoogleTest.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_host x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_host}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_host}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_host}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_host} ${ORVANE_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORVANE_WINDOWS_PREFIX)

# ICU and libxml2 are static libraries here; their headers otherwise declare DLL imports.
set(CMAKE_C_FLAGS_INIT "-DU_STATIC_IMPLEMENTATION -DLIBXML_STATIC")
set(CMAKE_CXX_FLAGS_INIT "-DU_STATIC_IMPLEMENTATION -DLIBXML_STATIC")

find_program(ORVANE_WINE NAMES wine64 wine)
if(ORVANE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ORVANE_WINE})
endif()
