#pragma once
// The texts of the help panel's two memos: the language's syntax templates and its constants.
// UTF-8, one entry per line.

#include <string>
#include <vector>

namespace qor {

std::vector<std::string> BefehleLines();
std::vector<std::string> KonstantenLines();

} // namespace qor
