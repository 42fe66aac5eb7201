// Fuzz target: one pass of the syntax check over arbitrary program text: the bytes become the lines of a
// program file, checked as CheckProgramLines describes.
// fuzz-seeds: programs

#include "frontend/UTextModel.h"
#include "support/CheckEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = qor::fuzz::AsBytes(data, size);
    qor::fuzz::TChoices choices(bytes);
    qor::fuzz::CheckProgramLines(qor::SplitProgramText(bytes), choices);
    return 0;
}
