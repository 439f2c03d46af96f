# The protections the distribution builds its programs with: a position
# independent executable, relocations made read-only after immediate
# binding, stack canaries, checked buffer functions, probed stack growth and
# marked branch targets. They cost the cipher's inner loop nothing (it calls
# no checked function and keeps small frames), and they turn a stray write
# into a stopped program instead of a working exploit.
#
# Left out of the sanitizer and fuzzing builds: the sanitizers check the
# same things more strictly, and checked buffer functions would hide calls
# from their interceptors.

include(CheckCXXSourceCompiles)
include(CheckPIESupported)

check_pie_supported(LANGUAGES CXX)
if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
  message(FATAL_ERROR "The hardened build needs a linker that makes position independent executables")
endif()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# Level 3 also checks buffers whose size is known only at run time; glibc
# falls back to level 2 silently where the compiler lacks what it needs, so
# the level is asked of the headers themselves.
set(CMAKE_REQUIRED_FLAGS "-O2 -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3")
check_cxx_source_compiles("
#include <cstring>
#if !defined(__USE_FORTIFY_LEVEL) || __USE_FORTIFY_LEVEL < 3
#error no level 3
#endif
int main() { return 0; }" ZENFIL_HAS_FORTIFY_3)
unset(CMAKE_REQUIRED_FLAGS)
if(ZENFIL_HAS_FORTIFY_3)
  set(ZENFIL_FORTIFY_LEVEL 3)
else()
  set(ZENFIL_FORTIFY_LEVEL 2)
endif()

add_compile_options(-fstack-protector-strong -fstack-clash-protection -fcf-protection)
# The checks need the optimiser's knowledge of object sizes; without it
# glibc warns and checks nothing. -U first, so that flags from the
# environment (dpkg-buildflags) give no redefinition warning.
add_compile_options($<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>
                    $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=${ZENFIL_FORTIFY_LEVEL}>)
add_link_options(-Wl,-z,relro,-z,now)
