#pragma once
// The value kinds that the type keywords of declarations and parameter lists name; the interpreter and
// the check read declarations alike.

#include "frontend/UConstants.h"
#include "runtime/UDaten.h"

namespace qor {

// The kind a type keyword declares, or NoValue for any other token.
constexpr ValueKind TypeOfKeyword(TokenKind token) {
    switch (token) {
    case TokenKind::KBoolean: return ValueKind::Boolean;
    case TokenKind::KInteger: return ValueKind::Integer;
    case TokenKind::KReal: return ValueKind::Real;
    case TokenKind::KChar: return ValueKind::Char;
    case TokenKind::KString: return ValueKind::String;
    default: return ValueKind::NoValue;
    }
}

} // namespace qor
