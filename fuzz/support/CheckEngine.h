#pragma once
// One pass of the syntax check as "qor check" makes it, for the check targets: the pass runs on a thread
// with the check's stack over the lines without their header. The same pass object then checks the text
// again, which must give the same hint: a pass starts from nothing that the one before left.

#include "base/UFehler.h"
#include "base/URunOptions.h"
#include "support/FuzzSupport.h"
#include "syntaxcheck/UCheckRules.h"
#include "syntaxcheck/UStackThread.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qor::fuzz {

namespace {

struct THint {
    std::int32_t Line;
    std::int32_t Column;
    std::string Message;
    bool operator==(const THint&) const = default;
};

std::optional<THint> Pass(TCheckPass& pass, int lineCount) {
    pass.RunPass();
    const auto space = pass.TakeSpace();
    QOR_FUZZ_CHECK(space != nullptr);
    SpaceNeedsDefaultWindow(*space);
    const TFehler* error = pass.Error();
    QOR_FUZZ_CHECK(pass.Failed() == (error != nullptr));
    if (!error) return std::nullopt;
    QOR_FUZZ_CHECK(error->Kind == KindTipp && !error->Message.empty());
    QOR_FUZZ_CHECK(error->Line >= 0 && error->Line <= lineCount && error->Column >= 0);
    return THint{error->Line, error->Column, error->Message};
}

} // namespace

// Checks the program of these editor lines (the header first) twice, steered by choices.
inline void CheckProgramLines(std::vector<std::string> lines, TChoices& choices) {
    static const TFactoryClasses classes;
    if (!lines.empty()) lines.erase(lines.begin()); // the header
    SetKeineZuweisungZuAttributen(choices.OneIn(4));

    RunWithLargeStack([&] {
        TCheckPass pass(classes, nullptr);
        pass.Scanner().LoadLines(lines);
        const auto first = Pass(pass, static_cast<int>(lines.size()));
        pass.Scanner().LoadLines(lines);
        const auto again = Pass(pass, static_cast<int>(lines.size()));
        QOR_FUZZ_CHECK(first == again);
    });
    SetKeineZuweisungZuAttributen(false);
}

} // namespace qor::fuzz
