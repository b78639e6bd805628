# 32-bit Windows with Debian's mingw-w64. The posix thread model gives the
# standard library its std::mutex, which doctest needs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# No DLL beside the exe but the system's.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Reproducible output: two builds of the same sources give the same bytes.
# The linker writes no build time into the PE header, and no path of the
# source or build folder reaches the objects (__FILE__, debug information),
# so two clones in different folders build the same exe. Directory options
# rather than *_FLAGS_INIT, so that build folders configured before still get them.
add_link_options(-Wl,--no-insert-timestamp)
# A release exe carries no symbols or debug information (those of the static
# runtime alone are more than half its size).
add_link_options($<$<CONFIG:MinSizeRel,Release>:-s>)
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=./ -ffile-prefix-map=${CMAKE_BINARY_DIR}/=./)
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
