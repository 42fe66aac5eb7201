// Fuzz target: the interpreter's fast paths change nothing. The bytes become editor lines as a
// program file is split; the program runs with the interpreter's fast paths (the scanner's
// remembered tokens, the variable space's name index, the remembered lookups, the decoded
// statements) and without them, with breakpoints set and cleared at random steps and single
// steps in between or all steps in one go, and both records (marked lines, step outcomes, the error
// with its place, the variables view) must be the same.
// fuzz-seeds: programs

#include "base/URunOptions.h"
#include "drawing/UPlatform.h"
#include "drawing/UZeichenfenster.h"
#include "drawing/testing/UFakePlatform.h"
#include "frontend/UTextModel.h"
#include "interpreter/URunRecord.h"
#include "support/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

using namespace qor;
using qor::fuzz::TChoices;

namespace {

// Few enough that a text doubled in every step stays small, and that windows, which repaint after
// every name statement, keep a run short.
constexpr std::int64_t kMaxSteps = 800;

void InstallFakePlatformOnce() {
    static const bool installed = [] {
        InstallPlatform(std::make_unique<qor::testing::TFakePlatform>());
        // The record holds no picture: painting only where a sensor needs it keeps a window's run from
        // spending its time in the fake canvas.
        InstallPaintOnDemand(true);
        return true;
    }();
    (void)installed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InstallFakePlatformOnce();
    const std::string_view bytes = qor::fuzz::AsBytes(data, size);
    TChoices choices(bytes);
    TRunPlan plan;
    plan.Lines = SplitProgramText(bytes);
    plan.DefaultWindow = choices.OneIn(4);
    plan.MaxSteps = kMaxSteps;
    plan.Seed = choices.Next() | 1u;
    // Now and then all steps in one go, as `qor run` takes them (without breakpoints).
    plan.InOneGo = choices.OneIn(4);
    SetKeineZuweisungZuAttributen(choices.OneIn(4));
    plan.FastPaths = true;
    const std::string fast = RecordRun(plan);
    plan.FastPaths = false;
    const std::string plain = RecordRun(plan);
    QOR_FUZZ_CHECK(fast == plain);
    SetKeineZuweisungZuAttributen(false);
    return 0;
}
