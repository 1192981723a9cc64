# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (posix threads).
# TARVALIN_WINDOWS_SDK names the folder scripts/windows-sdk prints: Qt, libcsv,
# libxlsxwriter, GoogleTest and CLI11 built for Windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TOOLCHAIN_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TOOLCHAIN_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TOOLCHAIN_PREFIX}-windres)
set(CMAKE_AR /usr/bin/${TOOLCHAIN_PREFIX}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/${TOOLCHAIN_PREFIX}-ranlib CACHE FILEPATH "")
# GCC 12 warns of overlapping copies in std::string's own inlined code at -O3
# (GCC bug 105329); nothing of ours.
set(CMAKE_CXX_FLAGS_INIT -Wno-restrict)

# try_compile re-reads this file without the cache: pass the folder on.
if(NOT TARVALIN_WINDOWS_SDK)
  if(DEFINED ENV{TARVALIN_WINDOWS_SDK})
    set(TARVALIN_WINDOWS_SDK $ENV{TARVALIN_WINDOWS_SDK})
  else()
    set(TARVALIN_WINDOWS_SDK /opt/qt6-win)
  endif()
endif()
set(ENV{TARVALIN_WINDOWS_SDK} ${TARVALIN_WINDOWS_SDK})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TARVALIN_WINDOWS_SDK)

set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX} ${TARVALIN_WINDOWS_SDK})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config must not hand out the host's libraries.
set(ENV{PKG_CONFIG_LIBDIR} ${TARVALIN_WINDOWS_SDK}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Qt's host tools (moc, rcc, uic) are Debian's own.
set(QT_HOST_PATH /usr CACHE PATH "")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
