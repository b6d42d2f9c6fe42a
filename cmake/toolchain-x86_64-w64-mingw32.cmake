# Cross build of the parts without Qt for 64-bit Windows. With Wine's 32-bit
# half installed, plain "wine" would try its 32-bit loader first.
set(WERTSPIEGEL_MINGW_ARCH x86_64)
set(WERTSPIEGEL_WINE_NAMES wine64 wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
