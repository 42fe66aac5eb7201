/*
 * Checks the colour object, which holds red, green and blue as integer attributes and as one
 * value, red + green * 256 + blue * 65536. Components come in by method call from the stack, by
 * attribute write followed by a notice to the owner, by setter, or directly; the paths from a
 * program clamp them to 0 to 255. The last tests follow a colour into an attribute of another
 * object and look up the colour constants of the variable space.
 */
#include "base/UCp1252.h"
#include "classes/UFarbe.h"
#include "classes/UKlassen.h"

#include <gtest/gtest.h>

using namespace qor;

namespace {

// Lists the names in the order of registration, which the test below compares, not just the set of
// names.
std::vector<std::string> Names(const TObjekt& o, bool methods) {
    std::vector<std::string> names;
    if (methods)
        for (const auto& m : o.Methods())
            names.push_back(m->Name);
    else
        for (const auto& a : o.Attributes())
            names.push_back(a->Name);
    return names;
}

// The attribute must exist: the result of the search is used without a check.
std::int32_t Component(const TObjekt& o, std::string_view name) {
    return o.FindAttribute(name)->Value.AsInteger();
}

} // namespace

TEST(Farbe, RegistersItsMethodAttributesAndSetters) {
    const TFarbe colour("c", false, nullptr);
    EXPECT_EQ(colour.TypeName(), "FARBE");
    EXPECT_EQ(colour.ClassId(), 67);
    EXPECT_FALSE(colour.Drawable());
    EXPECT_EQ(Names(colour, false), (std::vector<std::string>{"rot", Cp<"grün">(), "blau"}));
    // The class's own method comes first, followed by one setter per attribute in attribute order.
    EXPECT_EQ(Names(colour, true),
              (std::vector<std::string>{"setzergb", "rotSetzen", Cp<"grünSetzen">(), "blauSetzen"}));
    const TMethode& setzergb = *colour.Methods()[0];
    EXPECT_EQ(setzergb.Number, 1);
    EXPECT_FALSE(setzergb.Result);
    // Fatal, because the next lines index the three parameters.
    ASSERT_EQ(setzergb.Parameters.size(), 3u);
    EXPECT_EQ(setzergb.Parameters[0].Name, "Rotwert");
    EXPECT_EQ(setzergb.Parameters[1].Name, "Grünwert"_cp);
    EXPECT_EQ(setzergb.Parameters[2].Name, "Blauwert");
    for (const auto& p : setzergb.Parameters)
        EXPECT_EQ(p.Kind, ValueKind::Integer);
    EXPECT_EQ(colour.ColourValue(), 0);
    EXPECT_EQ(Component(colour, "rot"), 0);

    const TFarbe part("", true, nullptr);
    // With true as second argument the colour gets no setters, leaving setzergb alone.
    EXPECT_EQ(part.Methods().size(), 1u);
}

TEST(Farbe, SetzergbClampsEachComponent) {
    TFarbe colour("c", false, nullptr);
    TStack stack;
    // Arguments are pushed from left to right, so blue ends up on top and the method has to take
    // them off in reverse.
    stack.PushInteger(300);
    stack.PushInteger(-5);
    stack.PushInteger(128);
    colour.CallMethod(1, stack);
    // All three arguments must be gone after the call.
    EXPECT_EQ(stack.Top(), 0);
    EXPECT_EQ(Component(colour, "rot"), 255);
    EXPECT_EQ(Component(colour, "grün"_cp), 0);
    EXPECT_EQ(Component(colour, "blau"), 128);
    // 255 + 0 * 256 + 128 * 65536 = 8388863, computed from the clamped components.
    EXPECT_EQ(colour.ColourValue(), 8388863);
}

TEST(Farbe, AWrittenComponentIsClampedWhenTheOwnerIsTold) {
    TFarbe colour("c", false, nullptr);
    TAttribut* rot = colour.FindAttribute("rot");
    rot->Value.SetInteger(256);
    // Writing the value does not involve the colour; this notice makes it clamp 256 to 255 and
    // update its combined value.
    rot->NotifyOwner();
    EXPECT_EQ(rot->Value.AsInteger(), 255);
    EXPECT_EQ(colour.ColourValue(), 255);

    TStack stack;
    stack.PushInteger(-1);
    // The search folds A to Z alone, so Ü does not find ü, while the small s in the next call does
    // find the S of grünSetzen.
    EXPECT_EQ(colour.FindMethod("GRÜNsetzen"_cp), nullptr);
    colour.FindMethod("grünsetzen"_cp)->CallSetter(stack);
    EXPECT_EQ(Component(colour, "grün"_cp), 0);
    stack.PushInteger(2);
    colour.FindMethod("blauSetzen")->CallSetter(stack);
    // Green was clamped from -1 to 0 and red is still 255 from the first write.
    EXPECT_EQ(colour.ColourValue(), 255 + 2 * 65536);
}

TEST(Farbe, SetFromColourValueSplitsTheBytes) {
    TFarbe colour("c", false, nullptr);
    // The low byte is red, so 129 = 0x81 stands last in 0x808081. Red differs from the others to
    // reveal a swapped byte order.
    colour.SetFromColourValue(129 + 128 * 256 + 128 * 65536);
    EXPECT_EQ(Component(colour, "rot"), 129);
    EXPECT_EQ(Component(colour, "grün"_cp), 128);
    EXPECT_EQ(Component(colour, "blau"), 128);
    EXPECT_EQ(colour.ColourValue(), 0x808081);
}

TEST(Farbe, CloneAndAssignCopyTheComponentsIntoSeparateObjects) {
    TFarbe source("quelle", false, nullptr);
    source.SetRgb(10, 20, 30);
    TFarbe owner("o", false, nullptr);
    auto copy = source.Clone("kopie", &owner);
    auto& colour = static_cast<TFarbe&>(*copy);
    EXPECT_EQ(colour.Name(), "kopie");
    EXPECT_EQ(colour.Owner(), &owner);
    EXPECT_EQ(colour.ColourValue(), source.ColourValue());
    // Changes the copy and then looks at the source, which would follow if the two shared their
    // attributes.
    colour.SetRgb(1, 1, 1);
    EXPECT_EQ(source.ColourValue(), 10 + 20 * 256 + 30 * 65536);

    TFarbe target("t", false, nullptr);
    target.Assign(source);
    EXPECT_EQ(target.ColourValue(), source.ColourValue());
}

TEST(Farbe, UnknownMethodNumbersDoNothing) {
    TFarbe colour("c", false, nullptr);
    colour.SetRgb(5, 6, 7);
    TStack stack;
    stack.PushInteger(1);
    colour.CallMethod(2, stack);
    // An unknown number must leave the stack alone as well, so the pushed 1 is still on top.
    EXPECT_EQ(stack.Top(), 1);
    EXPECT_EQ(colour.ColourValue(), 5 + 6 * 256 + 7 * 65536);
}

TEST(Farbe, AColourAttributeIsWrittenIntoItsOwnedColour) {
    TFarbe source("s", false, nullptr);
    source.SetRgb(0, 128, 0);
    // A colour-valued attribute as the figure classes register it.
    auto holder = std::make_unique<TFarbe>("h", false, nullptr);
    TAttribut& attribute = holder->AddAttribute(
        std::make_unique<TAttribut>("randfarbe", kIdFarbe, ValueKind::Objekt, holder.get()));
    // The attribute takes over the new colour, whose owner is the holder.
    attribute.AdoptObject(CreateFarbe("", holder.get(), 0, 0, 0));
    TObjekt* held = attribute.Object();

    TStack stack;
    TVariant value;
    value.SetObject(&source);
    stack.PushCopy(value);
    // Storing copies the components into the colour already held. If the object itself were
    // replaced, the attribute would point to source, which it does not own.
    StoreFromStack(attribute.Value, stack);
    EXPECT_EQ(attribute.Object(), held);
    // Green alone is set, so the value is 128 * 256 = 32768.
    EXPECT_EQ(static_cast<TFarbe*>(held)->ColourValue(), 128 * 256);
    EXPECT_EQ(held->Owner(), holder.get());
}

TEST(StandardVarSpace, ColourConstantsAreColourObjects) {
    const auto space = CreateVarSpace();
    struct Row {
        std::string_view name;
        std::int32_t value;
    };
    const Row rows[] = {{"schwarz", 0},
                        {"weiß"_cp, 0xFFFFFF},
                        {"rot", 255},
                        {"grün"_cp, 128 * 256},
                        {"hellblau", 166 + 202 * 256 + 240 * 65536},
                        {"braun", 128 + 128 * 256}};
    for (const auto& row : rows) {
        // The cast gives null if the variable holds an object of another class, which the next
        // line reports with the name.
        auto* colour = dynamic_cast<TFarbe*>(space->Lookup(row.name)->AsObject());
        ASSERT_NE(colour, nullptr) << row.name;
        EXPECT_EQ(colour->Name(), row.name);
        EXPECT_EQ(colour->Owner(), nullptr);
        EXPECT_EQ(colour->ColourValue(), row.value) << row.name;
        // The constants are full colours with setters, unlike a colour built as a part.
        EXPECT_NE(colour->FindMethod("rotSetzen"), nullptr);
    }
    // As with methods, an umlaut has to match in case.
    EXPECT_EQ(space->Lookup("GRÜN"_cp), nullptr);
}
