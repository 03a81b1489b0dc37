# The 64-bit Windows DLL (the win64 preset).
set(mingw_processor x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
