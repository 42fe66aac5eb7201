#pragma once
// Numeric faults of a running program. They are the only errors that travel as a C++ exception:
// thrown by the value and class layer, caught by the interpreter's statement step, which turns them
// into the run's error record. Errors of the user's program are otherwise data, never exceptions.

#include <cstdint>
#include <exception>
#include <string_view>

namespace qor {

enum class TFaultKind : std::uint8_t {
    IntegerOverflow, // "Ganzzahlüberlauf"
    DivisionByZero,  // "Division durch Null"
    FloatOverflow,   // "Gleitkommaüberlauf"
    InvalidFloat,    // "Ungültige Gleitkommaoperation"
    RangeError,      // "Bereichsüberschreitung"
};

// The German message of a fault, in code page 1252.
std::string_view FaultMessage(TFaultKind kind);

class TNumericFault : public std::exception {
public:
    explicit TNumericFault(TFaultKind kind) : Kind(kind) {}
    TFaultKind Kind;
    std::string_view Message() const { return FaultMessage(Kind); }
    const char* what() const noexcept override;
};

// Checked 32-bit arithmetic; every overflow throws IntegerOverflow, a zero divisor DivisionByZero.
std::int32_t CheckedAdd(std::int32_t a, std::int32_t b);
std::int32_t CheckedSub(std::int32_t a, std::int32_t b);
std::int32_t CheckedMul(std::int32_t a, std::int32_t b);
std::int32_t CheckedNeg(std::int32_t a);
// Integer "/" of the language: truncating division.
std::int32_t CheckedDiv(std::int32_t a, std::int32_t b);

// A real result must be finite: infinity throws FloatOverflow, NaN throws InvalidFloat.
double CheckedReal(double value);
// Real "/": a zero divisor throws DivisionByZero; the quotient goes through CheckedReal.
double CheckedRealDiv(double a, double b);

} // namespace qor
