// Fuzz target: the engine of "qor run" over programs that the generator makes of the bytes (valid,
// deeply structured, with errors placed on purpose now and then), so that the fuzzer spends its time in
// the language's depths rather than in the first statement's error. The run goes as RunProgramLines
// describes; the default window is there in one run of eight, so that most runs spend their steps on
// the statements.

#include "support/ProgramGenerator.h"
#include "support/RunEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = qor::fuzz::AsBytes(data, size);
    qor::fuzz::TChoices choices(bytes);
    qor::fuzz::RunProgramLines(qor::fuzz::GenerateProgram(bytes), choices, 8);
    return 0;
}
