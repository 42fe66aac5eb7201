#include "base/UDecimalSeparator.h"

#include <atomic>
#include <clocale>
#include <locale>
#include <string>

namespace qor {

static std::atomic<char> gSeparator{'.'};

char DecimalSeparator() {
    return gSeparator.load(std::memory_order_relaxed);
}

void SetDecimalSeparator(char separator) {
    gSeparator.store(separator, std::memory_order_relaxed);
}

void UseSystemDecimalSeparator() {
    // Read the user's numeric locale without switching the C library's own locale.
    try {
        const std::locale user("");
        SetDecimalSeparator(std::use_facet<std::numpunct<char>>(user).decimal_point());
    } catch (const std::exception&) {
        SetDecimalSeparator('.');
    }
}

} // namespace qor
