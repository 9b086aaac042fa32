# The calculator's digits are those of the x87 80-bit extended format
# (64-bit significand, 15-bit exponent). Where the compiler's `long double`
# is that format (x86 with GCC or Clang) Ext computes with it; anywhere else,
# or with -DZEL_SOFT_EXTENDED=ON, Ext uses the software type of
# numrules/softext.h, which gives the same bits.
#
# The Windows programs always take the software type: on Windows on Arm an
# x64 program's x87 arithmetic is emulated, by default with 64-bit doubles
# (a long double then rounds like a double), and the control word reads back
# as set all the same. One pass a second costs nothing worth that risk.
#
# zel_choose_extended() sets ZEL_EXTENDED_SOFT (ON or OFF) in the caller's
# scope; numrules passes it on to every user as ZEL_SOFT_EXTENDED=1 or 0.
function(zel_choose_extended)
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS "-std=c++20")
  check_cxx_source_compiles([[
    #include <limits>
    static_assert(std::numeric_limits<long double>::digits == 64, "significand");
    static_assert(std::numeric_limits<long double>::max_exponent == 16384, "exponent");
    #if !defined(__GNUC__)
    #error "x87 long double arithmetic is relied on only with GCC or Clang"
    #endif
    int main() { return 0; }
  ]] ZEL_LONG_DOUBLE_IS_X87)
  if(ZEL_SOFT_EXTENDED OR NOT ZEL_LONG_DOUBLE_IS_X87 OR CMAKE_SYSTEM_NAME STREQUAL "Windows")
    set(soft ON)
    if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
      set(why "Windows, where x64 programs may run under an x87 emulator")
    elseif(ZEL_LONG_DOUBLE_IS_X87)
      set(why "forced by ZEL_SOFT_EXTENDED")
    else()
      set(why "long double is not the x87 format here")
    endif()
    message(STATUS "Extended precision: software 80-bit type (${why})")
  else()
    set(soft OFF)
    message(STATUS "Extended precision: x87 long double")
  endif()
  set(ZEL_EXTENDED_SOFT ${soft} PARENT_SCOPE)
endfunction()
