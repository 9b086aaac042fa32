#pragma once
// The standard streams of the command line, over C's stdin, stdout and
// stderr, each made when first used. The program includes no <iostream>:
// its static set-up would build the eight standard stream objects and the
// classic locale's facets at every start, the window's too (a quarter of a
// megabyte before its first frame), for the command line alone. Writes go
// straight to the C stream, so their order and buffering are stdio's, as
// std::cout's are.

#include <istream>
#include <ostream>

namespace zel::cli {

std::istream& standardInput();
std::ostream& standardOutput();
// Flushed after every write, as std::cerr is.
std::ostream& standardError();

}  // namespace zel::cli
