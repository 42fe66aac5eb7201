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
    return ToInt32Checked(RoundHalfEven(value));
}

std::int32_t TruncToInt32(double value) {
    return ToInt32Checked(std::trunc(value));
}

} // namespace qor
