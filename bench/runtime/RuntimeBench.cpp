// The interpreter's hot paths: typed reads and writes, stack traffic, name lookups.

#include "base/UCp1252.h"
#include "runtime/UVariablen.h"

#include <benchmark/benchmark.h>

using namespace qor;

namespace {

// A minimal object for the attribute and method lookups, also handed out by MakeColour. The
// overrides do nothing, and Clone returns null, so it cannot stand in where a copy is needed.
class TBenchObject : public TObjekt {
public:
    TBenchObject() : TObjekt("b", nullptr) {
        for (const char* name :
             {"sichtbar", "links", "oben", "rechts", "unten", "randstärke", "randart", "breite"})
            RegisterAttribute(name, ValueKind::Integer);
        // Registered last on purpose: BM_FindAttributeLast asks for this name, in different case.
        RegisterAttribute("höhe"_cp, ValueKind::Integer);
        MakeSetters(false);
    }
    void AttributeChanged(TAttribut*) override {}
    void CallMethod(std::int32_t, TStack&) override {}
    void Draw(TDrawCanvas&) override {}
    std::unique_ptr<TObjekt> Clone(std::string_view, TObjekt*) const override { return nullptr; }
};

// The factory each TVarSpace here is built with. It ignores name and colour parts and gives the
// caller a new object of its own each time.
std::unique_ptr<TObjekt> MakeColour(std::string_view, std::int32_t, std::int32_t, std::int32_t) {
    return std::make_unique<TBenchObject>();
}

void BM_IntegerWriteRead(benchmark::State& state) {
    TVariant v;
    std::int32_t n = 0;
    for (auto _ : state) {
        v.SetInteger(n);
        // The value read goes into the next write, which chains the rounds. Starting from 0 the
        // low bit stays 0, so n never grows and cannot overflow.
        n += v.AsInteger() & 1;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_IntegerWriteRead);

void BM_RealFromIntegerRead(benchmark::State& state) {
    TVariant v;
    v.SetInteger(3);
    double sum = 0;
    for (auto _ : state) {
        // Makes the compiler assume v may have changed; otherwise it could read the Integer 3 as a
        // Real once and reuse the result for all rounds.
        benchmark::DoNotOptimize(v);
        sum += v.AsReal();
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RealFromIntegerRead);

// One binary operation as the interpreter does it: two pushes, two pops, one push, one pop.
void BM_StackIntegerAdd(benchmark::State& state) {
    TStack stack;
    std::int32_t x = 1;
    for (auto _ : state) {
        stack.PushInteger(x);
        stack.PushInteger(2);
        // The right operand was pushed last and therefore comes off first.
        const std::int32_t b = stack.PopInteger();
        const std::int32_t a = stack.PopInteger();
        stack.PushInteger(CheckedAdd(a, b));
        // The mask keeps the sum far from the Integer limit however long the run lasts: x goes 1,
        // 3, 5 up to 65535, where 65537 & 0xFFFF gives 1 again.
        x = stack.PopInteger() & 0xFFFF;
    }
    benchmark::DoNotOptimize(x);
}
BENCHMARK(BM_StackIntegerAdd);

void BM_StackRealPushPop(benchmark::State& state) {
    TStack stack;
    double x = 0.5;
    for (auto _ : state) {
        stack.PushReal(x);
        // Each result is the next round's input, so no round can be skipped; 0.5 becomes 0.75,
        // then 1.0.
        x = stack.PopReal() + 0.25;
    }
    benchmark::DoNotOptimize(x);
}
BENCHMARK(BM_StackRealPushPop);

void BM_StackStringConcat(benchmark::State& state) {
    TStack stack;
    for (auto _ : state) {
        stack.PushString("abc");
        stack.PushString("def");
        // Popping yields "def" before "abc", so the second pop is the left side and the result is
        // "abcdef". The last pop empties the stack again, so it does not grow over the rounds.
        std::string right = stack.PopString();
        std::string left = stack.PopString();
        left += right;
        stack.PushString(std::move(left));
        benchmark::DoNotOptimize(stack.PopString());
    }
}
BENCHMARK(BM_StackStringConcat);

// A program's global declared last (found first) and a built-in (found last).
void BM_LookupGlobal(benchmark::State& state) {
    // The space is filled before timing starts. The lookup writes the name with a capital V
    // although it was declared in lower case, so matching without regard to case is part of the
    // measured cost.
    TVarSpace space(&MakeColour);
    for (int i = 0; i < 20; ++i)
        space.Declare("var" + std::to_string(i), TVariant::CreateInteger(i), false, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(space.Lookup("Var19"));
}
BENCHMARK(BM_LookupGlobal);

void BM_LookupBuiltinFunction(benchmark::State& state) {
    // The twenty globals are there to be passed over before the built-in is reached; nothing here
    // declares it, it comes with the space.
    TVarSpace space(&MakeColour);
    for (int i = 0; i < 20; ++i)
        space.Declare("var" + std::to_string(i), TVariant::CreateInteger(i), false, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(space.Lookup("SIN"));
}
BENCHMARK(BM_LookupBuiltinFunction);

void BM_LookupInsideAMethod(benchmark::State& state) {
    TVarSpace space(&MakeColour);
    space.Declare("zaehler", TVariant::CreateInteger(0), false, false);
    // Names declared from here on belong to the inner scope, while "zaehler" stays outside it. One
    // round looks up a name from each, so the reported time covers two lookups.
    space.OpenScope();
    space.Declare("a", TVariant::CreateInteger(1), false, false);
    space.Declare("b", TVariant::CreateInteger(2), false, false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(space.Lookup("b"));
        benchmark::DoNotOptimize(space.Lookup("zaehler"));
    }
}
BENCHMARK(BM_LookupInsideAMethod);

void BM_FindAttributeLast(benchmark::State& state) {
    TBenchObject object;
    for (auto _ : state)
        benchmark::DoNotOptimize(object.FindAttribute("HöHE"_cp));
}
BENCHMARK(BM_FindAttributeLast);

void BM_FindSetterMethod(benchmark::State& state) {
    TBenchObject object;
    for (auto _ : state)
        benchmark::DoNotOptimize(object.FindMethod("breitesetzen"));
}
BENCHMARK(BM_FindSetterMethod);

void BM_CallBuiltinSin(benchmark::State& state) {
    TVarSpace space(&MakeColour);
    TStack stack;
    // Looked up once outside the loop, so only the call is timed. The pointer is used in every
    // round, so the space must outlive the loop.
    TMethode* sin = space.Lookup("sin")->AsMethode();
    for (auto _ : state) {
        // The argument is an Integer while the result is popped as a Real, so the cost includes
        // the conversion. Popping the result leaves the stack as it was before the round.
        stack.PushInteger(30);
        sin->Function(*sin->Space, stack);
        benchmark::DoNotOptimize(stack.PopReal());
    }
}
BENCHMARK(BM_CallBuiltinSin);

void BM_RealDisplayText(benchmark::State& state) {
    TVariant v;
    // One third has no finite decimal form, so the text cannot end early as it would for a value
    // such as 0.5.
    v.SetReal(1.0 / 3.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(v.DisplayText());
}
BENCHMARK(BM_RealDisplayText);

} // namespace
