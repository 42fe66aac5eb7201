/*
 * Tests the variable space that resolves names at run time, together with the constants and
 * functions it holds from the start. Tests declare variables, open and close scopes and read the
 * outcome back through Lookup, which pins down which declaration wins and who destroys an object.
 * Built-in functions are driven through a stack: arguments are pushed, the function found by name
 * runs, and its result is popped. Probe objects count their destructions in a static counter, and
 * the random functions share one seed, so both have to be reset before a test relies on them.
 */
#include "../support/FaultOf.h"
#include "TestObjects.h"
#include "base/UCp1252.h"
#include "runtime/UVariablen.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <string>
#include <vector>

using namespace qor;
using test::FaultOf;
using test::TProbe;

namespace {

// 13 colours, 14 integer constants and 9 functions, 36 in all. They take the indices 0 to 35, so
// the first variable a test declares has index kBuiltins.
constexpr int kBuiltins = 13 + 14 + 9;

std::unique_ptr<TVariant> NewInteger(std::int32_t n) {
    return TVariant::CreateInteger(n);
}

// Each test gets its own fixture object, and with it a new space and an empty stack, so
// declarations never carry over from one test to the next.
class VarSpaceTest : public ::testing::Test {
protected:
    // The counter is static and also counts the colours that die with the previous test's space,
    // so it must go back to zero before a test compares it.
    void SetUp() override { TProbe::Destroyed = 0; }
    TVarSpace space{&test::MakeProbeColour};
    TStack stack;

    // Dereferences the lookup without a null check, so the name must exist. Tests for absent names
    // call Lookup themselves.
    std::int32_t Global(std::string_view name) { return space.Lookup(name)->AsInteger(); }

    // Calls a built-in function with the given arguments already on the stack.
    void Call(std::string_view name) {
        // The ASSERT checks below leave only this helper, not the test that called it, so a caller
        // still goes on to look at the stack after a missing name has been reported.
        TVariant* v = space.Lookup(name);
        ASSERT_NE(v, nullptr) << name;
        TMethode* m = v->AsMethode();
        ASSERT_NE(m, nullptr) << name;
        // The function takes its arguments from the stack and leaves its result there. The space
        // passed along is the one recorded in the method itself.
        m->Function(*m->Space, stack);
    }
    // Checks the kind before popping, so a function that leaves an integer is reported even if the
    // number would compare equal.
    double CallReal(std::string_view name, double arg) {
        stack.PushReal(arg);
        Call(name);
        EXPECT_EQ(stack.TopKind(), ValueKind::Real) << name;
        return stack.PopReal();
    }
    std::int32_t CallInteger(std::string_view name, double arg) {
        stack.PushReal(arg);
        Call(name);
        EXPECT_EQ(stack.TopKind(), ValueKind::Integer) << name;
        return stack.PopInteger();
    }
    // The order of the pushes matters: the lower bound goes first, and the upper bound ends up on
    // top of the stack.
    std::int32_t Zufall(std::int32_t von, std::int32_t bis) {
        stack.PushInteger(von);
        stack.PushInteger(bis);
        Call("zufall");
        return stack.PopInteger();
    }
};

} // namespace

TEST_F(VarSpaceTest, BuiltinsComeFirstInTheirOrder) {
    // Has to stop the test on a mismatch, because the loop below reads the space by index up to
    // kBuiltins.
    ASSERT_EQ(space.VariableCount(), kBuiltins);
    // The array's size is tied to kBuiltins: one name too many does not compile, and one too few
    // leaves an empty entry that fails the comparison. Names with umlauts go through _cp because
    // the space is compared byte by byte in that encoding.
    const std::array<std::string_view, kBuiltins> names = {"schwarz",
                                                           "weiß"_cp,
                                                           "weiss",
                                                           "blau",
                                                           "rot",
                                                           "grün"_cp,
                                                           "gruen",
                                                           "gelb",
                                                           "grau",
                                                           "hellgrau",
                                                           "hellblau",
                                                           "hellgrün"_cp,
                                                           "braun",
                                                           "gestrichelt",
                                                           "durchgezogen",
                                                           "gepunktelt",
                                                           "gestrichpunktelt",
                                                           "unsichtbar",
                                                           "ausgemalt",
                                                           "schraffiert",
                                                           "kariert",
                                                           "durchsichtig",
                                                           "zentriert",
                                                           "linksbündig"_cp,
                                                           "rechtsbündig"_cp,
                                                           "obenbündig"_cp,
                                                           "untenbündig"_cp,
                                                           "sin",
                                                           "cos",
                                                           "tan",
                                                           "arctan",
                                                           "abs",
                                                           "sqrt",
                                                           "round",
                                                           "trunc",
                                                           "zufall"};
    for (int i = 0; i < kBuiltins; ++i) {
        const TVariable& v = space.Variable(i);
        EXPECT_EQ(v.Name(), names[i]) << i;
        EXPECT_TRUE(v.Predefined()) << i;
        EXPECT_FALSE(v.NotOwner()) << i;
        EXPECT_FALSE(v.SharedValue()) << i;
    }
}

// The space builds its colours through the maker given to its constructor, here one that returns
// probes. The probe shows the components it received as Rot for red, Hoehe for green and Tag for
// blue, so swapped arguments show up, for example in hellblau with 166, 202, 240.
TEST_F(VarSpaceTest, ColourConstantsComeFromTheMaker) {
    struct Row {
        std::string_view name;
        std::int32_t r, g, b;
    };
    const Row rows[] = {{"schwarz", 0, 0, 0},        {"weiß"_cp, 255, 255, 255},  {"weiss", 255, 255, 255},
                        {"blau", 0, 0, 255},         {"rot", 255, 0, 0},          {"grün"_cp, 0, 128, 0},
                        {"gruen", 0, 128, 0},        {"gelb", 255, 255, 0},       {"grau", 128, 128, 128},
                        {"hellgrau", 192, 192, 192}, {"hellblau", 166, 202, 240}, {"hellgrün"_cp, 0, 255, 0},
                        {"braun", 128, 128, 0}};
    for (const auto& row : rows) {
        auto* colour = dynamic_cast<TProbe*>(space.Lookup(row.name)->AsObject());
        ASSERT_NE(colour, nullptr) << row.name;
        EXPECT_EQ(colour->Name(), row.name);
        // A colour constant belongs to no other object; the variable holding it is what destroys
        // it.
        EXPECT_EQ(colour->Owner(), nullptr);
        EXPECT_EQ(colour->Rot->Value.AsInteger(), row.r) << row.name;
        EXPECT_EQ(colour->Hoehe->Value.AsInteger(), row.g) << row.name;
        EXPECT_EQ(colour->Tag, row.b) << row.name;
    }
}

// Different names may share a value: ausgemalt, durchgezogen and zentriert are all 0, so a value
// alone does not identify its constant.
TEST_F(VarSpaceTest, IntegerConstants) {
    const std::pair<std::string_view, std::int32_t> rows[] = {
        {"gestrichelt", 1},   {"durchgezogen", 0},  {"gepunktelt", 2},     {"gestrichpunktelt", 3},
        {"unsichtbar", 5},    {"ausgemalt", 0},     {"schraffiert", 5},    {"kariert", 6},
        {"durchsichtig", 1},  {"zentriert", 0},     {"linksbündig"_cp, 1}, {"rechtsbündig"_cp, 2},
        {"obenbündig"_cp, 1}, {"untenbündig"_cp, 2}};
    for (const auto& [name, value] : rows) {
        ASSERT_EQ(space.Lookup(name)->Kind(), ValueKind::Integer) << name;
        EXPECT_EQ(Global(name), value) << name;
    }
}

// Only the letters A to Z are folded. "GRüN" is found because its ü is already the stored byte,
// while "GRÜN" fails because Ü stays a different byte from ü.
TEST_F(VarSpaceTest, LookupFoldsOnlyAToZ) {
    EXPECT_EQ(space.Lookup("ROT"), space.Lookup("rot"));
    EXPECT_NE(space.Lookup("ROT"), nullptr);
    EXPECT_NE(space.Lookup("grün"_cp), nullptr);
    EXPECT_EQ(space.Lookup("GRÜN"_cp), nullptr);
    EXPECT_EQ(space.Lookup("grÜn"_cp), nullptr);
    EXPECT_NE(space.Lookup("GRüN"_cp), nullptr);
    EXPECT_EQ(space.Lookup("nichtda"), nullptr);

    space.Declare("MeinWert", NewInteger(3), false, false);
    // The name is stored in folded form, so anything that prints a variable's name gets the
    // lower-case spelling.
    EXPECT_EQ(space.Variable(kBuiltins).Name(), "meinwert");
    EXPECT_EQ(Global("MEINWERT"), 3);
}

// The second declaration adds a variable rather than replacing the first, and the search from the
// newest one finds 2. Inside a scope the rule is the opposite, as the next test shows.
TEST_F(VarSpaceTest, AtTheGlobalLevelTheLatestDeclarationWins) {
    space.Declare("x", NewInteger(1), false, false);
    space.Declare("X", NewInteger(2), false, false);
    EXPECT_EQ(Global("x"), 2);
}

TEST_F(VarSpaceTest, AScopeSeesItsOwnNamesFirstThenTheNearestBelow) {
    space.Declare("x", NewInteger(1), false, false);
    space.Declare("g", NewInteger(10), false, false);
    space.OpenScope(); // caller
    space.Declare("y", NewInteger(20), false, false);
    space.Declare("x", NewInteger(21), false, false);
    space.OpenScope(); // callee
    // The callee has declared nothing yet, so its caller's variables answer: y is 20, x is the
    // caller's 21 rather than the global 1, and g comes from the global level.
    EXPECT_EQ(Global("y"), 20);
    EXPECT_EQ(Global("x"), 21);
    EXPECT_EQ(Global("g"), 10);
    space.Declare("y", NewInteger(30), false, false);
    space.Declare("y", NewInteger(31), false, false);
    // Inside a scope the first declaration of a name wins.
    EXPECT_EQ(Global("y"), 30);
    EXPECT_EQ(space.FrameCount(), 2);
    // Frame starts are indices into the one list of variables. x and g take the two places after
    // the built-ins, so the caller starts at kBuiltins + 2, and its own y and x move the callee to
    // kBuiltins + 4.
    EXPECT_EQ(space.FrameStart(0), kBuiltins + 2);
    EXPECT_EQ(space.FrameStart(1), kBuiltins + 4);

    space.CloseScope();
    // Closing the callee removes both of its y variables at once and uncovers the caller's 20.
    EXPECT_EQ(Global("y"), 20);
    space.CloseScope();
    EXPECT_EQ(Global("x"), 1);
    EXPECT_EQ(space.Lookup("y"), nullptr);
    EXPECT_EQ(space.VariableCount(), kBuiltins + 2);
}

// While the flag is set, lookups skip the innermost scope, so an argument named like a parameter
// still means the caller's variable. Here a stays 1 although the new scope already holds a with 2;
// clearing the flag makes 2 and p visible.
TEST_F(VarSpaceTest, ParameterBindingHidesTheNewScope) {
    space.Declare("a", NewInteger(1), false, false);
    space.OpenScope();
    space.ParameterBinding = true;
    space.Declare("a", NewInteger(2), false, false);
    space.Declare("p", NewInteger(3), false, false);
    EXPECT_EQ(Global("a"), 1);
    EXPECT_EQ(space.Lookup("p"), nullptr);
    space.ParameterBinding = false;
    EXPECT_EQ(Global("a"), 2);
    EXPECT_EQ(Global("p"), 3);
    space.CloseScope();

    // Without an open scope the flag changes nothing.
    space.ParameterBinding = true;
    EXPECT_EQ(Global("a"), 1);
}

// Names far below the top are found through the index; it must answer as the walk over the list.
TEST_F(VarSpaceTest, ANameFarBelowIsTheLatestOneBelowTheScope) {
    space.Declare("Zaehler", NewInteger(1), false, false);
    space.Declare("zaehler", NewInteger(2), false, false);
    for (int i = 0; i < 40; ++i)
        space.Declare("f" + std::to_string(i), NewInteger(100 + i), false, false);
    space.OpenScope();
    for (int i = 0; i < 40; ++i)
        space.Declare("l" + std::to_string(i), NewInteger(200 + i), false, false);
    space.OpenScope();
    EXPECT_EQ(Global("ZAEHLER"), 2);
    EXPECT_EQ(Global("F0"), 100);
    EXPECT_EQ(Global("l0"), 200);
    EXPECT_NE(space.Lookup("ROT"), nullptr);
    EXPECT_EQ(space.Lookup("GRÜN"_cp), nullptr);
    // \xdc is the byte for Ü, and the escape ends before n because n is no hex digit. The name
    // differs from the stored one in that byte, so the index must miss it too.
    EXPECT_EQ(space.Lookup("gr\xdcn"), nullptr);
    space.CloseScope();
    space.CloseScope();
    EXPECT_EQ(space.Lookup("l0"), nullptr);
    EXPECT_EQ(Global("f0"), 100);
}

// The fixed seed makes every run take the same steps, so a failure reported with its step number
// can be repeated.
TEST_F(VarSpaceTest, TheIndexAgreesWithTheWalkOverTheList) {
    // Random declarations, scopes and parameter bindings; after each step every name of the pool,
    // in either letter case, must find the same variable with and without the index, and a
    // remembered lookup that still tells must tell the same.
    const std::vector<std::string> pool = {"a", "B", "tiefe", "Summe", "x1", "rot", "gr\xfcn", "GRUEN", ""};
    // One memo for each name of the pool, kept across all steps. A memo filled under one spelling
    // is later asked again after declarations and scope changes, which is when an outdated answer
    // would show.
    std::vector<TVarSpace::TRememberedLookup> memos(pool.size());
    int remembered = 0;
    std::uint32_t seed = 12345;
    const auto draw = [&seed](std::uint32_t n) {
        // Unsigned arithmetic wraps at 32 bits by definition. The shift drops the low bits, which
        // repeat after short cycles in this kind of generator. The first call turns 12345 into
        // 3554416254, shifted 13884438, so draw(10) gives 8 and the first step declares a
        // variable.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int step = 0; step < 3000; ++step) {
        // Seven of the ten outcomes declare a variable, and one each opens a scope, closes one or
        // flips the flag. Closing may well happen at the global level, where it must do nothing.
        switch (draw(10)) {
        case 0: space.OpenScope(); break;
        case 1: space.CloseScope(); break;
        case 2: space.ParameterBinding = !space.ParameterBinding; break;
        default: space.Declare(pool[draw(static_cast<std::uint32_t>(pool.size()))], NewInteger(step), false, false);
        }
        for (std::size_t i = 0; i < pool.size(); ++i) {
            std::string name = pool[i];
            // The cast to unsigned char is needed because toupper is undefined for negative
            // values, and the byte \xfc is negative where char is signed.
            if (draw(2) == 0)
                for (char& c : name)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            space.SetNameIndex(true);
            const TVariant* indexed = space.Lookup(name);
            space.SetNameIndex(false);
            const TVariant* walked = space.Lookup(name);
            ASSERT_EQ(indexed, walked) << "step " << step << ", name " << name;
            // A null answer means the memo cannot tell, or that no such variable was found. Either
            // way the name is looked up afresh, the memo is refilled, and the result must match.
            if (const TVariant* memo = space.Remembered(memos[i])) {
                ASSERT_EQ(memo, indexed) << "step " << step << ", name " << name;
                ++remembered;
            } else {
                ASSERT_EQ(space.LookupAndRemember(name, memos[i]), indexed) << "step " << step << ", name " << name;
            }
        }
    }
    space.SetNameIndex(true);
    // Without this the test could pass with memos that never answer. The loop asks 27000 times,
    // 3000 steps with nine names each.
    EXPECT_GT(remembered, 1000);
}

// The global variables and the built-ins have no frame of their own, so an extra CloseScope must
// leave them in place.
TEST_F(VarSpaceTest, CloseScopeAtTheGlobalLevelDoesNothing) {
    space.Declare("x", NewInteger(1), false, false);
    space.CloseScope();
    EXPECT_EQ(space.VariableCount(), kBuiltins + 1);
    EXPECT_EQ(space.FrameCount(), 0);
}

TEST_F(VarSpaceTest, ScopesNestDeeperThanTheFirstBlockOfMarks) {
    for (int i = 0; i < 250; ++i) {
        space.OpenScope();
        space.Declare("tiefe", NewInteger(i), false, false);
    }
    EXPECT_EQ(space.FrameCount(), 250);
    EXPECT_EQ(Global("tiefe"), 249);
    for (int i = 249; i >= 0; --i) {
        // Checked before each close, so the innermost remaining scope must still answer with its
        // own number all the way down from 249 to 0.
        ASSERT_EQ(Global("tiefe"), i);
        space.CloseScope();
    }
    EXPECT_EQ(space.Lookup("tiefe"), nullptr);
}

TEST_F(VarSpaceTest, ClosingAScopeDestroysOwnedObjectsOnceAndSparesVariableParameters) {
    space.DeclareObject("global", std::make_unique<TProbe>("global", false, nullptr));
    // Kept as a reference across the later declarations, so the variable's value must not move
    // when the list grows.
    TVariant& callerValue = *space.Lookup("global");
    auto* callerObject = callerValue.AsObject();

    space.OpenScope();
    // Binds param to the caller's value itself instead of a copy. That is why the 5 written
    // through param is still there after the scope has closed, and why closing must not destroy
    // the object.
    space.DeclareShared("param", callerValue, true);
    space.DeclareObject("lokal", std::make_unique<TProbe>("lokal", false, nullptr));
    auto byValue = NewInteger(4);
    space.Declare("wert", std::move(byValue), false, false);
    EXPECT_EQ(space.Lookup("param"), &callerValue);
    // global has index kBuiltins, so param is the next one.
    EXPECT_TRUE(space.Variable(kBuiltins + 1).SharedValue());
    space.Lookup("param")->AsObject()->FindAttribute("rot")->Value.SetInteger(5);
    space.CloseScope();

    // Only lokal has died: param merely shared its value, and wert held a plain integer.
    EXPECT_EQ(TProbe::Destroyed, 1);
    EXPECT_EQ(space.Lookup("global")->AsObject(), callerObject);
    EXPECT_EQ(callerObject->FindAttribute("rot")->Value.AsInteger(), 5);

    // A method's local object is created and destroyed on every call.
    for (int call = 0; call < 2; ++call) {
        space.OpenScope();
        space.DeclareObject("lokal", std::make_unique<TProbe>("lokal", false, nullptr));
        space.CloseScope();
    }
    // One from the first scope and one from each of the two calls.
    EXPECT_EQ(TProbe::Destroyed, 3);
}

// A closed scope's plain values come back from NewValue as if new; values that refer to objects the
// variable owns are destroyed with it, never handed out again.
TEST_F(VarSpaceTest, NewValueReusesPlainValuesOfAClosedScopeAsIfNew) {
    space.OpenScope();
    auto text = NewInteger(0);
    // Only the address is kept, to recognise the value again after ownership has passed to the
    // variable.
    TVariant* reused = text.get();
    text->SetString("alt");
    // Set away from the state expected of a new value, as the text is too, so that a reset left
    // out would be noticed below.
    text->Changed = false;
    space.Declare("wert", std::move(text), false, false);
    space.DeclareObject("lokal", std::make_unique<TProbe>("lokal", false, nullptr));
    space.CloseScope();
    EXPECT_EQ(TProbe::Destroyed, 1);

    std::unique_ptr<TVariant> value = space.NewValue();
    // The same address proves that the value was reused, and the checks after it that nothing of
    // its former content is left: it is a Boolean false, marked as changed, with no attribute and
    // an empty text.
    EXPECT_EQ(value.get(), reused);
    EXPECT_EQ(value->Kind(), ValueKind::Boolean);
    EXPECT_FALSE(value->AsBoolean());
    EXPECT_TRUE(value->Changed);
    EXPECT_EQ(value->Attribut, nullptr);
    EXPECT_EQ(value->Data().Text, "");
    // Only the plain value was kept; the next one is new.
    EXPECT_NE(space.NewValue(), nullptr);
}

// Uses no fixture because the space has to die inside the test, before the counter is read. The
// scope is still open at that point, so the destructor must also clear the variables of unclosed
// scopes.
TEST(VarSpace, DestroyingTheSpaceDestroysEveryOwnedObjectOnce) {
    TProbe::Destroyed = 0;
    auto shared = std::make_unique<TProbe>("fremd", false, nullptr);
    {
        TVarSpace space(&test::MakeProbeColour);
        space.DeclareObject("a", std::make_unique<TProbe>("a", false, nullptr));
        // The last argument marks the variable as not owning its object, so shared keeps its probe
        // and destroys it later, which brings the count from 15 to 16.
        space.Declare("b", TVariant::CreateObject(shared.get()), false, true);
        space.OpenScope();
        space.DeclareObject("c", std::make_unique<TProbe>("c", false, nullptr));
        space.DeclareMethode("m", TMethode::CreateUserMethod(5));
    }
    // The thirteen colours, a and c; not the object b only referred to.
    EXPECT_EQ(TProbe::Destroyed, 15);
    shared.reset();
    EXPECT_EQ(TProbe::Destroyed, 16);
}

// The descriptions carry the kinds a caller needs to check or convert its arguments. round and
// trunc take a real and return an integer; zufall is the only one with two parameters.
TEST_F(VarSpaceTest, FunctionsDescribeTheirParameters) {
    struct Row {
        std::string_view name;
        std::vector<std::pair<std::string_view, ValueKind>> parameters;
        ValueKind result;
    };
    const Row rows[] = {
        {"sin", {{"Winkel in Grad", ValueKind::Real}}, ValueKind::Real},
        {"cos", {{"Winkel in Grad", ValueKind::Real}}, ValueKind::Real},
        {"tan", {{"Winkel in Grad", ValueKind::Real}}, ValueKind::Real},
        {"arctan", {{"Wert", ValueKind::Real}}, ValueKind::Real},
        {"abs", {{"Wert", ValueKind::Real}}, ValueKind::Real},
        {"sqrt", {{"Wert", ValueKind::Real}}, ValueKind::Real},
        {"round", {{"Zu rundende Zahl", ValueKind::Real}}, ValueKind::Integer},
        {"trunc", {{"Zu rundende Zahl", ValueKind::Real}}, ValueKind::Integer},
        {"zufall", {{"Von", ValueKind::Integer}, {"Bis", ValueKind::Integer}}, ValueKind::Integer},
    };
    for (const auto& row : rows) {
        const TMethode* m = space.Lookup(row.name)->AsMethode();
        ASSERT_NE(m, nullptr) << row.name;
        EXPECT_EQ(m->Category, TMethodCategory::Function);
        EXPECT_EQ(m->Name, "");
        // Call passes this pointer on to the function, so it must name the space the method was
        // declared in.
        EXPECT_EQ(m->Space, &space);
        ASSERT_TRUE(m->Result);
        EXPECT_EQ(m->Result->Kind, row.result) << row.name;
        ASSERT_EQ(m->Parameters.size(), row.parameters.size()) << row.name;
        for (std::size_t i = 0; i < row.parameters.size(); ++i) {
            EXPECT_EQ(m->Parameters[i].Name, row.parameters[i].first);
            EXPECT_EQ(m->Parameters[i].Kind, row.parameters[i].second);
        }
    }
}

// The expected values correspond to 0.017453292 radians per degree. sin 30 then misses 0.5 by
// about 1.4e-8, far more than the tolerance of 1e-15, so a factor with more digits fails here.
TEST_F(VarSpaceTest, TrigonometryUsesTheShortDegreeFactor) {
    EXPECT_NEAR(CallReal("sin", 30), 0.4999999864914768, 1e-15);
    EXPECT_NEAR(CallReal("cos", 60), 0.500000027017046, 1e-15);
    EXPECT_NEAR(CallReal("tan", 45), 0.9999999532051044, 1e-15);
    EXPECT_NEAR(CallReal("arctan", 1), 45.00000134057508, 1e-12);
    EXPECT_EQ(CallReal("sin", 0), 0.0);
}

TEST_F(VarSpaceTest, NumericFunctions) {
    EXPECT_EQ(CallReal("abs", -2.5), 2.5);
    // Pushed by hand because CallReal would push a real. An integer argument is converted, and the
    // result is a real 3.0 all the same.
    stack.PushInteger(-3);
    Call("abs");
    ASSERT_EQ(stack.TopKind(), ValueKind::Real);
    EXPECT_EQ(stack.PopReal(), 3.0);
    EXPECT_EQ(CallReal("sqrt", 2.25), 1.5);
    EXPECT_EQ(CallReal("sqrt", 0), 0.0);

    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. 2147483647.4
    // still rounds to the largest integer.
    const std::pair<double, std::int32_t> rounds[] = {{2.5, 2},   {3.5, 4}, {-2.5, -2},
                                                      {-2.6, -3}, {0.4, 0}, {2147483647.4, 2147483647}};
    for (const auto& [x, n] : rounds)
        EXPECT_EQ(CallInteger("round", x), n) << x;
    // Digits are cut off towards zero, and only the result has to fit: -2147483648.9 becomes the
    // smallest integer without a fault.
    const std::pair<double, std::int32_t> truncs[] = {
        {-2.7, -2}, {2.7, 2}, {-0.5, 0}, {-2147483648.9, -2147483647 - 1}};
    for (const auto& [x, n] : truncs)
        EXPECT_EQ(CallInteger("trunc", x), n) << x;

    // A value that cannot be read as a number counts as 0.
    stack.PushString("x");
    Call("round");
    EXPECT_EQ(stack.PopInteger(), 0);
}

TEST_F(VarSpaceTest, FaultsOfTheFunctions) {
    // This half rounds to the even 2147483648, one more than the largest integer, whereas
    // 2147483647.4 is accepted in the test above.
    EXPECT_EQ(FaultOf([&] { CallInteger("round", 2147483647.5); }), TFaultKind::RangeError);
    EXPECT_EQ(FaultOf([&] { CallInteger("round", -3e9); }), TFaultKind::RangeError);
    EXPECT_EQ(FaultOf([&] { CallInteger("trunc", 2147483648.0); }), TFaultKind::RangeError);
    EXPECT_EQ(FaultOf([&] { CallInteger("trunc", 1e300); }), TFaultKind::RangeError);
    EXPECT_EQ(FaultOf([&] { CallReal("sqrt", -1); }), TFaultKind::InvalidFloat);
    // The range 0 to 2147483647 holds 2147483648 numbers, one more than a 32-bit integer can
    // count. The range in the next check starts at the minimum and is too wide as well.
    EXPECT_EQ(FaultOf([&] { Zufall(0, std::numeric_limits<std::int32_t>::max()); }),
              TFaultKind::IntegerOverflow);
    EXPECT_EQ(FaultOf([&] { Zufall(std::numeric_limits<std::int32_t>::min(), 0); }),
              TFaultKind::IntegerOverflow);
}

// The seed belongs to the whole process, so it is saved and put back to keep these tests from
// affecting others. Starting from 0 makes each sequence repeatable.
class ZufallTest : public VarSpaceTest {
protected:
    void SetUp() override {
        // The override replaces the base version, so the counter reset has to be called
        // explicitly.
        VarSpaceTest::SetUp();
        saved_ = RandomSeed();
        SetRandomSeed(0);
    }
    void TearDown() override { SetRandomSeed(saved_); }
    std::uint32_t saved_ = 0;
};

// The answer is 1 even where that lies outside the bounds, as with 5 and 5. The unchanged seed
// shows that later numbers are not shifted by such a call.
TEST_F(ZufallTest, EmptyOrReversedRangesGiveOneAndDrawNothing) {
    EXPECT_EQ(Zufall(5, 5), 1);
    EXPECT_EQ(Zufall(7, 3), 1);
    EXPECT_EQ(RandomSeed(), 0u);
}

TEST_F(ZufallTest, TheFirstSequenceAfterSeedZeroIsFixed) {
    const std::int32_t dice[] = {1, 1, 6, 2, 2, 5, 2, 1, 3, 3};
    for (std::int32_t expected : dice)
        EXPECT_EQ(Zufall(1, 6), expected);
    // Starts the sequence again, so the second table does not depend on how many dice were thrown
    // before. In both tables the first draw gives the lower bound.
    SetRandomSeed(0);
    const std::int32_t wide[] = {-1000, -938, 722, -595, -454};
    for (std::int32_t expected : wide)
        EXPECT_EQ(Zufall(-1000, 1000), expected);
}

TEST_F(ZufallTest, DrawsCoverTheWholeRangeAndNothingElse) {
    std::set<std::int32_t> seen;
    for (int i = 0; i < 600; ++i)
        seen.insert(Zufall(1, 6));
    // Comparing whole sets catches a number that never comes as well as one outside the range.
    // With the fixed seed the outcome is the same on every run.
    EXPECT_EQ(seen, (std::set<std::int32_t>{1, 2, 3, 4, 5, 6}));
    // The largest range that fits.
    const std::int32_t n = Zufall(0, std::numeric_limits<std::int32_t>::max() - 1);
    EXPECT_GE(n, 0);
}

// From -1 to 2147483646 there are again 2147483648 numbers. The fault must come before the seed
// moves on, or a caught fault would change the numbers that follow.
TEST_F(ZufallTest, AFaultLeavesTheSeedAlone) {
    Zufall(1, 6);
    const std::uint32_t seed = RandomSeed();
    EXPECT_THROW(Zufall(-1, std::numeric_limits<std::int32_t>::max() - 1), TNumericFault);
    EXPECT_EQ(RandomSeed(), seed);
}

TEST_F(ZufallTest, ClockSeedIsTheTimeInMilliseconds) {
    using namespace std::chrono;
    const auto ms = [] {
        // Cut to 32 bits, so the value wraps after about 50 days.
        return static_cast<std::uint32_t>(
            duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    };
    const std::uint32_t before = ms();
    RandomizeFromClock();
    const std::uint32_t after = ms();
    // Unsigned differences stay right across a wrap: with before at 4294967290 and after at 5 the
    // span is 11, and a seed of 1 lies 7 into it.
    EXPECT_LE(RandomSeed() - before, after - before);
}
