#pragma once
// A long program made at run time for the tests and benchmarks of very large input: a few dozen
// variables, then statements of every common kind (assignments of each type, conditions with both
// branches, counted loops) until the wanted number of lines is reached. Every counted loop and some
// plain statements raise the counter z, so a complete run is told by z's final value.

#include <cstdint>
#include <string>
#include <vector>

namespace qor::test {

struct TLargeProgram {
    std::vector<std::string> Lines; // as the editor holds them, without the file's header
    std::int64_t Counter = 0;       // z at the end of a complete run
};

inline TLargeProgram MakeLargeProgram(int lineCount) {
    constexpr int kIntegers = 32;
    TLargeProgram program;
    std::vector<std::string>& lines = program.Lines;
    lines.reserve(static_cast<std::size_t>(lineCount) + 8);
    std::string declaration;
    for (int i = 0; i < kIntegers; ++i)
        declaration += (i ? ", v" : "v") + std::to_string(i);
    lines.push_back(declaration + ", z: Integer");
    lines.emplace_back("r0, r1, r2, r3: Real");
    lines.emplace_back("s0, s1: String");
    lines.emplace_back("b: Boolean");
    // A fixed walk over the variables, so that every run of the generator gives the same text.
    std::uint32_t state = 12345;
    const auto pick = [&state](int n) {
        state = state * 1664525u + 1013904223u;
        return std::to_string((state >> 8) % static_cast<std::uint32_t>(n));
    };
    for (int unit = 0; static_cast<int>(lines.size()) < lineCount; ++unit) {
        const std::string a = pick(kIntegers), c = pick(kIntegers);
        switch (unit % 8) {
        case 0:
            lines.insert(lines.end(), {"wenn v" + a + " > v" + c + " dann", "  v" + a + " := v" + c, "sonst",
                                       "  v" + c + " := v" + a + " + 1", "*wenn"});
            break;
        case 1:
            lines.insert(lines.end(), {"wiederhole 2 mal", "  z := z + 1", "*wiederhole"});
            program.Counter += 2;
            break;
        case 2: lines.push_back("r" + pick(4) + " := r" + pick(4) + " * 0.5 + " + a + ".25"); break;
        case 3: lines.push_back("s" + pick(2) + " := 'Zeile ' + v" + c); break;
        case 4: lines.push_back("b := (v" + a + " < v" + c + ") oder nicht b"); break;
        case 5:
            lines.emplace_back("z := z + 1");
            ++program.Counter;
            break;
        default: lines.push_back("v" + a + " := v" + c + " + 1"); break;
        }
    }
    return program;
}

} // namespace qor::test
