#pragma once
// One program run step by step in timer mode, painting after every name statement or on demand,
// with what can be seen of it written down: after every step each window's picture, at the end the
// variables view and the error. Equal records of the two ways mean the fast way changed nothing a
// pupil can see. The platform must be installed; pictures are compared pixel by pixel.

#include "base/UFehler.h"
#include "classes/UFenster.h"
#include "drawing/UZeichenfenster.h"
#include "interpreter/UInterpreter.h"
#include "interpreter/UVariablenText.h"
#include "runtime/UVariablen.h"
#include "syntaxcheck/UCheckProgram.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qor::testing {

struct TPaintedRun {
    // Per step taken: a hash of every window's width, height and pixels, or 0 once the run failed.
    std::vector<std::size_t> Pictures;
    std::string Variables;
    std::string Error;
    std::int64_t Steps = 0;
};

// Width, height and every pixel.
inline void AppendPixels(std::string& out, const TBitmap& picture) {
    const std::int32_t size[] = {picture.Width(), picture.Height()};
    out.append(reinterpret_cast<const char*>(size), sizeof size);
    for (std::int32_t y = 0; y < picture.Height(); ++y)
        for (std::int32_t x = 0; x < picture.Width(); ++x) {
            const TColor c = picture.Pixel(x, y);
            out.append(reinterpret_cast<const char*>(&c), sizeof c);
        }
}

// Writes a picture down; a platform's tests may read its pixels faster.
using TPictureWriter = void (*)(std::string& out, const TBitmap& picture);

// What the windows show now: the paint box after a paint, or, on demand, the updated back buffer.
inline std::string ShownPictures(const TInterpreter& interpreter, bool onDemand, TPictureWriter write) {
    std::string out;
    for (const TFenster* window : interpreter.Windows()) {
        TFZeichnen* form = window->Form();
        if (!form) continue;
        if (!onDemand) {
            const TBitmap* kept = form->PaintBox().KeptPicture();
            write(out, kept ? *kept : form->Surface().BackBuffer());
        } else if (const TBitmap* picture = form->UpdatedPicture()) {
            write(out, *picture);
        }
    }
    return out;
}

// Pictures after every pictureEvery-th step from firstPicture on and after the last one.
inline TPaintedRun RunPainting(const std::vector<std::string>& lines, bool onDemand, std::int64_t maxSteps,
                               std::int64_t pictureEvery = 1, TPictureWriter write = AppendPixels,
                               std::int64_t firstPicture = 1) {
    const bool wasOnDemand = PaintOnDemandInstalled();
    InstallPaintOnDemand(onDemand);
    SetRandomSeed(0);
    TPaintedRun run;
    {
        TScanner scanner;
        scanner.LoadLines(lines);
        TFehlerVerwaltung errors;
        TInterpreter interpreter(scanner, NeedsDefaultWindow(lines), &errors);
        scanner.SkipBlanks();
        bool failed = false;
        while (!scanner.AtEnd() && !interpreter.HasError() && run.Steps < maxSteps) {
            interpreter.ExecuteStatement(TStepMode::Timer);
            ++run.Steps;
            // After a failed refresh the box keeps the picture before it, which only the slow way
            // has; qor run runs such a program again that way.
            failed = failed || interpreter.HasError();
            if (failed)
                run.Pictures.push_back(0);
            else if ((run.Steps >= firstPicture && run.Steps % pictureEvery == 0) || scanner.AtEnd())
                run.Pictures.push_back(std::hash<std::string>{}(ShownPictures(interpreter, onDemand, write)));
        }
        for (const std::string& text : VariablesViewTexts(interpreter.VarSpace()))
            run.Variables += WithoutStyleBytes(text) + "\n";
        if (const TFehler* error = interpreter.Error()) run.Error = ErrorLineText(*error);
    }
    InstallPaintOnDemand(wasOnDemand);
    return run;
}

} // namespace qor::testing
