#pragma once
// Reals become whole numbers by rounding halves to the even neighbour, everywhere in the language.

#include <cstdint>

namespace qor {

// Nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Infinite or NaN input is
// returned unchanged; callers that need an integer use RoundToInt32.
double RoundHalfEven(double value);

// RoundHalfEven as a 32-bit integer; throws TNumericFault(RangeError) when it does not fit.
std::int32_t RoundToInt32(double value);

// Truncation towards zero as a 32-bit integer; throws TNumericFault(RangeError) when it does not fit.
std::int32_t TruncToInt32(double value);

} // namespace qor
