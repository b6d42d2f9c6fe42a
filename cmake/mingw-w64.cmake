# What both Windows toolchain files share: MinGW-w64's posix thread flavour for
# WERTSPIEGEL_MINGW_ARCH (std::thread needs it), static linking and Wine as the
# emulator, so that ctest runs the tests under Wine (the shared runtime instead
# where WERTSPIEGEL_MINGW_SHARED_RUNTIME is set, for Qt and what links it).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${WERTSPIEGEL_MINGW_ARCH})
set(CMAKE_C_COMPILER ${WERTSPIEGEL_MINGW_ARCH}-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER ${WERTSPIEGEL_MINGW_ARCH}-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER ${WERTSPIEGEL_MINGW_ARCH}-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${WERTSPIEGEL_MINGW_ARCH}-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# One .exe per test, without MinGW's runtime DLLs beside it. Qt's DLLs use the
# shared runtime, and a program linked to them must share it too.
if(NOT WERTSPIEGEL_MINGW_SHARED_RUNTIME)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(WERTSPIEGEL_WINE NAMES ${WERTSPIEGEL_WINE_NAMES} PATHS /usr/lib/wine)
  if(WERTSPIEGEL_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${WERTSPIEGEL_WINE})
  endif()
endif()
