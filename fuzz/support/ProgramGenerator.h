#pragma once
// Turns fuzz input into QOR programs that get past the first statements: declarations of every type
// and of every class, user methods with local variables and value and "var" parameters that call each
// other and themselves (guarded by a depth counter), "für" blocks opened inside methods and closed after
// their return, every loop form (bounded by counters), conditions, figures drawn in windows and swallowed
// by groups, and now and then an error placed on purpose. The classes, their attributes and methods are
// read from the class factory, so every member of the library can be reached.
//
// The bytes are read from the front and steer every choice; the same bytes make the same program, and
// an input that runs out ends the program where it is. The result are editor lines in code page 1252,
// the header first.

#include <string>
#include <string_view>
#include <vector>

namespace qor::fuzz {

std::vector<std::string> GenerateProgram(std::string_view bytes);

} // namespace qor::fuzz
