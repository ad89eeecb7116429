# CaDiCaL, the SAT solver of the builds that have no CryptoMiniSat (demon.exe
# and the page), compiled from Debian's source package, which the install
# step unpacks (scripts/solver-sources.sh); nothing is fetched here. Defines
# the target kordun_cadical where the sources are found.
set(KORDUN_CADICAL_SOURCES ${PROJECT_SOURCE_DIR}/build/sources/cadical
    CACHE PATH "CaDiCaL's unpacked source package (scripts/solver-sources.sh)")
if(NOT TARGET kordun_cadical AND EXISTS ${KORDUN_CADICAL_SOURCES}/src/cadical.hpp)
  file(GLOB cadical_sources ${KORDUN_CADICAL_SOURCES}/src/*.cpp)
  # The solver's own programs, each with a main.
  list(FILTER cadical_sources EXCLUDE REGEX "/(cadical|mobical)\\.cpp$")
  # Built only for what links it (not by a native build whose demon has
  # CryptoMiniSat and runs no tests).
  add_library(kordun_cadical STATIC EXCLUDE_FROM_ALL ${cadical_sources})
  target_include_directories(kordun_cadical SYSTEM PUBLIC ${KORDUN_CADICAL_SOURCES}/src)
  # NBUILD: no generated build.hpp; NUNLOCKED: mingw's stdio has no
  # getc_unlocked; QUIET: the solver prints nothing of its own (such as its
  # "c found falsified original clause" when a question is settled before
  # any search). Its own code's warnings are not this project's to fix.
  target_compile_definitions(kordun_cadical PRIVATE NBUILD NDEBUG NUNLOCKED QUIET)
  # Its clauses end in a two-literal array that is allocated longer (the
  # old idiom before flexible array members), which clang's bounds check
  # reports on every clause: the solver's memory is still watched by
  # AddressSanitizer, only that check is left out.
  target_compile_options(kordun_cadical PRIVATE -w -fno-sanitize=bounds)
  set_target_properties(kordun_cadical PROPERTIES CXX_STANDARD 17 POSITION_INDEPENDENT_CODE ON)
endif()
