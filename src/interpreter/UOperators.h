#pragma once
// The operators' rules that the plain and the fast path of the interpreter share.

#include "frontend/UConstants.h"
#include "runtime/UDaten.h"

#include <cstdint>

namespace qor {

inline bool IsNumber(ValueKind kind) {
    return kind == ValueKind::Integer || kind == ValueKind::Real;
}

inline bool IsComparison(TokenKind token) {
    switch (token) {
    case TokenKind::OGleich:
    case TokenKind::OGroesser:
    case TokenKind::OKleiner:
    case TokenKind::OGroessergleich:
    case TokenKind::OKleinergleich:
    case TokenKind::OUngleich: return true;
    default: return false;
    }
}

// Two Integers compare as 32-bit numbers (T = std::int32_t), anything else as doubles.
template <typename T> bool Compare(TokenKind op, T a, T b) {
    switch (op) {
    case TokenKind::OGleich: return a == b;
    case TokenKind::OGroesser: return a > b;
    case TokenKind::OKleiner: return a < b;
    case TokenKind::OGroessergleich: return a >= b;
    case TokenKind::OKleinergleich: return a <= b;
    default: return a != b;
    }
}

} // namespace qor
