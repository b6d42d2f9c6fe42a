# Cross build of the parts without Qt for 32-bit Windows.
set(WERTSPIEGEL_MINGW_ARCH i686)
set(WERTSPIEGEL_WINE_NAMES wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
