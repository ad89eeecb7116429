# Compile options every target of the project shares.

# The arithmetic is specified with roundings to single precision in fixed
# places: no fused multiply-add may merge one away, and on 32-bit x86 no
# intermediate may live at x87 extended precision.
add_compile_options(-ffp-contract=off)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$")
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

# Code that runs inside a host's process: nothing may throw across the
# boundary, and nothing needs run-time type information.
function(kordun_library_code target)
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti>)
endfunction()
