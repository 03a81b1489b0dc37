# The 32-bit Windows DLL (the win32 preset).
set(mingw_processor i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
