// Ellipses, circles, lines and triangles as programs see them: class ids, visible attributes and
// methods in registration order (setters last), hidden and renamed inherited entries, start values.
#include "ClassTestSupport.h"
#include "base/UCp1252.h"
#include "classes/UEllipse.h"
#include "classes/UKlassen.h"
#include "classes/ULinie.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace qor;
using namespace qor::test;

namespace {

// Checks what the factory and the class constructors hand to programs for four figure classes.
// Each row of the table below becomes one run of the parameterised test, which creates the object
// by class name and compares its visible names with the row. The plain tests then build the
// objects directly and look at method numbers, parameters, start values and class kinship. No test
// shares an object with another, so their order does not matter.
struct EntriesCase {
    const char* className;
    std::int32_t classId;
    std::vector<std::string> attributes; // visible, in order
    std::vector<std::string> methods;    // visible, in order, before the setters
};

// Takes the methods by value and extends that copy, so the row itself stays as it is. The setters
// follow in attribute order: for KREIS the seventh attribute "radius" gives "radiusSetzen" as the
// seventh name after the six methods.
std::vector<std::string> WithSetters(std::vector<std::string> methods,
                                     const std::vector<std::string>& attributes) {
    for (const std::string& a : attributes)
        methods.push_back(a + "Setzen");
    return methods;
}

class PointFigureEntries : public ::testing::TestWithParam<EntriesCase> {};

TEST_P(PointFigureEntries, AreVisibleInRegistrationOrder) {
    const EntriesCase& c = GetParam();
    TKlassenFabrik factory;
    const auto object = factory.CreateObject(c.className, "f", nullptr);
    // Has to stop the test here, as every check below dereferences the object.
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->ClassId(), c.classId);
    EXPECT_EQ(object->TypeName(), c.className);
    EXPECT_TRUE(object->Drawable());
    EXPECT_EQ(Names(object->Attributes(), true), c.attributes);
    EXPECT_EQ(Names(object->Methods(), true), WithSetters(c.methods, c.attributes));
    // Hidden entries stay in the lists but are not found and have no setter.
    for (const char* hidden : {"links", "rechts", "oben", "unten", "breite"}) {
        EXPECT_EQ(object->FindAttribute(hidden), nullptr) << hidden;
        EXPECT_EQ(object->FindMethod(std::string(hidden) + "Setzen"), nullptr) << hidden;
    }
    // Stands outside the loop because the umlaut needs converting to the code page first.
    EXPECT_EQ(object->FindAttribute(Cp<"höhe">()), nullptr);
    // The failed lookups alone would also pass if the entries had never been registered; a list
    // longer than the visible one shows that something hidden is still in it.
    EXPECT_GT(object->Attributes().size(), c.attributes.size());
}

// Order counts in both lists, as whole vectors are compared. Setters that merely follow from an
// attribute are left out here, since WithSetters adds them; "mittelpunktSetzen" or "punkt1Setzen"
// belong to no single attribute and must be listed.
const EntriesCase kEntriesCases[] = {
    {"ELLIPSE",
     kIdEllipse,
     {"sichtbar", Cp<"randstärke">(), "randart", "randfarbe", Cp<"füllfarbe">(), Cp<"füllart">(), "radiusx",
      "radiusy", "mittex", "mittey"},
     {"verschieben", "strecken", "drehen", "drehenUm", "streckenAn", "mittelpunktSetzen"}},
    {"KREIS",
     kIdKreis,
     {"sichtbar", Cp<"randstärke">(), "randart", "randfarbe", Cp<"füllfarbe">(), Cp<"füllart">(), "radius",
      "mittex", "mittey"},
     {"verschieben", "strecken", "drehen", "drehenUm", "streckenAn", "mittelpunktSetzen"}},
    {"LINIE",
     kIdLinie,
     {"sichtbar", "linienart", "x1", "y1", "x2", "y2", "farbe", Cp<"linienStärke">()},
     {"verschieben", "strecken", "verschiebenNach", "drehen", "drehenUm", "streckenAn", "punkt1Setzen",
      "punkt2Setzen", "endpunkteSetzen"}},
    {"DREIECK",
     kIdDreieck,
     {"sichtbar", Cp<"randstärke">(), "randart", "randfarbe", Cp<"füllfarbe">(), Cp<"füllart">()},
     {"verschieben", "strecken", "verschiebenNach", "drehen", "drehenUm", "streckenAn", "eckenSetzen",
      "spiegleX", "spiegleY"}},
};

// The prefix makes the suite "Classes/PointFigureEntries", which keeps it apart from the plain
// tests below that use the same suite name.
INSTANTIATE_TEST_SUITE_P(Classes, PointFigureEntries, ::testing::ValuesIn(kEntriesCases));

// The parameters of a method as "name:kind" strings.
std::vector<std::string> Parameters(const TObjekt& object, std::string_view method) {
    std::vector<std::string> parameters;
    const TMethode* m = object.FindMethod(method);
    // An empty list already means a method without parameters, so an unknown method answers with a
    // marker instead.
    if (!m) return {"missing"};
    for (const TParameter& p : m->Parameters)
        parameters.push_back(p.Name + ":" + std::to_string(static_cast<int>(p.Kind)));
    return parameters;
}

// The kind is the enumerator's numeric value, so renumbering the kinds changes these expected
// strings.
const std::vector<std::string> kXY = {"x:2", "y:2"};

} // namespace

TEST(PointFigureEntries, MethodNumbersAndParameters) {
    TEllipse ellipse("e", false, nullptr);
    TKreis kreis("k", false, nullptr);
    TLinie linie("l", false, nullptr);
    TDreieck dreieck("d", false, nullptr);
    // The casts give both pointers one type, without which the braced list has no element type to
    // deduce.
    for (const TObjekt* centred :
         {static_cast<const TObjekt*>(&ellipse), static_cast<const TObjekt*>(&kreis)}) {
        EXPECT_EQ(centred->FindMethod("mittelpunktSetzen")->Number, 31);
        EXPECT_EQ(Parameters(*centred, "mittelpunktSetzen"), kXY);
        EXPECT_EQ(centred->FindMethod("verschiebenNach"), nullptr);
        EXPECT_EQ(Parameters(*centred, "strecken"), std::vector<std::string>{"Streckugsfaktor:3"});
    }
    EXPECT_EQ(linie.FindMethod("punkt1Setzen")->Number, 70);
    EXPECT_EQ(linie.FindMethod("punkt2Setzen")->Number, 71);
    EXPECT_EQ(linie.FindMethod("endpunkteSetzen")->Number, 72);
    EXPECT_EQ(Parameters(linie, "punkt2Setzen"), kXY);
    EXPECT_EQ(Parameters(linie, "endpunkteSetzen"),
              (std::vector<std::string>{"x1:2", "y1:2", "x2:2", "y2:2"}));
    EXPECT_EQ(linie.FindMethod("eckenSetzen"), nullptr);

    // The triangle's own "eckenSetzen" replaces the inherited one of four corners.
    const TMethode* corners = dreieck.FindMethod("eckenSetzen");
    // Lookup by name must reach the triangle's entry: three corners make six parameters, where
    // four would make eight.
    EXPECT_EQ(corners->Number, 101);
    EXPECT_EQ(Parameters(dreieck, "eckenSetzen"),
              (std::vector<std::string>{"x1:2", "y1:2", "x2:2", "y2:2", "x3:2", "y3:2"}));
    EXPECT_EQ(dreieck.FindMethod("spiegleX")->Number, 20);
    EXPECT_EQ(dreieck.FindMethod("spiegleY")->Number, 21);
    EXPECT_TRUE(dreieck.FindMethod("spiegleX")->Parameters.empty());
}

TEST(PointFigureEntries, StartValues) {
    TEllipse ellipse("e", false, nullptr);
    EXPECT_EQ((std::vector{Read(ellipse, "radiusx"), Read(ellipse, "radiusy"), Read(ellipse, "mittex"),
                           Read(ellipse, "mittey")}),
              (std::vector{10, 10, 0, 0}));
    TKreis kreis("k", false, nullptr);
    EXPECT_EQ((std::vector{Read(kreis, "radius"), Read(kreis, "mittex"), Read(kreis, "mittey")}),
              (std::vector{10, 0, 0}));
    // A new ellipse and a new circle cover the box from (-10, -10) to (10, 10).
    EXPECT_EQ(BoxOf(ellipse), kDefaultBox);
    EXPECT_EQ(BoxOf(kreis), kDefaultBox);

    TLinie linie("l", false, nullptr);
    // Y grows upwards here, so the line starts at the top left and falls to the bottom right.
    EXPECT_EQ((std::vector{Read(linie, "x1"), Read(linie, "y1"), Read(linie, "x2"), Read(linie, "y2")}),
              (std::vector{-10, 10, 10, -10}));
    EXPECT_EQ(BoxOf(linie), kDefaultBox);
    EXPECT_EQ(Read(linie, Cp<"linienStärke">()), 0);
    EXPECT_EQ(Read(linie, "linienart"), 0);
    EXPECT_EQ(linie.FindAttribute("randart"), nullptr); // renamed, the same attribute
    EXPECT_EQ(Attribute(linie, "farbe").ClassId, kIdFarbe);
    EXPECT_EQ(ColourOf(linie.Farbe()), kBlack);
    EXPECT_EQ(linie.Farbe().Name(), "farbe");
    // Compares addresses: the colour object must point back to this very line.
    EXPECT_EQ(linie.Farbe().Owner(), &linie);

    TDreieck dreieck("d", false, nullptr);
    // The corners are (-10, 0), (0, 10) and (10, 0), so the box ends at y = 0 and is 20 wide but
    // only 10 high.
    EXPECT_EQ(BoxOf(dreieck), (TBox{-10, 10, 10, 0, 20, 10}));
    EXPECT_EQ(ColourOf(dreieck.Fuellfarbe()), kWhite);
}

TEST(PointFigureEntries, ClassIdsNestAsTheLanguageExpects) {
    TKlassenFabrik factory;
    // The names in this test are in lower or mixed case, unlike the table's capitals, so it also
    // needs a factory that ignores case.
    const auto dreieck = factory.CreateObject("dreieck", "d", nullptr);
    EXPECT_TRUE(dreieck->IsKindOf(kIdKreis)); // 364 = 7 * 52
    EXPECT_TRUE(dreieck->IsKindOf(kIdGefuellteFigur));
    const auto kreis = factory.CreateObject("Kreis", "k", nullptr);
    // Sharing the centre attributes and "mittelpunktSetzen" with the ellipse does not make the
    // circle one.
    EXPECT_FALSE(kreis->IsKindOf(kIdEllipse));
    const auto linie = factory.CreateObject("linie", "l", nullptr);
    EXPECT_TRUE(linie->IsKindOf(kIdFigur));
    // Fits the table, where the line has neither fill colour nor fill style.
    EXPECT_FALSE(linie->IsKindOf(kIdGefuellteFigur));
}
