# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 compilers. The posix thread model is the one
# whose C++ library has std::thread and std::mutex.
#
# MIRVALE_WINDOWS_SDK_PREFIX (a cache variable, or the environment variable of the same name) names the
# folder where the Windows builds of Qt, QCoro and SQLite are installed (scripts/windows/sdk.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mirvale_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mirvale_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mirvale_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${mirvale_mingw}-windres)

if(NOT MIRVALE_WINDOWS_SDK_PREFIX AND DEFINED ENV{MIRVALE_WINDOWS_SDK_PREFIX})
  set(MIRVALE_WINDOWS_SDK_PREFIX $ENV{MIRVALE_WINDOWS_SDK_PREFIX})
endif()
# try_compile projects re-read this file; they get the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MIRVALE_WINDOWS_SDK_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${mirvale_mingw} ${MIRVALE_WINDOWS_SDK_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
