# The calculator's digits are those of the x87 80-bit extended format
# (64-bit significand, 15-bit exponent). Where `long double` is anything else
# the results would silently differ, so the configure step refuses to go on.
function(zel_require_x87_extended)
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS "-std=c++20")
  check_cxx_source_compiles([[
    #include <limits>
    static_assert(std::numeric_limits<long double>::digits == 64, "significand");
    static_assert(std::numeric_limits<long double>::max_exponent == 16384, "exponent");
    int main() { return 0; }
  ]] ZEL_LONG_DOUBLE_IS_X87)
  if(NOT ZEL_LONG_DOUBLE_IS_X87)
    message(FATAL_ERROR
      "zelcalc needs `long double` to be the x87 80-bit extended format "
      "(64-bit significand, 15-bit exponent), as on x86-64 with GCC or Clang. "
      "This compiler/target (${CMAKE_CXX_COMPILER_ID} on ${CMAKE_SYSTEM_PROCESSOR}) "
      "has a different `long double`, which would change the calculated digits.")
  endif()
endfunction()
