/*
 * Carries window places from one run to its rebuild and clears the variables' change marks. Places
 * are matched by position in the interpreter's window list, so they fit only if the replay opens
 * the windows in the same order. The marks are cleared by walking from the variables through their
 * objects' attributes.
 */
#include "mainwindow/UStepBack.h"

#include "classes/UFenster.h"
#include "drawing/UZeichenfenster.h"
#include "drawing/UZeichenfensterForm.h"

#include <algorithm>
#include <unordered_set>

namespace qor {

std::vector<TWindowPlace> WindowPlaces(const TInterpreter& interpreter) {
    std::vector<TWindowPlace> places;
    for (const TFenster* window : interpreter.Windows()) {
        const TFZeichnen* drawing = window->Form();
        if (drawing == nullptr) {
            // Keeps the later windows at their index; the default Width of 0 tells
            // RestoreWindowPlaces to leave this one alone.
            places.push_back({});
            continue;
        }
        const TZeichenfensterForm& form = drawing->Form();
        places.push_back({form.Left(), form.Top(), form.Width(), form.Height(), form.Visible()});
    }
    return places;
}

void RestoreWindowPlaces(const TInterpreter& interpreter, const std::vector<TWindowPlace>& places) {
    const std::vector<TFenster*>& windows = interpreter.Windows();
    // A step back over the statement that opened the third window leaves two windows against three
    // places; the surplus is ignored.
    const std::size_t count = std::min(windows.size(), places.size());
    for (std::size_t i = 0; i < count; ++i) {
        TFZeichnen* drawing = windows[i]->Form();
        if (drawing == nullptr || places[i].Width <= 0) continue;
        TZeichenfensterForm& form = drawing->Form();
        const TWindowPlace& place = places[i];
        if (form.Left() != place.Left || form.Top() != place.Top || form.Width() != place.Width ||
            form.Height() != place.Height)
            form.SetBounds(place.Left, place.Top, place.Width, place.Height);
        if (!place.Visible && form.Visible()) form.Hide();
    }
}

namespace {

void MarkShown(TVariant& value, std::unordered_set<const TObjekt*>& seen) {
    // Before the test on seen: two variables can hold the same object, and each has its own flag.
    // The set ends the walk when objects refer to each other in a circle.
    value.Changed = false;
    if (value.Kind() != ValueKind::Objekt) return;
    const TObjekt* objekt = value.AsObject();
    if (objekt == nullptr || !seen.insert(objekt).second) return;
    for (const auto& attribute : objekt->Attributes())
        MarkShown(attribute->Value, seen);
}

} // namespace

void MarkAllValuesShown(const TVarSpace& space) {
    std::unordered_set<const TObjekt*> seen;
    for (std::int32_t i = 0; i < space.VariableCount(); ++i) {
        const TVariable& variable = space.Variable(i);
        if (variable.Value().Kind() == ValueKind::Methode) continue;
        MarkShown(variable.Value(), seen);
    }
}

} // namespace qor
