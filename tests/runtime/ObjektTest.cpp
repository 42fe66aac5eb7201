/*
 * Exercises the language object's tables of attributes and methods: lookup by folded name,
 * generated setters, values moved from a stack into attributes, ownership of parts and the class
 * id rule. Most tests build a TProbe, whose constructor registers one method and two attributes
 * and then makes the setters, so the order of Methods() follows from the order of registration.
 * Writes arrive through a TStack, and TProbe records each attribute it is told about in Changes.
 */
#include "TestObjects.h"
#include "base/UCp1252.h"
#include "runtime/UObjekt.h"

#include <gtest/gtest.h>

using namespace qor;
using test::TProbe;

namespace {

// A subclass that hides the inherited "rot" and registers its own under the same name, and a
// hidden attribute of its own; only the most derived constructor makes setters.
class TSubProbe : public TProbe {
public:
    // Passing true as asBasePart keeps the TProbe constructor from making setters. They are made
    // once at the end of this constructor, when "rot" and "geheim" are already hidden; made
    // earlier, "rot" would have got one.
    TSubProbe(std::string_view name, bool asBasePart, TObjekt* owner) : TProbe(name, true, owner) {
        // Gives 3 * 5 = 15, a whole multiple of TProbe's id, so by the class id rule this object
        // still counts as a TProbe.
        SetClassId(TProbe::kClassId * 5);
        Rot->Hidden = true;
        OwnRot = &RegisterAttribute("ROT", ValueKind::Real);
        Secret = &RegisterAttribute("geheim", ValueKind::Integer);
        Secret->Hidden = true;
        MakeSetters(asBasePart);
    }
    TAttribut* OwnRot;
    TAttribut* Secret;
};

// Keeps the order of the table, so the comparisons below check the order of registration as well
// as the names.
std::vector<std::string> Names(const std::vector<std::unique_ptr<TMethode>>& methods) {
    std::vector<std::string> names;
    for (const auto& m : methods)
        names.push_back(m->Name);
    return names;
}

} // namespace

TEST(Objekt, LookupFoldsOnlyAToZ) {
    TProbe probe("p", false, nullptr);
    EXPECT_EQ(probe.FindAttribute("ROT"), probe.Rot);
    EXPECT_EQ(probe.FindAttribute("rOt"), probe.Rot);
    EXPECT_EQ(probe.FindAttribute("höhe"_cp), probe.Hoehe);
    EXPECT_EQ(probe.FindAttribute("HÖHE"_cp), nullptr);
    EXPECT_EQ(probe.FindAttribute("HöHE"_cp), probe.Hoehe);
    EXPECT_EQ(probe.FindAttribute("rot "), nullptr);
    EXPECT_EQ(probe.FindMethod("ADDIERE"), probe.Methods()[0].get());
    EXPECT_EQ(probe.FindMethod("höheSETZEN"_cp), probe.Methods()[2].get());
    EXPECT_EQ(probe.FindMethod("fehlt"), nullptr);
}

TEST(Objekt, HiddenEntriesAreNotFoundAndGetNoSetter) {
    TSubProbe sub("s", false, nullptr);
    // The inherited "rot" comes first in registration and folds to the same name, but it is
    // hidden, so the search has to go on to "ROT".
    EXPECT_EQ(sub.FindAttribute("rot"), sub.OwnRot);
    EXPECT_EQ(sub.FindAttribute("geheim"), nullptr);
    // Neither hidden attribute contributes a setter, and the visible one keeps its own spelling:
    // "ROT" gives "ROTSetzen".
    EXPECT_EQ(Names(sub.Methods()), (std::vector<std::string>{"addiere", Cp<"höheSetzen">(), "ROTSetzen"}));
    // Hidden is honoured at the time of the lookup, so setting it after construction is enough.
    sub.Methods()[0]->Hidden = true;
    EXPECT_EQ(sub.FindMethod("addiere"), nullptr);
}

TEST(Objekt, SettersFollowTheAttributesAndCarryTheirType) {
    TProbe probe("p", false, nullptr);
    ASSERT_EQ(Names(probe.Methods()), (std::vector<std::string>{"addiere", "rotSetzen", Cp<"höheSetzen">()}));
    const TMethode& setter = *probe.Methods()[1];
    EXPECT_EQ(setter.Category, TMethodCategory::Setter);
    EXPECT_EQ(setter.Attribute, probe.Rot);
    ASSERT_EQ(setter.Parameters.size(), 1u);
    EXPECT_EQ(setter.Parameters[0].Name, "rot");
    EXPECT_EQ(setter.Parameters[0].Kind, ValueKind::Integer);
    EXPECT_FALSE(setter.Result);

    // An attribute that comes after MakeSetters gets none.
    probe.RegisterAttribute("spaet", ValueKind::Integer);
    EXPECT_EQ(probe.FindMethod("spaetSetzen"), nullptr);

    TProbe basePart("b", true, nullptr);
    EXPECT_EQ(Names(basePart.Methods()), (std::vector<std::string>{"addiere"}));
}

TEST(Objekt, SetterWritesAndNotifiesTheOwner) {
    TProbe probe("p", false, nullptr);
    TStack stack;
    stack.PushInteger(42);
    // The setter takes the new value off the stack, which is why the stack is empty afterwards.
    probe.FindMethod("rotSetzen")->CallSetter(stack);
    EXPECT_EQ(probe.Rot->Value.AsInteger(), 42);
    EXPECT_EQ(stack.Top(), 0);
    ASSERT_EQ(probe.Changes.size(), 1u);
    EXPECT_EQ(probe.Changes[0], probe.Rot);
}

TEST(Objekt, AnObjectValueIsWrittenByAssignIntoTheHeldObject) {
    TProbe owner("p", false, nullptr);
    TAttribut& part =
        owner.RegisterObjectAttribute("teil", TProbe::kClassId, std::make_unique<TProbe>("", false, &owner));
    // Remembers the address of the held object, so that writing through it can be told apart from
    // replacing it.
    auto* held = static_cast<TProbe*>(part.Object());
    TProbe source("q", false, nullptr);
    source.Rot->Value.SetInteger(9);

    TStack stack;
    TVariant sourceValue;
    sourceValue.SetObject(&source);
    stack.PushCopy(sourceValue);
    // The source's 9 is copied into the held object by one Assign call. Pointer, owner and
    // attribute stay the same, and source remains a separate object.
    StoreFromStack(part.Value, stack);
    EXPECT_EQ(part.Object(), held);
    EXPECT_EQ(held->Rot->Value.AsInteger(), 9);
    EXPECT_EQ(held->AssignCount, 1);
    EXPECT_EQ(held->Owner(), &owner);
}

TEST(Objekt, StoreFromStackUsesTheTargetsKind) {
    TStack stack;
    TVariant real;
    real.SetKind(ValueKind::Real);
    stack.PushInteger(3);
    // The target's kind decides the conversion: the Integer 3 is stored as 3.0 and the target
    // stays a Real.
    StoreFromStack(real, stack);
    EXPECT_EQ(real.Kind(), ValueKind::Real);
    EXPECT_EQ(real.AsReal(), 3.0);

    TVariant text;
    text.SetKind(ValueKind::String);
    stack.PushString("neu");
    StoreFromStack(text, stack);
    EXPECT_EQ(text.AsString(), "neu");
    EXPECT_EQ(stack.Top(), 0);
}

TEST(Objekt, NewAttributeReadsTheZeroOfItsKind) {
    TProbe owner("p", false, nullptr);
    const TAttribut attribute("x", 0, ValueKind::String, &owner);
    EXPECT_EQ(attribute.Value.Kind(), ValueKind::String);
    EXPECT_EQ(attribute.Value.AsString(), "");
    EXPECT_TRUE(attribute.Value.Changed);
    EXPECT_EQ(attribute.Value.Attribut, &attribute);
    EXPECT_FALSE(attribute.Hidden);
}

TEST(Objekt, MethodConstructors) {
    auto none = TMethode::CreateClassMethod("m", 0, ValueKind::NoValue, 4, nullptr);
    EXPECT_FALSE(none->Result);
    EXPECT_EQ(none->Category, TMethodCategory::ClassMethod);
    EXPECT_EQ(none->Number, 4);

    auto boolean = TMethode::CreateClassMethod("b", 0, ValueKind::Boolean, 5, nullptr);
    ASSERT_TRUE(boolean->Result);
    // Boolean has the number 0, so a missing result must be told by the empty Result and not by a
    // kind of zero.
    EXPECT_EQ(static_cast<int>(boolean->Result->Kind), 0);

    auto user = TMethode::CreateUserMethod(17);
    EXPECT_EQ(user->Category, TMethodCategory::UserMethod);
    EXPECT_EQ(user->BodyPosition, 17);
    EXPECT_FALSE(user->Result);
    // Parameter names are compared exactly, unlike attribute and method names: "Wert" and "wert"
    // are two parameters, and "WERT" finds neither.
    user->AddParameter("Wert", ValueKind::Integer, true, 0).AddParameter("wert", ValueKind::Real, 0);
    EXPECT_TRUE(user->FindParameter("Wert")->ByReference);
    EXPECT_EQ(user->FindParameter("wert")->Kind, ValueKind::Real);
    EXPECT_EQ(user->FindParameter("WERT"), nullptr);
}

TEST(Objekt, CallMethodTakesTheLastParameterFirst) {
    TProbe probe("p", false, nullptr);
    TStack stack;
    stack.PushInteger(10);
    stack.PushInteger(-3);
    // The last pushed value is popped first, so b = -3 and a = 10, and the sum 7 replaces both.
    probe.CallMethod(TProbe::kAdd, stack);
    EXPECT_EQ(stack.PopInteger(), 7);
    // An unknown method number returns without touching the stack.
    probe.CallMethod(99, stack);
    EXPECT_EQ(stack.Top(), 0);
}

TEST(Objekt, DestroyingAnObjectDestroysItsPartsOnce) {
    TProbe::Destroyed = 0;
    TProbe outside("o", false, nullptr);
    auto owner = std::make_unique<TProbe>("p", false, nullptr);
    TAttribut& a = owner->RegisterObjectAttribute("a", TProbe::kClassId,
                                                  std::make_unique<TProbe>("", false, owner.get()));
    auto* part = static_cast<TProbe*>(a.Object());
    part->RegisterObjectAttribute("b", TProbe::kClassId, std::make_unique<TProbe>("", false, part));
    // A reference the object does not own survives it.
    owner->RegisterAttribute("fremd", ValueKind::Objekt, TProbe::kClassId).Value.SetObject(&outside);
    owner.reset();
    // Counts owner, its part "a" and that part's own part "b". outside is still alive here and is
    // not counted.
    EXPECT_EQ(TProbe::Destroyed, 3);
    EXPECT_EQ(outside.Rot->Value.AsInteger(), 0);
}

TEST(Objekt, ClassIdRuleIsWholeMultiples) {
    struct Row {
        std::int32_t actual, expected;
        bool accepted;
    };
    // The actual id must be divisible by the expected one: 32 / 16 leaves no remainder, 52 / 44
    // does. The rule has a direction, so 2 is not accepted where 4 is expected, and an expected id
    // of 0 is refused.
    const Row rows[] = {{32, 16, true},  {32, 4, true},  {32, 2, true},  {32, 44, false}, {364, 52, true},
                        {52, 44, false}, {67, 67, true}, {41, 2, false}, {2, 4, false},   {16, 0, false}};
    for (const auto& r : rows)
        EXPECT_EQ(ClassIdAccepted(r.actual, r.expected), r.accepted) << r.actual << "/" << r.expected;
    TProbe probe("p", false, nullptr);
    EXPECT_TRUE(probe.IsKindOf(3));
    EXPECT_FALSE(probe.IsKindOf(6));
}
