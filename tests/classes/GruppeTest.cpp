// Groups: members copied or swallowed, the box around them, operations and settings handed on,
// copies of groups, members that end before the group, and call sequences that would make a group
// its own member or nest groups without end.
#include "../support/FaultOf.h"
#include "ClassTestSupport.h"
#include "base/UCp1252.h"
#include "classes/UEllipse.h"
#include "classes/UGruppe.h"
#include "classes/UKlassen.h"
#include "classes/ULinie.h"
#include "classes/URechteck.h"
#include "classes/UTextfeld.h"
#include "classes/UTurtle.h"

#include <algorithm>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>

using namespace qor;
using namespace qor::test;
using namespace qor::testing;

namespace {

// Records the attributes it is told about, so that a test sees what the group handed on.
class TWatchedRechteck : public TRechteck {
public:
    // Passes true up to the base and calls MakeSetters itself once construction has come this far;
    // the classes below that add attributes rely on the same order to get one setter for each.
    explicit TWatchedRechteck(std::string_view name = "r", TObjekt* owner = nullptr)
        : TRechteck(name, true, owner) {
        MakeSetters(false);
    }
    // The name is noted before the base acts, so Told keeps the order in which the notices arrive.
    // The call to the base has to stay, or the figure would no longer react to the change. A
    // notice without an attribute is noted as "-".
    void AttributeChanged(TAttribut* attribute) override {
        Told.push_back(attribute ? attribute->Name : "-");
        TRechteck::AttributeChanged(attribute);
    }
    std::vector<std::string> Told;
};

// Stand-ins for the line and the turtle with just what a group relies on: the line's outline style
// renamed "linienart" and its colour "farbe"; the turtle's arrow head switch "turtleSichtbar".
class TStandInLine : public TFigur {
public:
    explicit TStandInLine(std::string_view name = "l", TObjekt* owner = nullptr) : TFigur(name, true, owner) {
        SetClassId(kIdLinie);
        SetDrawable(true);
        // Renamed before MakeSetters runs, because a setter's name is built from the name of its
        // attribute.
        randart_->Name = "linienart";
        auto colour = CreateFarbe("farbe", this, 0, 0, 0);
        // The plain pointer is taken before the colour is moved into the attribute, which owns it
        // from then on. Farbe stays valid as long as this object does and must not be deleted
        // through it.
        Farbe = colour.get();
        RegisterObjectAttribute("farbe", kIdFarbe, std::move(colour));
        MakeSetters(false);
    }
    void AttributeChanged(TAttribut* attribute) override {
        Told.push_back(attribute ? attribute->Name : "-");
        TFigur::AttributeChanged(attribute);
    }
    std::unique_ptr<TObjekt> Clone(std::string_view name, TObjekt* owner) const override {
        auto copy = std::make_unique<TStandInLine>(name, owner);
        copy->Assign(*this);
        return copy;
    }
    std::int32_t Linienart() const { return randart_->Value.AsInteger(); }
    TFarbe* Farbe;
    std::vector<std::string> Told;
};

class TStandInTurtle : public TFigur {
public:
    explicit TStandInTurtle(std::string_view name = "t", TObjekt* owner = nullptr)
        : TFigur(name, true, owner) {
        SetClassId(kIdTurtle);
        SetDrawable(true);
        // Keeps the address of the registered attribute, so the switch can be read directly
        // without a search by name.
        head_ = &RegisterAttribute("turtleSichtbar", ValueKind::Boolean);
        head_->Value.SetBoolean(true);
        MakeSetters(false);
    }
    // A group copies its members through Clone, so the override is what makes the copy a turtle
    // again. Assign brings over the figure part; the head switch is added here by hand, since the
    // copy would otherwise start with its head shown whatever the source had.
    std::unique_ptr<TObjekt> Clone(std::string_view name, TObjekt* owner) const override {
        auto copy = std::make_unique<TStandInTurtle>(name, owner);
        copy->Assign(*this);
        copy->head_->Value.CopyFrom(head_->Value);
        return copy;
    }
    bool HeadShown() const { return head_->Value.AsBoolean(); }

private:
    TAttribut* head_;
};

// Counts the live objects of its kind, so that a test sees copies freed.
class TCountedRechteck : public TRechteck {
public:
    // Clone below also builds through this constructor, so copies made by a group are counted like
    // the originals.
    explicit TCountedRechteck(std::string_view name = "c", TObjekt* owner = nullptr)
        : TRechteck(name, true, owner) {
        MakeSetters(false);
        ++Alive;
    }
    ~TCountedRechteck() override { --Alive; }
    std::unique_ptr<TObjekt> Clone(std::string_view name, TObjekt* owner) const override {
        auto copy = std::make_unique<TCountedRechteck>(name, owner);
        copy->Assign(*this);
        return copy;
    }
    // Shared by the whole test program, so a test that compares totals first sets it to 0.
    static inline int Alive = 0;
};

// Uses the registered method, as a program would. A refused figure goes unnoticed here; a test
// that needs the answer calls AddMember, which returns it.
void Kopiere(TGruppe& group, TFigur& figure) {
    Call(group, "kopiere", {&figure});
}
void Schlucke(TGruppe& group, TFigur& figure) {
    Call(group, "schlucke", {&figure});
}

// Takes the edges as left, right, top, bottom. A box lists left, top, right, bottom, so numbers
// cannot be copied from one to the other unchanged.
TEdges EdgesOf(double left, double right, double top, double bottom) {
    return {left, right, top, bottom};
}

// A rectangle from (-10, 10) to (10, -10) and one from (25, 5) to (35, -5): box -10 .. 35, 10 .. -10.
struct TwoRectangles {
    // The second rectangle is moved before it is copied, because the group keeps copies: moving
    // right afterwards would change nothing in the group. The members declared below are already
    // built when this body runs.
    TwoRectangles() {
        Call(right, "eckenSetzen", {25, 5, 35, -5});
        Kopiere(group, left);
        Kopiere(group, right);
    }
    TRechteck left{"a", false, nullptr};
    TRechteck right{"b", false, nullptr};
    TGruppe group{"g", false, nullptr};
    const TFigur& Member(std::size_t i) const { return *group.Members()[i]; }
};

// What is done to the group of two rectangles, and the state expected afterwards: the group's box
// in integers and the members' edges with their fractions.
struct GruppeCase {
    const char* what;
    std::function<void(TGruppe&)> act;
    TBox box;
    TEdges first, second; // the members' edges afterwards
};

class GruppeGeometry : public ::testing::TestWithParam<GruppeCase> {};

TEST_P(GruppeGeometry, BoxAndMembers) {
    TwoRectangles f;
    GetParam().act(f.group);
    EXPECT_EQ(BoxOf(f.group), GetParam().box);
    EXPECT_EQ(f.Member(0).Edges(), GetParam().first);
    EXPECT_EQ(f.Member(1).Edges(), GetParam().second);
    // After an operation the remembered box must have caught up with the current edges; the next
    // change would otherwise start from an outdated position.
    EXPECT_EQ(f.group.PreviousBox(), f.group.Edges());
}

// These two are defined ahead of the table because it copies them: objects in one file are
// initialised in the order of their definition.
const TEdges kFirst = EdgesOf(-10, 10, 10, -10);
const TEdges kSecond = EdgesOf(25, 35, 5, -5);

// The start box is -10 to 35 by 10 to -10, centre (12.5, 0). Writing an edge moves the group:
// links 0 shifts everything by 10. Writing a size stretches both directions: breite 90 is 90 / 45
// = 2, so left is 12.5 - 45 = -32.5, which the integer box rounds to -32, and right 57.5 becomes
// 58. Stretching by -1 maps x to 25 - x, so the second rectangle ends up on the left.
const GruppeCase kGeometryCases[] = {
    {"the box around both", [](TGruppe&) {}, {-10, 10, 35, -10, 45, 20}, kFirst, kSecond},
    {"links moves the group there",
     [](TGruppe& g) { Write(g, "links", 0); },
     {0, 10, 45, -10, 45, 20},
     EdgesOf(0, 20, 10, -10),
     EdgesOf(35, 45, 5, -5)},
    {"links beyond rechts too",
     [](TGruppe& g) { Write(g, "links", 100); },
     {100, 10, 145, -10, 45, 20},
     EdgesOf(100, 120, 10, -10),
     EdgesOf(135, 145, 5, -5)},
    {"rechts",
     [](TGruppe& g) { Write(g, "rechts", 55); },
     {10, 10, 55, -10, 45, 20},
     EdgesOf(10, 30, 10, -10),
     EdgesOf(45, 55, 5, -5)},
    {"oben",
     [](TGruppe& g) { Write(g, "oben", 20); },
     {-10, 20, 35, 0, 45, 20},
     EdgesOf(-10, 10, 20, 0),
     EdgesOf(25, 35, 15, 5)},
    {"unten",
     [](TGruppe& g) { Write(g, "unten", -30); },
     {-10, -10, 35, -30, 45, 20},
     EdgesOf(-10, 10, -10, -30),
     EdgesOf(25, 35, -15, -25)},
    {"breite stretches the whole group about its centre",
     [](TGruppe& g) { Write(g, "breite", 90); },
     {-32, 20, 58, -20, 90, 40},
     EdgesOf(-32.5, 7.5, 20, -20),
     EdgesOf(37.5, 57.5, 10, -10)},
    {"höhe likewise",
     [](TGruppe& g) { Write(g, Cp<"höhe">(), 40); },
     {-32, 20, 58, -20, 90, 40},
     EdgesOf(-32.5, 7.5, 20, -20),
     EdgesOf(37.5, 57.5, 10, -10)},
    {"breite 0 is the group's own",
     [](TGruppe& g) { Write(g, "breite", 0); },
     {-10, 10, 35, -10, 45, 20},
     kFirst,
     kSecond},
    {"negative höhe too",
     [](TGruppe& g) { Write(g, Cp<"höhe">(), -3); },
     {-10, 10, 35, -10, 45, 20},
     kFirst,
     kSecond},
    {"randstärke is not handed on",
     [](TGruppe& g) { Write(g, Cp<"randstärke">(), 7); },
     {-10, 10, 35, -10, 45, 20},
     kFirst,
     kSecond},
    {"verschieben",
     [](TGruppe& g) {
         Call(g, "verschieben", {5, -5});
     },
     {-5, 5, 40, -15, 45, 20},
     EdgesOf(-5, 15, 5, -15),
     EdgesOf(30, 40, 0, -10)},
    {"verschiebenNach puts the top-left corner there",
     [](TGruppe& g) {
         // The top-left corner goes from (-10, 10) to (0, 0), so each member moves by 10 to the
         // right and 10 down and keeps its place within the group.
         Call(g, "verschiebenNach", {0, 0});
     },
     {0, 0, 45, -20, 45, 20},
     EdgesOf(0, 20, 0, -20),
     EdgesOf(35, 45, -5, -15)},
    {"streckenAn",
     [](TGruppe& g) {
         // Coordinates are doubled about (0, 0), not about the group's centre: 35 becomes 70 and
         // -10 becomes -20.
         Call(g, "streckenAn", {0, 0, 2.0});
     },
     {-20, 20, 70, -20, 90, 40},
     EdgesOf(-20, 20, 20, -20),
     EdgesOf(50, 70, 10, -10)},
    {"strecken -1 turns it over in place",
     [](TGruppe& g) { Call(g, "strecken", {-1.0}); },
     {-10, 10, 35, -10, 45, 20},
     EdgesOf(15, 35, 10, -10),
     EdgesOf(-10, 0, 5, -5)},
    {"eckenSetzen sets the group's box alone",
     [](TGruppe& g) {
         // This call is not handed on, so for the moment the box no longer encloses the members.
         Call(g, "eckenSetzen", {0, 0, 5, -5});
     },
     {0, 0, 5, -5, 5, 5},
     kFirst,
     kSecond},
    {"the next move takes the box from the members again",
     [](TGruppe& g) {
         // The box 0, 0, 5, -5 is gone after the move: the group measures its members first, -10
         // to 35, and then shifts by 1 to -9 to 36.
         Call(g, "eckenSetzen", {0, 0, 5, -5});
         Call(g, "verschieben", {1, 0});
     },
     {-9, 10, 36, -10, 45, 20},
     EdgesOf(-9, 11, 10, -10),
     EdgesOf(26, 36, 5, -5)},
    {"spiegleX about the middle of the box, 12.5 rounded to 12",
     [](TGruppe& g) { Call(g, "spiegleX"); },
     {-11, 10, 34, -10, 45, 20},
     EdgesOf(14, 34, 10, -10),
     EdgesOf(-11, -1, 5, -5)},
    {"spiegleY", [](TGruppe& g) { Call(g, "spiegleY"); }, {-10, 10, 35, -10, 45, 20}, kFirst, kSecond},
};

INSTANTIATE_TEST_SUITE_P(Cases, GruppeGeometry, ::testing::ValuesIn(kGeometryCases));

} // namespace

TEST(Gruppe, RegistersItsMethodsAfterTheFilledFigures) {
    TGruppe g("g", false, nullptr);
    EXPECT_EQ(g.ClassId(), kIdGruppe);
    EXPECT_EQ(g.TypeName(), "GRUPPE");
    EXPECT_TRUE(g.Drawable());
    const TGefuellteFigur filled("f", false, nullptr);
    EXPECT_EQ(Names(g.Attributes(), true), Names(filled.Attributes(), true));
    std::vector<std::string> methods = Names(filled.Methods(), true);
    // The group's own methods are registered before the setters are made, so the four names belong
    // right in front of the first setter of the filled figure's list.
    const auto firstSetter = std::ranges::find(methods, "sichtbarSetzen");
    methods.insert(firstSetter, {"kopiere", "schlucke", "spiegleX", "spiegleY"});
    EXPECT_EQ(Names(g.Methods(), true), methods);
    for (const auto& [name, number] : {std::pair{"kopiere", 2}, {"schlucke", 22}}) {
        const TMethode* m = g.FindMethod(name);
        // The number is what CallMethod selects by, so it is pinned along with the name.
        EXPECT_EQ(m->Number, number);
        ASSERT_EQ(m->Parameters.size(), 1u);
        EXPECT_EQ(m->Parameters[0].Name, "figur");
        EXPECT_EQ(m->Parameters[0].Kind, ValueKind::Objekt);
        EXPECT_EQ(m->Parameters[0].ClassId, kIdFigur);
    }
    EXPECT_EQ(g.FindMethod("spiegleX")->Number, 20);
    EXPECT_EQ(g.FindMethod("spiegleY")->Number, 21);
    EXPECT_TRUE(g.Members().empty());
    EXPECT_EQ(BoxOf(g), kDefaultBox);
    // A group counts itself, so an empty one is already 1 deep.
    EXPECT_EQ(g.NestingDepth(), 1);
}

TEST(Gruppe, KopiereKeepsACopyOfItsOwn) {
    TRechteck r("r", false, nullptr);
    TGruppe g("g", false, nullptr);
    // Done before copying, so that the copy shows it took the figure's current box and not the
    // default one.
    Call(r, "eckenSetzen", {0, 30, 40, 0});
    Kopiere(g, r);
    ASSERT_EQ(g.Members().size(), 1u);
    const TFigur& copy = *g.Members()[0];
    EXPECT_NE(&copy, &r);
    // The copy belongs to the group and has no name, so it cannot be mistaken for the original,
    // whose name stays with it.
    EXPECT_EQ(copy.Owner(), &g);
    EXPECT_EQ(copy.Name(), "");
    EXPECT_EQ(copy.ClassId(), kIdRechteck);
    EXPECT_EQ(BoxOf(g), (TBox{0, 30, 40, 0, 40, 30}));
    // The original goes its own way.
    Call(r, "verschieben", {100, 0});
    EXPECT_EQ(copy.Links(), 0);
}

TEST(Gruppe, SchluckeTakesTheFigureItselfAndMovesItWithTheGroup) {
    TRechteck r("r", false, nullptr);
    TGruppe g("g", false, nullptr);
    Schlucke(g, r);
    ASSERT_EQ(g.Members().size(), 1u);
    EXPECT_EQ(g.Members()[0], &r);
    // Swallowing does not transfer ownership. The caller still owns the rectangle and decides when
    // it ends.
    EXPECT_EQ(r.Owner(), nullptr);
    Call(g, "verschieben", {5, 5});
    EXPECT_EQ(BoxOf(r), (TBox{-5, 15, 15, -5, 20, 20}));
    // A move of its own is seen at the group's next operation.
    Call(r, "verschieben", {100, 0});
    // A move by nothing still makes the group measure its members again. The rectangle's left went
    // from -5 to 95 on its own, and now the group's does too.
    Call(g, "verschieben", {0, 0});
    EXPECT_EQ(BoxOf(g), (TBox{95, 15, 115, -5, 20, 20}));
}

TEST(Gruppe, DrehenTurnsEveryMemberAboutTheGroupsCentre) {
    TRechteck r("r", false, nullptr);
    TGruppe g("g", false, nullptr);
    Call(r, "eckenSetzen", {0, 0, 40, -20});
    Kopiere(g, r);
    Call(g, "drehen", {90.0});
    // Casting to a reference throws if the copy is of another class, so this line also checks that
    // the copy is still a rectangle.
    const auto& turned = dynamic_cast<const TRechteck&>(*g.Members()[0]);
    EXPECT_TRUE(turned.PolygonMode());
    // About (20, -10): the corner (0, 0) goes to (10, -30).
    EXPECT_NEAR(turned.Corners()[0].X, 10, 1e-9);
    EXPECT_NEAR(turned.Corners()[0].Y, -30, 1e-9);
    // The 40 by 20 box has become 20 by 40 about the same centre (20, -10). A turned rectangle
    // keeps corners of its own, and the group's box is taken from them.
    EXPECT_EQ(BoxOf(g), (TBox{10, 10, 30, -30, 20, 40}));
    EXPECT_EQ(BoxOf(g), BoxOf(turned));
}

TEST(Gruppe, SpiegleFlipsAboutTheRoundedMiddle) {
    TRechteck r("r", false, nullptr);
    TGruppe g("g", false, nullptr);
    Call(r, "eckenSetzen", {0, 0, 5, -5});
    Kopiere(g, r);
    // Middle 2.5 rounds to 2: the box lands one to the left.
    Call(g, "spiegleX");
    // Each x becomes 2 * 2 - x, so 0 goes to 4 and 5 goes to -1.
    EXPECT_EQ(BoxOf(g), (TBox{-1, 0, 4, -5, 5, 5}));
    // Middle -2.5 rounds to -2.
    Call(g, "spiegleY");
    // Each y becomes 2 * -2 - y, so -5 goes to 1 and 0 goes to -4.
    EXPECT_EQ(BoxOf(g), (TBox{-1, 1, 4, -4, 5, 5}));
    EXPECT_EQ(BoxOf(*g.Members()[0]), BoxOf(g));
}

TEST(Gruppe, ATurnedMemberMirrorsItsCorners) {
    TRechteck r("r", false, nullptr);
    TGruppe g("g", false, nullptr);
    // Turned about its centre (0, 0), so the box stays symmetric and the mirror line is x = 0: the
    // box comes out unchanged and only the corners tell that something happened.
    Call(r, "drehen", {30.0});
    Kopiere(g, r);
    const auto& member = dynamic_cast<const TRechteck&>(*g.Members()[0]);
    const TRechteck::TCorners before = member.Corners();
    const TBox box = BoxOf(g);
    Call(g, "spiegleX");
    EXPECT_EQ(BoxOf(g), box);
    for (std::size_t i = 0; i < before.size(); ++i) {
        // Each corner keeps its index and has just its x negated; the corners are not put back
        // into another order.
        EXPECT_DOUBLE_EQ(member.Corners()[i].X, -before[i].X);
        EXPECT_DOUBLE_EQ(member.Corners()[i].Y, before[i].Y);
    }
}

TEST(Gruppe, AWidthOnAGroupWithoutWidthIsADivisionByZero) {
    TFigur upright("f", false, nullptr);
    // Left and right are both 0, so the group around this figure is 0 wide.
    Call(upright, "eckenSetzen", {0, 10, 0, -10});
    TGruppe g("g", false, nullptr);
    Kopiere(g, upright);
    // The stretch factor would be 50 / 0. The write ends in a fault instead of leaving the group
    // with meaningless edges.
    EXPECT_EQ(FaultOf([&] { Write(g, "breite", 50); }), TFaultKind::DivisionByZero);
}

TEST(Gruppe, OnlyFiguresBecomeMembers) {
    TGruppe g("g", false, nullptr);
    auto colour = CreateFarbe("c", nullptr, 1, 2, 3);
    TStack stack;
    TVariant value;
    value.SetObject(colour.get());
    stack.PushCopy(value);
    // Calls by number with a colour where a figure is expected. The value is taken off the stack
    // and refused, which leaves the next call with nothing to take.
    g.CallMethod(TGruppe::kSchlucke, stack);
    g.CallMethod(TGruppe::kKopiere, stack); // nothing on the stack any more
    EXPECT_TRUE(g.Members().empty());
    EXPECT_EQ(BoxOf(g), kDefaultBox);
}

namespace {

// A group swallowing a rectangle, a line and a plain figure, each watching what it is told.
struct Settings : ::testing::Test {
    // The lists are cleared after swallowing, so a test sees only the notices its own write
    // causes.
    Settings() {
        for (TFigur* figure : std::initializer_list<TFigur*>{&rectangle, &line, &plain})
            Schlucke(group, *figure);
        rectangle.Told.clear();
        line.Told.clear();
    }
    // The group is declared last and so ends first, while the figures it swallowed still exist.
    TWatchedRechteck rectangle;
    TStandInLine line;
    TFigur plain{"f", false, nullptr};
    TGruppe group{"g", false, nullptr};
};

} // namespace

TEST_F(Settings, FuellfarbeGoesToFilledMembersOnly) {
    WriteColour(group, Cp<"füllfarbe">(), 10, 20, 30);
    EXPECT_EQ(ColourOf(rectangle.Fuellfarbe()), Rgb(10, 20, 30));
    // Exactly one entry: the member is told once, about this attribute and no other. The line has
    // no fill and hears nothing.
    EXPECT_EQ(rectangle.Told, std::vector<std::string>{Cp<"füllfarbe">()});
    EXPECT_TRUE(line.Told.empty());
}

TEST_F(Settings, FuellartGoesToFilledMembersOnly) {
    Write(group, Cp<"füllart">(), 5);
    EXPECT_EQ(rectangle.Fuellart(), 5);
    EXPECT_EQ(rectangle.Told, std::vector<std::string>{Cp<"füllart">()});
    EXPECT_TRUE(line.Told.empty());
}

TEST_F(Settings, RandartIsTheLinesLinienart) {
    Write(group, "randart", 2);
    EXPECT_EQ(Read(rectangle, "randart"), 2);
    EXPECT_EQ(line.Linienart(), 2);
    EXPECT_EQ(Read(line, "linienart"), 2);
    // Index 6 is randart, the seventh attribute a figure registers. The plain figure takes the
    // style too, although it has no list to show a notice.
    EXPECT_EQ(plain.Attributes()[6]->Value.AsInteger(), 2);
    EXPECT_EQ(rectangle.Told, std::vector<std::string>{"randart"});
    // The line is told about the same attribute under its own name for it.
    EXPECT_EQ(line.Told, std::vector<std::string>{"linienart"});
}

TEST_F(Settings, RandfarbeIsAlsoTheLinesColour) {
    WriteColour(group, "randfarbe", 200, 100, 0);
    EXPECT_EQ(ColourOf(rectangle.Randfarbe()), Rgb(200, 100, 0));
    EXPECT_EQ(ColourOf(line.Randfarbe()), Rgb(200, 100, 0));
    EXPECT_EQ(ColourOf(*line.Farbe), Rgb(200, 100, 0));
    EXPECT_EQ(ColourOf(plain.Randfarbe()), Rgb(200, 100, 0));
    // The line has two colours to set, the figure's outline and its own, and gets a notice for
    // each in this order.
    EXPECT_EQ(line.Told, (std::vector<std::string>{"randfarbe", "farbe"}));
    // The members keep their own colour objects.
    EXPECT_NE(&rectangle.Randfarbe(), &group.Randfarbe());
}

// Here the switch is set in the members directly and no notice follows. This differs from colours
// and styles, so code reacting to a member's notices will not see it.
TEST_F(Settings, SichtbarWithoutTellingTheMembers) {
    WriteBoolean(group, "sichtbar", false);
    EXPECT_FALSE(rectangle.Sichtbar());
    EXPECT_FALSE(line.Sichtbar());
    EXPECT_FALSE(plain.Sichtbar());
    EXPECT_TRUE(rectangle.Told.empty());
    EXPECT_TRUE(line.Told.empty());
}

TEST_F(Settings, RandstaerkeStaysWithTheGroup) {
    Write(group, Cp<"randstärke">(), 9);
    // The member keeps its start value of 1.
    EXPECT_EQ(Read(rectangle, Cp<"randstärke">()), 1);
    EXPECT_TRUE(rectangle.Told.empty());
}

// A member group takes the setting like any other member and then hands it on itself, which is how
// it gets down to the rectangle and the line.
TEST_F(Settings, ReachMembersOfMemberGroups) {
    TGruppe outer("o", false, nullptr);
    Schlucke(outer, group);
    WriteColour(outer, Cp<"füllfarbe">(), 1, 1, 1);
    Write(outer, "randart", 3);
    EXPECT_EQ(ColourOf(group.Fuellfarbe()), Rgb(1, 1, 1));
    EXPECT_EQ(ColourOf(rectangle.Fuellfarbe()), Rgb(1, 1, 1));
    EXPECT_EQ(line.Linienart(), 3);
}

TEST(Gruppe, CopiesOfTurtlesHideTheirHead) {
    TStandInTurtle turtle;
    TGruppe g("g", false, nullptr);
    Kopiere(g, turtle);
    Schlucke(g, turtle);
    // Member 0 is the copy, which loses its head; member 1 is the turtle itself, which keeps it.
    // Hiding it there would change the caller's own figure.
    EXPECT_FALSE(dynamic_cast<const TStandInTurtle&>(*g.Members()[0]).HeadShown());
    EXPECT_TRUE(dynamic_cast<const TStandInTurtle&>(*g.Members()[1]).HeadShown());
    EXPECT_TRUE(turtle.HeadShown());
}

TEST(Gruppe, MembersOfEveryBuiltClassJoin) {
    TFakePlatformInstalled platform;
    TKlassenFabrik factory;
    TGruppe g("g", false, nullptr);
    std::vector<std::unique_ptr<TObjekt>> figures;
    for (const TClassInfo& info : ClassTable()) {
        // Leaves out entries that cannot be made and those with odd class ids. What remains has to
        // be a figure, since the cast to TFigur& below throws otherwise.
        if (!info.Make || info.ClassId % 2 != 0) continue;
        figures.push_back(factory.CreateObject(info.Name, "x", nullptr));
        Kopiere(g, dynamic_cast<TFigur&>(*figures.back()));
    }
    // Equal counts mean that no figure was refused. It is asserted because the loops below index
    // both lists together.
    ASSERT_EQ(g.Members().size(), figures.size());
    for (std::size_t i = 0; i < figures.size(); ++i)
        EXPECT_EQ(g.Members()[i]->ClassId(), figures[i]->ClassId());
    Call(g, "drehen", {45.0});
    Call(g, "strecken", {2.0});
    Call(g, "spiegleX");
    // Read after turning, stretching and mirroring, so the move is also checked on classes that by
    // then hold turned points of their own.
    std::vector<double> lefts;
    for (const TFigur* member : g.Members())
        lefts.push_back(member->Edges().Left);
    Call(g, "verschieben", {100, 0});
    for (std::size_t i = 0; i < lefts.size(); ++i)
        EXPECT_EQ(g.Members()[i]->Edges().Left, lefts[i] + 100) << g.Members()[i]->TypeName();
}

TEST(Gruppe, ARectangleAndACircle) {
    TRechteck r("r", false, nullptr);
    TKreis k("k", false, nullptr);
    Write(k, "radius", 5);
    // Radius 5 about x 30 gives the circle the box 25 to 35 by 5 to -5, so the group's box is
    // again 45 by 20.
    Write(k, "mittex", 30);
    TGruppe g("g", false, nullptr);
    Kopiere(g, r);
    Kopiere(g, k);
    EXPECT_EQ(BoxOf(g), (TBox{-10, 10, 35, -10, 45, 20}));
    Write(g, "links", 0);
    EXPECT_EQ(BoxOf(g), (TBox{0, 10, 45, -10, 45, 20}));
    const auto& circle = dynamic_cast<const TKreis&>(*g.Members()[1]);
    EXPECT_EQ(Read(circle, "mittex"), 40);
    EXPECT_EQ(BoxOf(*g.Members()[0]), (TBox{0, 10, 20, -10, 20, 20}));
    // Twice as wide about the centre (22.5, 0).
    Write(g, "breite", 90);
    EXPECT_EQ(BoxOf(g), (TBox{-22, 20, 68, -20, 90, 40}));
    // The factor is 90 / 45 = 2. The radius doubles to 10 and the centre moves from 40 to 22.5 +
    // 17.5 * 2 = 57.5, which the attribute rounds to 58.
    EXPECT_EQ(Read(circle, "radius"), 10);
    EXPECT_EQ(Read(circle, "mittex"), 58);
}

TEST(Gruppe, ALineTakesTheOutlineColourButNoFill) {
    TLinie l("l", false, nullptr);
    TRechteck r("r", false, nullptr);
    TGruppe g("g", false, nullptr);
    Schlucke(g, l);
    Schlucke(g, r);
    WriteColour(g, Cp<"füllfarbe">(), 0, 255, 0);
    EXPECT_EQ(ColourOf(r.Fuellfarbe()), Rgb(0, 255, 0));
    // A line has no fill, so the group's fill colour must not end up in its single visible colour.
    EXPECT_EQ(ColourOf(l.Farbe()), kBlack);
    WriteColour(g, "randfarbe", 0, 0, 255);
    EXPECT_EQ(ColourOf(r.Randfarbe()), Rgb(0, 0, 255));
    EXPECT_EQ(ColourOf(l.Farbe()), Rgb(0, 0, 255));
    Write(g, "randart", 1);
    EXPECT_EQ(Read(l, "linienart"), 1);
    EXPECT_EQ(Read(r, "randart"), 1);
}

TEST(Gruppe, SpiegleXFlipsATriangleInItsBox) {
    TDreieck d("d", false, nullptr);
    TGruppe g("g", false, nullptr);
    Kopiere(g, d);
    Call(g, "spiegleX");
    const auto& triangle = dynamic_cast<const TDreieck&>(*g.Members()[0]);
    // The points keep their order and change sign in x, so the first one is now on the right. The
    // box is symmetric about 0 and looks the same as before.
    EXPECT_EQ(triangle.Points(), (TDreieck::TPoints{{{10, 0}, {0, 10}, {-10, 0}}}));
    EXPECT_EQ(BoxOf(g), (TBox{-10, 10, 10, 0, 20, 10}));
}

TEST(Gruppe, CopiedTurtlesHideTheirArrowHead) {
    TTurtle t("t", false, nullptr);
    TGruppe g("g", false, nullptr);
    Kopiere(g, t);
    Schlucke(g, t);
    EXPECT_FALSE(dynamic_cast<const TTurtle&>(*g.Members()[0]).TurtleSichtbar());
    EXPECT_TRUE(t.TurtleSichtbar());
    // The copy keeps its trail, moved with the group.
    Call(t, "vor", {50.0});
    Kopiere(g, t);
    Call(g, "verschieben", {0, 10});
    // Members are the early copy, the turtle itself and then this second copy.
    const auto& copy = dynamic_cast<const TTurtle&>(*g.Members()[2]);
    ASSERT_EQ(copy.Trail().size(), 1u);
    EXPECT_EQ(copy.Trail()[0].StartY, 10);
    EXPECT_EQ(t.Y(), 10); // swallowed, so moved too
}

namespace {
struct GruppeDraw : ::testing::Test, TFakeSurface {};
} // namespace

TEST_F(GruppeDraw, ATurnedEllipseGivesTheGroupItsTurnedBoxOnceDrawn) {
    TEllipse e("e", false, nullptr);
    Write(e, "radiusx", 30);
    TGruppe g("g", false, nullptr);
    Kopiere(g, e);
    Call(g, "drehen", {90.0});
    // The ellipse's turned outline is worked out while drawing, so the group cannot know the new
    // box before this call.
    g.Draw(surface);
    ASSERT_EQ(canvas.Calls.size(), 1u);
    EXPECT_EQ(canvas.Calls[0].Op, "Polygon");
    // 64 points with an x and a y each.
    EXPECT_EQ(canvas.Calls[0].Args.size(), 2u * 64);
    // Moves nothing but makes the group measure the ellipse again: 60 by 20 has become 20 by 60.
    Call(g, "verschieben", {0, 0});
    EXPECT_EQ(BoxOf(g), (TBox{-10, 30, 10, -30, 20, 60}));
}

TEST_F(GruppeDraw, DrawsItsMembersInOrderAndNothingOfItsOwn) {
    TRechteck first("a", false, nullptr), second("b", false, nullptr);
    Call(second, "verschieben", {30, 0});
    WriteColour(second, Cp<"füllfarbe">(), 255, 0, 0);
    TGruppe g("g", false, nullptr);
    Kopiere(g, first);
    Schlucke(g, second);
    // Both members get the blue outline, while the red fill set on the second one beforehand stays
    // as it is.
    WriteColour(g, "randfarbe", 0, 0, 255);
    // The copy is drawn where it was copied, even when the original moves on.
    Call(first, "verschieben", {0, 100});
    g.Draw(surface);
    // Pixels count from the origin (224, 192) with y downwards: left -10 is 214, top 10 is 182,
    // and right and bottom are drawn one further, 234 + 1 and 202 + 1. Blue is the highest byte of
    // a colour, so the pen reads FF0000 for blue and the second brush 0000FF for red.
    EXPECT_EQ(canvas.Log(), (std::vector<std::string>{
                                "Rectangle(214,182,235,203) pen=FF0000/1/0/0 brush=FFFFFF/0",
                                "Rectangle(244,182,265,203) pen=FF0000/1/0/0 brush=0000FF/0",
                            }));
}

TEST_F(GruppeDraw, AnInvisibleGroupDrawsNoMember) {
    TRechteck r("r", false, nullptr);
    TGruppe g("g", false, nullptr);
    Kopiere(g, r);
    WriteBoolean(g, "sichtbar", false);
    // Hiding the group hid the member too. It is shown again here to prove that the group's own
    // switch is enough to stop the drawing.
    WriteBoolean(*g.Members()[0], "sichtbar", true);
    g.Draw(surface);
    EXPECT_TRUE(canvas.Calls.empty());
}

TEST_F(GruppeDraw, AFigureSwallowedTwiceIsDrawnAndMovedTwice) {
    TRechteck r("r", false, nullptr);
    TGruppe g("g", false, nullptr);
    Schlucke(g, r);
    Schlucke(g, r);
    Call(g, "verschieben", {1, 0});
    // The group does not filter duplicates: the one rectangle is in the list twice and moves by 1
    // for each entry, from -10 to -8.
    EXPECT_EQ(r.Links(), -8);
    g.Draw(surface);
    EXPECT_EQ(canvas.Calls.size(), 2u);
}

TEST(Gruppe, AssignTakesCopiesOfTheSourcesMembersAndFreesItsOwn) {
    TCountedRechteck::Alive = 0;
    {
        TCountedRechteck a, b;
        TGruppe source("s", false, nullptr), target("t", false, nullptr);
        Kopiere(target, a);
        Kopiere(target, a);
        // The two rectangles and the target's two copies. Swallowing a next adds none, and copying
        // b adds one, which makes 5.
        EXPECT_EQ(TCountedRechteck::Alive, 4);
        Schlucke(source, a);
        Call(b, "verschieben", {50, 0});
        Kopiere(source, b);
        WriteColour(source, Cp<"füllfarbe">(), 9, 9, 9);

        target.Assign(source);
        // The total alone would also be 5 if nothing had happened, so the members are compared
        // with the source's below.
        EXPECT_EQ(TCountedRechteck::Alive, 5); // the two old copies gone, two new ones
        ASSERT_EQ(target.Members().size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_NE(target.Members()[i], source.Members()[i]);
            EXPECT_EQ(target.Members()[i]->Owner(), &target);
            EXPECT_EQ(target.Members()[i]->Edges(), source.Members()[i]->Edges());
        }
        EXPECT_EQ(BoxOf(target), BoxOf(source));
        EXPECT_EQ(ColourOf(target.Fuellfarbe()), Rgb(9, 9, 9));
        // The swallowed figure became a copy: moving the target leaves it.
        Call(target, "verschieben", {1, 1});
        // Still at its start position, although the source it came from holds the figure itself.
        EXPECT_EQ(a.Links(), -10);

        const auto clone = source.Clone("k", nullptr);
        EXPECT_EQ(dynamic_cast<TGruppe&>(*clone).Members().size(), 2u);
        // Cloning copies the swallowed member as well as the copied one: 5 + 2 = 7.
        EXPECT_EQ(TCountedRechteck::Alive, 7);
    }
    // Reached after the groups, the clone and the two rectangles have ended; any copy not freed,
    // or freed twice, would leave another number.
    EXPECT_EQ(TCountedRechteck::Alive, 0);
}

TEST(Gruppe, AssignFromItselfOrFromAGroupHoldingIt) {
    TRechteck r("r", false, nullptr);
    TGruppe g("g", false, nullptr), outer("o", false, nullptr);
    Kopiere(g, r);
    // The new copies have to exist before the old members are freed. The other way round the group
    // would empty the very list it is copying from.
    g.Assign(g);
    ASSERT_EQ(g.Members().size(), 1u);
    EXPECT_EQ(BoxOf(*g.Members()[0]), kDefaultBox);

    Schlucke(outer, g);
    g.Assign(outer); // g now holds a copy of its former self
    ASSERT_EQ(g.Members().size(), 1u);
    EXPECT_EQ(g.Members()[0]->ClassId(), kIdGruppe);
    // The new member is a separate group that looks like the old g, so g does not contain itself
    // and calls handed down still come to an end.
    EXPECT_FALSE(g.Contains(g));
    EXPECT_FALSE(outer.Contains(outer));
    // outer, g and the copy inside g make three levels; the rectangle adds none.
    EXPECT_EQ(outer.NestingDepth(), 3);
}

TEST(Gruppe, ASwallowedFigureThatEndsLeavesTheGroup) {
    TGruppe g("g", false, nullptr), other("o", false, nullptr);
    TRechteck kept("k", false, nullptr);
    auto local = std::make_unique<TRechteck>("l", false, nullptr);
    Schlucke(g, kept);
    Schlucke(g, *local);
    Schlucke(g, *local);
    Schlucke(other, *local);
    // The rectangle is in g twice and in other once. Its end has to remove all three entries,
    // since the groups hold plain pointers and would otherwise reach freed memory at the next
    // move.
    local.reset();
    EXPECT_EQ(g.Members().size(), 1u);
    EXPECT_EQ(g.Members()[0], &kept);
    EXPECT_TRUE(other.Members().empty());
    Call(g, "verschieben", {1, 0});
    EXPECT_EQ(kept.Links(), -9);
}

TEST(Gruppe, AGroupThatEndsLetsGoOfWhatItSwallowed) {
    TRechteck r("r", false, nullptr);
    auto inner = std::make_unique<TGruppe>("i", false, nullptr);
    TGruppe outer("o", false, nullptr);
    Schlucke(*inner, r);
    Schlucke(outer, *inner);
    // A figure knows the groups that swallowed it directly; outer is not among them.
    EXPECT_EQ(r.Keepers().size(), 1u);
    // The ending group sits in the middle, so it has to sign off in both directions: with the
    // rectangle it swallowed and with the group that swallowed it.
    inner.reset();
    EXPECT_TRUE(r.Keepers().empty());
    EXPECT_TRUE(outer.Members().empty());
    Call(outer, "verschieben", {1, 0});
    // outer reached the rectangle through inner alone, so its move no longer gets there.
    EXPECT_EQ(r.Links(), -10);
}

namespace {

// Three groups and a rectangle; a sequence of calls, then how many members each group has. A group
// that would swallow itself, or a group holding it, stays as it was; a copy of either joins.
struct SelfCase {
    const char* what;
    std::function<void(TGruppe& a, TGruppe& b, TGruppe& c, TRechteck& r)> calls;
    std::size_t a, b, c;
};

class NoGroupInItself : public ::testing::TestWithParam<SelfCase> {};

TEST_P(NoGroupInItself, OnlyAnotherGroupJoins) {
    // Declared ahead of the groups, so it is still there when they end.
    TRechteck r("r", false, nullptr);
    TGruppe a("a", false, nullptr), b("b", false, nullptr), c("c", false, nullptr);
    GetParam().calls(a, b, c, r);
    EXPECT_EQ(a.Members().size(), GetParam().a);
    EXPECT_EQ(b.Members().size(), GetParam().b);
    EXPECT_EQ(c.Members().size(), GetParam().c);
    // Everything handed on to members ends.
    TFakeSurface surface;
    // Each of these calls runs through the members and their members. A group that could reach
    // itself would never return from them, so getting to the end is part of the check.
    for (TGruppe* g : {&a, &b, &c}) {
        EXPECT_FALSE(g->Contains(*g)) << g->Name();
        Call(*g, "verschieben", {1, 1});
        Call(*g, "drehen", {10.0});
        Call(*g, "strecken", {1.5});
        Call(*g, "spiegleX");
        WriteColour(*g, Cp<"füllfarbe">(), 1, 2, 3);
        Write(*g, "links", 5);
        g->Draw(surface.surface);
    }
}

const SelfCase kSelfCases[] = {
    {"schlucke itself", [](auto& a, auto&, auto&, auto&) { Schlucke(a, a); }, 0, 0, 0},
    {"kopiere itself", [](auto& a, auto&, auto&, auto&) { Kopiere(a, a); }, 1, 0, 0},
    {"kopiere itself twice",
     [](auto& a, auto&, auto&, auto& r) {
         // The copies pile up: the group holds r, then a copy of itself with r, then a copy
         // holding both of these, which makes 3 members.
         Schlucke(a, r);
         Kopiere(a, a);
         Kopiere(a, a);
     },
     3, 0, 0},
    {"schlucke a group that holds it",
     [](auto& a, auto& b, auto&, auto&) {
         // Once a holds b, b must refuse a and stays empty.
         Schlucke(a, b);
         Schlucke(b, a);
     },
     1, 0, 0},
    {"kopiere a group that holds it",
     [](auto& a, auto& b, auto&, auto&) {
         // What joins b is a copy of a holding a copy of the still empty b, not b itself, so no
         // loop arises.
         Schlucke(a, b);
         Kopiere(b, a);
     },
     1, 1, 0},
    {"through two groups",
     [](auto& a, auto& b, auto& c, auto& r) {
         // The chain is a holding b holding c holding r. The check has to follow it all the way
         // down to refuse a in c; the copy of a is then accepted as the second member of c.
         Schlucke(c, r);
         Schlucke(b, c);
         Schlucke(a, b);
         Schlucke(c, a);
         Kopiere(c, a);
     },
     1, 1, 2},
    {"a copy of a group is another group",
     [](auto& a, auto& b, auto&, auto& r) {
         // a holds a copy of b, so b itself is not inside a and may swallow it. Comparing by name
         // or content instead of identity would refuse this.
         Schlucke(b, r);
         Kopiere(a, b);
         Schlucke(b, a);
     },
     1, 2, 0},
    {"assigning the group that holds it",
     [](auto& a, auto& b, auto&, auto& r) {
         // b is inside a when it takes over the members of a, and ends up with a copy of its
         // former self in place of r. a still holds b itself, so the last call is refused.
         Schlucke(b, r);
         Schlucke(a, b);
         b.Assign(a);
         Schlucke(b, a);
     },
     1, 1, 0},
    {"the same figure in several groups",
     [](auto& a, auto& b, auto& c, auto& r) {
         // A figure reachable along several paths is allowed, as no path leads back to its start.
         // A move of c therefore moves r three times.
         Schlucke(a, r);
         Schlucke(b, r);
         Schlucke(c, a);
         Schlucke(c, b);
         Schlucke(c, r);
     },
     1, 1, 3},
};

INSTANTIATE_TEST_SUITE_P(Sequences, NoGroupInItself, ::testing::ValuesIn(kSelfCases));

// groups[i] swallowed groups[i - 1]: groups[i] is i + 1 deep.
std::vector<std::unique_ptr<TGruppe>> Chain(std::size_t length) {
    std::vector<std::unique_ptr<TGruppe>> groups;
    for (std::size_t i = 0; i < length; ++i) {
        groups.push_back(std::make_unique<TGruppe>("g", false, nullptr));
        // The vector owns the groups; the groups just refer to each other, so all of them have to
        // stay in the vector for the chain to remain whole.
        if (i > 0) Schlucke(*groups[i], *groups[i - 1]);
    }
    return groups;
}

} // namespace

TEST(Gruppe, GroupsNestAHundredDeepAndNoDeeper) {
    auto chain = Chain(TGruppe::kMaxNesting);
    TGruppe& top = *chain.back();
    EXPECT_EQ(top.NestingDepth(), TGruppe::kMaxNesting);
    TGruppe another("n", false, nullptr);
    for (bool swallow : {true, false}) {
        // Another level would make 101. Swallowing and copying obey the same limit.
        EXPECT_FALSE(another.AddMember(top, swallow));
        // Below the top the chain above counts too.
        EXPECT_FALSE(chain.front()->AddMember(another, swallow));
    }
    TRechteck r("r", false, nullptr);
    // A rectangle is no level of its own, so it fits even into the lowest group of a full chain.
    EXPECT_TRUE(chain.front()->AddMember(r, true));
    EXPECT_EQ(top.NestingDepth(), TGruppe::kMaxNesting);
    Call(top, "verschieben", {3, 0});
    // The move has passed through all the levels down to the rectangle: -10 + 3.
    EXPECT_EQ(r.Links(), -7);

    // Nor by taking copies of a deeper group's members.
    TGruppe deep("d", false, nullptr);
    // chain[1] is 2 deep, so deep holds a member that would bring 2 more levels to the bottom of
    // the full chain.
    ASSERT_TRUE(deep.AddMember(*chain[1], false));
    chain.front()->Assign(deep);
    // The refused Assign changes nothing: the old member is still there, so depth has to be
    // checked before any member is let go.
    EXPECT_EQ(chain.front()->Members().size(), 1u);
    EXPECT_EQ(chain.front()->Members()[0], &r);
    EXPECT_EQ(top.NestingDepth(), TGruppe::kMaxNesting);

    // Once the chain is gone the room is there again.
    chain.pop_back();
    // With the top group gone, 99 levels remain and one more fits. The reference top is no longer
    // valid at this point.
    EXPECT_TRUE(chain.front()->AddMember(another, true));
}

namespace {

// Random calls on a few groups and figures, some of which end and come back as new objects (as
// locals of user methods do). Copies stay small so that the sequence stays quick.
class RandomSequence {
public:
    // The seed fixes the sequence, so a failure can be repeated with the same build. The standard
    // leaves the distribution's algorithm open, so another standard library may produce other
    // calls from the same seed.
    explicit RandomSequence(unsigned seed) : random_(seed) {
        for (auto& group : groups_)
            group = std::make_unique<TGruppe>("g", false, nullptr);
        for (std::size_t i = 0; i < figures_.size(); ++i)
            figures_[i] = NewFigure(i);
    }

    // One random action, then the rules are checked, also after a fault: a call that breaks off
    // halfway must still leave groups without loops and without pointers to ended figures.
    void Step(int step) {
        try {
            Act();
        } catch (const TNumericFault&) {
            // Ends the statement in order, as in a run; far-flung turtles and stretches to a size
            // from no size get here.
            ++faults_;
        }
        Check(step);
    }

    int Faults() const { return faults_; }

private:
    void Act() {
        // The nine actions are equally likely. Moves go from -20 to 20 each way and stretch
        // factors from -2.0 to 2.0, so 0 and turning over are included.
        switch (Pick(9)) {
        case 0: AddTo(true); break;
        case 1: AddTo(false); break;
        case 2: AssignGroup(); break;
        case 3: Call(AnyGroup(), "verschieben", {Pick(41) - 20, Pick(41) - 20}); break;
        case 4: Call(AnyGroup(), "strecken", {(Pick(41) - 20) / 10.0}); break;
        case 5: Turn(); break;
        case 6: WriteAny(); break;
        case 7: Renew(); break;
        default: Draw(); break;
        }
    }

    // Without these bounds the groups would grow exponentially: a group that copies itself doubles
    // the number of figures each time.
    static constexpr std::size_t kMaxMembers = 6;
    static constexpr int kMaxCopied = 40;

    static std::unique_ptr<TFigur> NewFigure(std::size_t i) {
        // The index decides the class, so renewing a slot replaces a figure by one of the same
        // kind. The default serves the last of the eight slots.
        switch (i) {
        case 0: return std::make_unique<TRechteck>("r", false, nullptr);
        case 1: return std::make_unique<TQuadrat>("q", false, nullptr);
        case 2: return std::make_unique<TTextfeld>("t", false, nullptr);
        case 3: return std::make_unique<TEllipse>("e", false, nullptr);
        case 4: return std::make_unique<TKreis>("k", false, nullptr);
        case 5: return std::make_unique<TLinie>("l", false, nullptr);
        case 6: return std::make_unique<TDreieck>("d", false, nullptr);
        default: return std::make_unique<TTurtle>("t", false, nullptr);
        }
    }

    // Gives a number from 0 to n - 1, so n must be at least 1.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    TGruppe& AnyGroup() { return *groups_[static_cast<std::size_t>(Pick(static_cast<int>(groups_.size())))]; }
    TFigur& AnyFigure() {
        // Groups and figures share one numbering: with 4 groups, 0 to 3 select a group and 4 to 11
        // the figure at i - 4. Groups can therefore be offered to other groups and to themselves.
        const int n = static_cast<int>(groups_.size() + figures_.size());
        const auto i = static_cast<std::size_t>(Pick(n));
        return i < groups_.size() ? static_cast<TFigur&>(*groups_[i]) : *figures_[i - groups_.size()];
    }
    void Turn() {
        TGruppe& group = AnyGroup();
        switch (Pick(3)) {
        case 0: Call(group, "drehen", {static_cast<double>(Pick(360))}); break;
        case 1: Call(group, "spiegleX"); break;
        default: Call(group, "spiegleY"); break;
        }
    }

    // Every figure a call would handle, counted along every path.
    static int Size(const TFigur& figure) {
        const auto* group = dynamic_cast<const TGruppe*>(&figure);
        if (!group) return 1;
        // The group itself counts as one. A figure that was swallowed twice is counted twice,
        // because a copy of the group would contain it twice. The recursion ends as long as no
        // group contains itself.
        int size = 1;
        for (const TFigur* member : group->Members())
            size += Size(*member);
        return size;
    }

    void AddTo(bool swallow) {
        TGruppe& group = AnyGroup();
        TFigur& figure = AnyFigure();
        // Skips the addition before it gets too large: a group of size 30 does not take a figure
        // of size 11. Refusals for loops or depth are not anticipated here but left to the group.
        if (group.Members().size() >= kMaxMembers || Size(group) + Size(figure) > kMaxCopied) return;
        swallow ? Schlucke(group, figure) : Kopiere(group, figure);
    }

    void AssignGroup() {
        TGruppe& target = AnyGroup();
        TGruppe& source = AnyGroup();
        // Target and source may be the same group or one inside the other, so the awkward cases of
        // Assign come up by themselves.
        if (Size(source) <= kMaxCopied) target.Assign(source);
    }

    void WriteAny() {
        TGruppe& g = AnyGroup();
        switch (Pick(5)) {
        case 0: Write(g, Pick(2) ? "links" : "oben", Pick(401) - 200); break;
        // Runs from -50 to 150, so zero and negative sizes are tried too.
        case 1: Write(g, Pick(2) ? std::string("breite") : Cp<"höhe">(), Pick(201) - 50); break;
        case 2: WriteColour(g, Cp<"füllfarbe">(), Pick(256), Pick(256), Pick(256)); break;
        case 3: Write(g, "randart", Pick(6)); break;
        default: WriteBoolean(g, "sichtbar", Pick(2) != 0); break;
        }
    }

    void Renew() {
        const auto i = static_cast<std::size_t>(Pick(static_cast<int>(groups_.size() + figures_.size())));
        if (i < groups_.size())
            groups_[i] = std::make_unique<TGruppe>("g", false, nullptr);
        else
            figures_[i - groups_.size()] = NewFigure(i - groups_.size());
    }

    void Draw() {
        for (auto& group : groups_)
            group->Draw(surface_.surface);
        // Keeps the recorded calls from piling up over thousands of steps.
        surface_.canvas.Calls.clear();
    }

    // Members are live figures of the sequence or copies the group owns.
    void Check(int step) {
        // Collected anew each time, because Renew replaces objects and old addresses would no
        // longer be valid.
        std::set<const TFigur*> live;
        for (auto& group : groups_)
            live.insert(group.get());
        for (auto& figure : figures_)
            live.insert(figure.get());
        for (auto& group : groups_) {
            // A failed assertion leaves just this method. The loop in the test looks for a fatal
            // failure and stops there.
            ASSERT_FALSE(group->Contains(*group)) << "step " << step;
            ASSERT_LE(group->NestingDepth(), TGruppe::kMaxNesting) << "step " << step;
            for (const TFigur* member : group->Members())
                ASSERT_TRUE(live.contains(member) || member->Owner() == group.get()) << "step " << step;
        }
    }

    // Declared ahead of the groups and figures, because the constructor already uses these members
    // in its body.
    std::mt19937 random_;
    // Members are destroyed in reverse order, so the figures end before the groups that may still
    // hold them, which exercises leaving a group once more.
    std::array<std::unique_ptr<TGruppe>, 4> groups_;
    std::array<std::unique_ptr<TFigur>, 8> figures_;
    int faults_ = 0;
    TFakeSurface surface_;
};

} // namespace

TEST(Gruppe, ARandomSequenceOfCallsNeitherCrashesNorLoops) {
    TFakePlatformInstalled platform;
    RandomSequence sequence(20240611);
    // Stops at the first broken rule, so the step in the message is the one that caused it.
    for (int step = 0; step < 3000 && !::testing::Test::HasFatalFailure(); ++step)
        sequence.Step(step);
    // A faulting step breaks off early. With a tenth or more of the 3000 steps lost that way, the
    // sequence would test much less than it seems to.
    EXPECT_LT(sequence.Faults(), 300);
}
