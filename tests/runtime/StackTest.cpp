/*
 * Exercises the value stack: typed pushes and pops, growth, reuse of slots, handing a slot's value
 * object to the caller, and control records. Each pop removes the top entry even when its kind
 * does not fit, and then returns the default of the requested type; on an empty stack it returns
 * that default and Top stays 0. Several tests compare the addresses from Peek to see whether a
 * value object was kept, reused or given away.
 */
#include "TestObjects.h"
#include "runtime/UStack.h"

#include <gtest/gtest.h>
#include <limits>

using namespace qor;

TEST(Stack, EmptyPopsGiveDefaultsAndLeaveTheStackEmpty) {
    TStack stack;
    EXPECT_EQ(stack.Capacity(), 1000);
    EXPECT_EQ(stack.PopInteger(), 0);
    EXPECT_EQ(stack.TopKind(), ValueKind::NoValue);
    EXPECT_FALSE(stack.PopBoolean());
    EXPECT_EQ(stack.PopChar(), '\0');
    EXPECT_EQ(stack.PopReal(), 0.0);
    EXPECT_EQ(stack.PopString(), "");
    EXPECT_EQ(stack.PopObject(), nullptr);
    EXPECT_EQ(stack.PopControl(), TAblaufsteuerung::NoControl);
    EXPECT_EQ(stack.PopVariant(), nullptr);
    EXPECT_EQ(stack.Peek(), nullptr);
    EXPECT_EQ(stack.Top(), 0);
}

TEST(Stack, GrowsInBlocksOfAThousandAndPopsInReverseOrder) {
    TStack stack;
    stack.PushInteger(0);
    TVariant* bottom = stack.Peek();
    // Together with the 0 pushed above, this fills all 1000 slots. The next push is value number
    // 1001 and makes the stack grow to 2000.
    for (int i = 1; i < 1000; ++i)
        stack.PushInteger(i);
    EXPECT_EQ(stack.Capacity(), 1000);
    stack.PushInteger(1000);
    EXPECT_EQ(stack.Capacity(), 2000);
    EXPECT_EQ(stack.Top(), 1001);
    for (int i = 1000; i >= 1; --i)
        ASSERT_EQ(stack.PopInteger(), i);
    // Growth moved the slot array, not the value objects.
    EXPECT_EQ(stack.Peek(), bottom);
    EXPECT_EQ(stack.PopInteger(), 0);
}

TEST(Stack, SlotsAreReusedAfterAPop) {
    TStack stack;
    stack.PushString("abc");
    TVariant* slot = stack.Peek();
    EXPECT_EQ(stack.PopString(), "abc");
    stack.PushReal(2.5);
    EXPECT_EQ(stack.Peek(), slot);
    EXPECT_EQ(stack.TopKind(), ValueKind::Real);
    // The slot object is used again for the Real, so the old text must not linger in it.
    EXPECT_EQ(slot->Data().Text, "");
}

TEST(Stack, EveryPopRemovesTheTopWhateverItsKind) {
    TStack stack;
    stack.PushString("a");
    EXPECT_EQ(stack.PopInteger(), 0);
    EXPECT_EQ(stack.Top(), 0);

    stack.PushInteger(42);
    EXPECT_EQ(stack.PopControl(), TAblaufsteuerung::NoControl);
    EXPECT_EQ(stack.Top(), 0);

    stack.PushInteger(7);
    EXPECT_EQ(stack.PopString(), "");
    EXPECT_EQ(stack.Top(), 0);
}

TEST(Stack, TypedPushesAndPops) {
    TStack stack;
    stack.PushBoolean(true);
    stack.PushInteger(-3);
    stack.PushReal(0.25);
    stack.PushString(std::string("text"));
    stack.PushControl(TAblaufsteuerung::WhileLoop);
    EXPECT_EQ(stack.TopKind(), ValueKind::Ablaufsteuerung);
    EXPECT_EQ(stack.PopControl(), TAblaufsteuerung::WhileLoop);
    EXPECT_EQ(stack.PopString(), "text");
    EXPECT_EQ(stack.PopReal(), 0.25);
    // An Integer reads as Real and as Char where the conversions allow it.
    EXPECT_EQ(stack.PopReal(), -3.0);
    EXPECT_TRUE(stack.PopBoolean());
}

TEST(Stack, PushCopyOfAnObjectLeavesOwnershipWithTheCaller) {
    // The counter is static and shared by all probes, so it has to start from zero here.
    test::TProbe::Destroyed = 0;
    auto object = std::make_unique<test::TProbe>("o", false, nullptr);
    {
        TStack stack;
        TVariant value;
        value.SetObject(object.get());
        stack.PushCopy(value);
        stack.PushCopy(value);
        // One copy is popped and the other is still on the stack when it is destroyed. Neither may
        // delete the object.
        EXPECT_EQ(stack.PopObject(), object.get());
        EXPECT_EQ(value.AsObject(), object.get());
    }
    EXPECT_EQ(test::TProbe::Destroyed, 0);
    object.reset();
    EXPECT_EQ(test::TProbe::Destroyed, 1);
}

TEST(Stack, PopVariantHandsOverTheSlotsValue) {
    TStack stack;
    stack.PushInteger(5);
    TVariant* slot = stack.Peek();
    auto taken = stack.PopVariant();
    EXPECT_EQ(taken.get(), slot);
    EXPECT_EQ(taken->AsInteger(), 5);

    taken->Changed = false;
    stack.PushInteger(6);
    // taken keeps the old value object alive, so its address cannot be reused and a different
    // address proves that the slot got a new one.
    EXPECT_NE(stack.Peek(), slot);
    // The new value starts with Changed set, although the flag was cleared on the object handed
    // out.
    EXPECT_TRUE(stack.Peek()->Changed);
    EXPECT_EQ(stack.Peek()->Attribut, nullptr);
}

TEST(Stack, PopVariantWithAReplacementLeavesItInTheSlot) {
    TStack stack;
    stack.PushString("wert");
    TVariant* slot = stack.Peek();
    auto replacement = TVariant::CreateEmpty();
    TVariant* spare = replacement.get();
    auto taken = stack.PopVariant(std::move(replacement));
    EXPECT_EQ(taken.get(), slot);
    EXPECT_EQ(taken->AsString(), "wert");
    EXPECT_EQ(stack.Top(), 0);
    stack.PushInteger(6);
    EXPECT_EQ(stack.Peek(), spare);
    EXPECT_EQ(stack.PopVariant(TVariant::CreateEmpty())->AsInteger(), 6);
    // On an empty stack the result is null even though a replacement is supplied.
    EXPECT_EQ(stack.PopVariant(TVariant::CreateEmpty()), nullptr);
}

TEST(Stack, ControlRecordsLieOnTheirIntegers) {
    TStack stack;
    // Pushes 120, then 3, then the control word on top. The reader therefore pops the control word
    // first, learns from it which integers lie below, and takes them in reverse order: 3, then
    // 120.
    stack.PushCountedLoop(120, 3);
    stack.PushRecord(TAblaufsteuerung::MethodReturn, 77);
    EXPECT_EQ(stack.PopControl(), TAblaufsteuerung::MethodReturn);
    EXPECT_EQ(stack.PopInteger(), 77);
    EXPECT_EQ(stack.PopControl(), TAblaufsteuerung::LoopCounted);
    EXPECT_EQ(stack.PopInteger(), 3);
    EXPECT_EQ(stack.PopInteger(), 120);
    EXPECT_EQ(stack.Top(), 0);
}

TEST(Stack, ANonFiniteRealIsRefusedBeforeItIsPushed) {
    TStack stack;
    stack.PushInteger(1);
    EXPECT_THROW(stack.PushReal(std::numeric_limits<double>::infinity()), TNumericFault);
    // The fault comes before the stack is changed, so the earlier entry is still on top and no
    // half-made one is left.
    EXPECT_EQ(stack.Top(), 1);
    EXPECT_EQ(stack.PopInteger(), 1);
}
