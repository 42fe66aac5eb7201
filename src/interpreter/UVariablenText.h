#pragma once
// The texts of the variables view, built here so that the main window's view and the command line
// show the same entries in the same order. A text carries style bytes: 1 bold on, 2 bold off,
// 3 red on, 4 red off.

#include "runtime/UVariablen.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

inline constexpr char StyleBoldOn = 1;
inline constexpr char StyleBoldOff = 2;
inline constexpr char StyleRedOn = 3;
inline constexpr char StyleRedOff = 4;

// The view keeps at most this many entries; later ones are dropped.
inline constexpr std::size_t MaxVariableEntries = 200;

// The entry of one variable, or none for methods and predefined variables. A value that changed
// since it was last shown is red; showing it clears its Changed flag.
std::optional<std::string> VariableLineText(const TVariable& variable);

// Every entry in the view's order: the running method's parameters and locals, then the global
// plain variables, then the global objects. Scopes between the innermost and the global level are
// not shown. All entries are made (and their values marked as shown), also beyond the view's limit.
std::vector<std::string> VariablesViewTexts(const TVarSpace& space);

// The text without its style bytes.
std::string WithoutStyleBytes(std::string_view styled);

} // namespace qor
