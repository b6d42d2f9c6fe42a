# Qt for 64-bit Windows and the program built on it: MinGW-w64's shared runtime,
# which Qt's DLLs and the program share.
set(WERTSPIEGEL_MINGW_SHARED_RUNTIME ON)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-x86_64-w64-mingw32.cmake)
