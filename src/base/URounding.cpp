#include "base/URounding.h"

#include "base/UNumericFault.h"

#include <cmath>

namespace qor {

double RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    const double floorValue = std::floor(value);
    const double diff = value - floorValue;
    if (diff < 0.5) return floorValue;
    if (diff > 0.5) return floorValue + 1.0;
    return std::fmod(floorValue, 2.0) == 0.0 ? floorValue : floorValue + 1.0;
}

static std::int32_t ToInt32Checked(double whole) {
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) throw TNumericFault(TFaultKind::RangeError);
    return static_cast<std::int32_t>(whole);
}

std::int32_t RoundToInt32(double value) {
    // The usual case, without library calls (every figure rounds its corners at every refresh):
    // adding and taking away 2^52 leaves a whole number, rounded to nearest with halves to even
    // as the floating-point unit rounds by default (the program never sets another mode).
    constexpr double kShift = 4503599627370496.0; // 2^52
    if (value >= 0 && value < 2147483647.5) return static_cast<std::int32_t>((value + kShift) - kShift);
    if (value < 0 && value > -2147483648.5) return static_cast<std::int32_t>((value - kShift) + kShift);
    return ToInt32Checked(RoundHalfEven(value));
}

std::int32_t TruncToInt32(double value) {
    return ToInt32Checked(std::trunc(value));
}

} // namespace qor
