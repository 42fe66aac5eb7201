/*
 * Upper-cases a copy of the text through the per-character table, keeping its length.
 */
#include "frontend/UConstants.h"

namespace qor {

std::string UpperCaseGerman(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = UpperCaseGerman(c);
    return result;
}

} // namespace qor
