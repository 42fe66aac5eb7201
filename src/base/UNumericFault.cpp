/*
 * Guards arithmetic so that an unusable result becomes a thrown TNumericFault instead of being
 * returned. The integer functions detect overflow through compiler builtins or by testing the
 * operands, the real ones by inspecting the result. The two switches turn the kind carried by the
 * fault into text.
 */
#include "base/UNumericFault.h"

#include "base/UCp1252.h"

#include <cmath>

namespace qor {

std::string_view FaultMessage(TFaultKind kind) {
    switch (kind) {
    case TFaultKind::IntegerOverflow: return "Ganzzahlüberlauf"_cp;
    case TFaultKind::DivisionByZero: return "Division durch Null"_cp;
    case TFaultKind::FloatOverflow: return "Gleitkommaüberlauf"_cp;
    case TFaultKind::InvalidFloat: return "Ungültige Gleitkommaoperation"_cp;
    case TFaultKind::RangeError: return "Bereichsüberschreitung"_cp;
    }
    // Reached only by a value outside the enumeration.
    return {};
}

const char* TNumericFault::what() const noexcept {
    switch (Kind) {
    case TFaultKind::IntegerOverflow: return "integer overflow";
    case TFaultKind::DivisionByZero: return "division by zero";
    case TFaultKind::FloatOverflow: return "floating-point overflow";
    case TFaultKind::InvalidFloat: return "invalid floating-point operation";
    case TFaultKind::RangeError: return "range error";
    }
    return "numeric fault";
}

std::int32_t CheckedAdd(std::int32_t a, std::int32_t b) {
    std::int32_t r;
    if (__builtin_add_overflow(a, b, &r)) throw TNumericFault(TFaultKind::IntegerOverflow);
    return r;
}

std::int32_t CheckedSub(std::int32_t a, std::int32_t b) {
    std::int32_t r;
    if (__builtin_sub_overflow(a, b, &r)) throw TNumericFault(TFaultKind::IntegerOverflow);
    return r;
}

std::int32_t CheckedMul(std::int32_t a, std::int32_t b) {
    std::int32_t r;
    if (__builtin_mul_overflow(a, b, &r)) throw TNumericFault(TFaultKind::IntegerOverflow);
    return r;
}

std::int32_t CheckedNeg(std::int32_t a) {
    // Only INT32_MIN fails: its negation, 2147483648, is one above the largest value.
    return CheckedSub(0, a);
}

std::int32_t CheckedDiv(std::int32_t a, std::int32_t b) {
    if (b == 0) throw TNumericFault(TFaultKind::DivisionByZero);
    // This quotient would not fit either, and dividing would be undefined behaviour, so the test
    // must come first.
    if (a == INT32_MIN && b == -1) throw TNumericFault(TFaultKind::IntegerOverflow);
    return a / b;
}

double CheckedReal(double value) {
    if (std::isnan(value)) throw TNumericFault(TFaultKind::InvalidFloat);
    if (std::isinf(value)) throw TNumericFault(TFaultKind::FloatOverflow);
    return value;
}

double CheckedRealDiv(double a, double b) {
    // Tested before dividing, since 1.0 / 0.0 would otherwise be reported as an overflow and 0.0 /
    // 0.0 as an invalid operation. Negative zero matches too.
    if (b == 0.0) throw TNumericFault(TFaultKind::DivisionByZero);
    return CheckedReal(a / b);
}

} // namespace qor
