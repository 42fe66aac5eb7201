// Fuzz target: the engine of "qor run" over arbitrary program text. The bytes become editor lines as a
// program file is split, and the run goes as RunProgramLines describes.
// fuzz-seeds: programs

#include "support/RunEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = qor::fuzz::AsBytes(data, size);
    qor::fuzz::TChoices choices(bytes);
    qor::fuzz::RunProgramLines(qor::SplitProgramText(bytes), choices);
    return 0;
}
