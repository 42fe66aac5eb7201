// A statement whose allocation fails ends the run with an error, and the run is torn down cleanly.
// This program replaces the global operator new so that, while armed, every large request fails.
#include "../support/ReplacedOperatorNew.h"
#include "InterpreterFixture.h"

#include <atomic>
#include <new>

namespace {
std::atomic<bool> refuseLarge{false};
constexpr std::size_t kLarge = 1u << 20;
} // namespace

void OnAllocation(std::size_t size) {
    if (size >= kLarge && refuseLarge.load(std::memory_order_relaxed)) throw std::bad_alloc();
}

using namespace qor;
using qor::test::TProgramRun;

TEST(OutOfMemory, AFailedAllocationEndsTheRunWithAnErrorAtItsStatement) {
    TProgramRun run("s: String\n"
                    "s := 'x'\n"
                    "wiederhole 30 mal\n"
                    "  s := s + s\n"
                    "*wiederhole\n");
    refuseLarge = true;
    run.Run();
    refuseLarge = false;
    ASSERT_TRUE(run.Interpreter().HasError());
    EXPECT_EQ(run.ErrorLine().substr(0, 20), "Laufzeitfehler: (Z.3");
    EXPECT_NE(run.ErrorLine().find("Zu wenig Speicher"), std::string::npos) << run.ErrorLine();
    // The last text that fit is kept: 2^19 characters, the next one would have needed 1 MiB.
    EXPECT_EQ(run.Interpreter().VarSpace().Lookup("s")->AsString().size(), std::size_t{1} << 19);
}
