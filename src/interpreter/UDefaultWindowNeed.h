#pragma once
// Whether a run needs a default drawing window: the program declares a figure (an object of a class
// with an even class id) and no window. The background check will compute this flag from its
// declarations; until then the command line asks this function, which reads the declarations the
// same way from the text.

#include <string>
#include <vector>

namespace qor {

bool DefaultWindowNeeded(const std::vector<std::string>& lines);

} // namespace qor
