#pragma once
// What a step back carries over from the run it rebuilds: the places of the drawing windows and
// which of them the pupil closed, and the "changed" marks of the variables, which must show only
// what the last replayed step changed.

#include "interpreter/UInterpreter.h"
#include "runtime/UVariablen.h"

#include <cstdint>
#include <vector>

namespace qor {

struct TWindowPlace {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool Visible = true;
};

// The run's drawing windows in the order they were opened.
std::vector<TWindowPlace> WindowPlaces(const TInterpreter& interpreter);
// Gives the rebuilt run's windows the places of the old ones, opened in the same order; a window the
// old run had closed is hidden. Windows beyond the old list keep their own places.
void RestoreWindowPlaces(const TInterpreter& interpreter, const std::vector<TWindowPlace>& places);

// Clears the Changed flag of every value in the space: all scopes, and the attributes of every
// object reachable from a variable, so that the next refresh of the view shows in red only what
// changes after this call.
void MarkAllValuesShown(const TVarSpace& space);

} // namespace qor
