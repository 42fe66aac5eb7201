// Runs one program as "qor run --vars" does, but without any window: figures are made and changed
// and never painted. bench/compare_python.py times figure programs with it, so that their pair
// compares the interpreter and leaves the drawing out.
//
//     bench_headless_run PROGRAM.qor

#include "base/UCp1252.h"
#include "base/UCriticalSections.h"
#include "base/UFehler.h"
#include "drawing/UPlatform.h"
#include "drawing/testing/UFakePlatform.h"
#include "frontend/UScanner.h"
#include "frontend/UTextModel.h"
#include "interpreter/UInterpreter.h"
#include "interpreter/UVariablenText.h"

#include <cstdint>
#include <iostream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace qor;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "bench_headless_run PROGRAM.qor\n";
        return 2;
    }
    TTextModel model;
    const TLoadResult loaded = model.LoadFromFile(argv[1]);
    if (!loaded.Loaded) {
        std::cerr << Cp1252ToUtf8(loaded.Error) << '\n';
        return 2;
    }
    std::vector<std::string> lines;
    for (int i = 0; i < model.Count(); ++i)
        lines.push_back(model.Text(i));
    InstallPlatform(std::make_unique<testing::TFakePlatform>());
    TLock run(RunLock());
    TLock step(StepLock());
    TLock objects(ObjectsLock());
    TScanner scanner;
    scanner.LoadLines(lines);
    TFehlerVerwaltung errors;
    TInterpreter interpreter(scanner, false, &errors);
    scanner.SkipBlanks();
    interpreter.ExecuteStatements(std::numeric_limits<std::int64_t>::max());
    if (const TFehler* error = interpreter.Error()) std::cout << Cp1252ToUtf8(ErrorLineText(*error)) << '\n';
    std::vector<std::string> texts = VariablesViewTexts(interpreter.VarSpace());
    if (texts.size() > MaxVariableEntries) texts.resize(MaxVariableEntries);
    for (const std::string& text : texts)
        std::cout << Cp1252ToUtf8(WithoutStyleBytes(text)) << '\n';
    return interpreter.HasError() ? 1 : 0;
}
