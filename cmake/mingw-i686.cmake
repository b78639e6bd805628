# 32-bit Windows with Debian's mingw-w64, on the win32 thread model. Why: the
# program has one thread, and the posix model would link winpthread (30 KB)
# into it for the runtime's locks. The win32 model has no std::mutex, so
# doctest is built without its multithreading.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-win32)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-win32)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# No DLL beside the exe but the system's.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
