# Compile options every target of the project shares.

# The arithmetic is specified with roundings to single precision in fixed
# places: no fused multiply-add may merge one away, and on 32-bit x86 no
# intermediate may live at x87 extended precision.
add_compile_options(-ffp-contract=off)
if(EMSCRIPTEN)
  # WebAssembly has no extended precision to avoid. Its 128-bit vectors run
  # the SSE2 four-atom path through emscripten's SSE emulation, which needs
  # both flags; bulk memory makes the block's 16,000-byte copy one
  # instruction instead of a call out to JavaScript. emscripten calls its
  # processor x86, so none of the x86 and ELF options below may reach this
  # build. Without the vectors (for browsers that lack them) the library
  # takes its scalar step, which gives the same bits.
  option(KORDUN_WASM_SIMD "Build the WebAssembly module with 128-bit vectors (the four-atom step)" ON)
  if(KORDUN_WASM_SIMD)
    add_compile_options(-msimd128 -msse2)
  endif()
  add_compile_options(-mbulk-memory)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$")
  add_compile_options(-msse2 -mfpmath=sse)
endif()

if(WIN32 AND MINGW)
  # A 32-bit Windows caller keeps the stack aligned to 4 bytes only, while
  # GCC assumes 16 for its SSE spills: realign where needed rather than
  # trust a host.
  add_compile_options(-mincoming-stack-boundary=2)
  # Hardening. The stack protector and the fortified calls live in libssp;
  # everything links statically, so a program or the DLL needs nothing but
  # the system's own DLLs beside it.
  add_compile_options(-fstack-protector-strong $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  add_link_options(-static -fstack-protector-strong LINKER:--dynamicbase LINKER:--nxcompat)
endif()

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
if(KORDUN_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()

if(KORDUN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# libFuzzer's coverage in every unit, so the fuzzer sees into the library;
# only the fuzz target links libFuzzer's own main.
if(KORDUN_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Hardening of the code a host loads into its own process, for ELF targets.
# The mingw build hardens its DLL in its own way (libssp, PE flags).
#
# _FORTIFY_SOURCE only works with optimisation (glibc warns otherwise, which
# -Werror turns into a failure) and gets in the way of the sanitizers' own
# checks, so Debug and sanitizer builds go without it.
set(KORDUN_FORTIFY OFF)
if(NOT WIN32 AND NOT EMSCRIPTEN AND NOT KORDUN_SANITIZE AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  set(KORDUN_FORTIFY ON)
endif()
if(NOT WIN32 AND NOT EMSCRIPTEN)
  add_compile_options(-fstack-protector-strong)
  if(KORDUN_FORTIFY)
    # Some toolchains predefine it at another level; this build asks for 2.
    add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
  endif()
endif()

# Code that runs inside a host's process: nothing may throw across the
# boundary, and nothing needs run-time type information.
function(kordun_library_code target)
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti>)
  # With the macros kept in the debug information, a test can read back from
  # the built library that every unit was compiled fortified.
  if(KORDUN_FORTIFY)
    target_compile_options(${target} PRIVATE -g3)
  endif()
endfunction()

# Link options of a shared library a host loads: full RELRO (every relocation
# resolved at load, then the tables made read-only) and a stack that is never
# executable.
function(kordun_harden_shared_library target)
  if(NOT WIN32 AND NOT EMSCRIPTEN)
    target_link_options(${target} PRIVATE "LINKER:-z,relro" "LINKER:-z,now" "LINKER:-z,noexecstack")
  endif()
endfunction()
