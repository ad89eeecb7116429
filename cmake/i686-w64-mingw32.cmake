# Cross-builds for 32-bit Windows with Debian's mingw-w64 (g++-mingw-w64-i686)
# and runs the built programs under Wine.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

# The posix thread model: GoogleTest needs std::mutex, which GCC 12's win32
# model lacks. Everything links statically, so libwinpthread is no DLL to
# ship either.
set(KORDUN_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_C_COMPILER ${KORDUN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KORDUN_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KORDUN_MINGW_TRIPLET}-windres)
set(CMAKE_OBJDUMP ${KORDUN_MINGW_TRIPLET}-objdump)
# Strips what the zip ships, keeping the debugging information apart.
set(CMAKE_OBJCOPY ${KORDUN_MINGW_TRIPLET}-objcopy)

set(CMAKE_FIND_ROOT_PATH /usr/${KORDUN_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests run under Wine, each build tree in a Wine prefix of its own that a
# CTest fixture creates (tests/windows/CMakeLists.txt).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine/run.sh ${CMAKE_BINARY_DIR}/wine-prefix)
