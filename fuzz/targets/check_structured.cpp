// Fuzz target: the syntax check over programs that the generator makes of the bytes (valid, deeply
// structured, with errors placed on purpose now and then), checked as CheckProgramLines describes.

#include "support/CheckEngine.h"
#include "support/ProgramGenerator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = qor::fuzz::AsBytes(data, size);
    qor::fuzz::TChoices choices(bytes);
    qor::fuzz::CheckProgramLines(qor::fuzz::GenerateProgram(bytes), choices);
    return 0;
}
