/*
 * Checks the fixed table of classes and the factory that works from it. The ids in the table carry
 * the class relationships: an object is accepted where a class is expected if its id is a multiple
 * of that class's id. The factory holds one prototype for each row that has a Make function, finds
 * it by name or id, and creates objects by copying it. The tests of the table use literal values,
 * while those of the factory take the table as their reference.
 */
#include "base/UCp1252.h"
#include "classes/UFarbe.h"
#include "classes/UKlassen.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace qor;

TEST(ClassTable, ThirteenClassesInTheFixedOrder) {
    struct Row {
        std::string_view name;
        std::int32_t id;
        bool drawable;
    };
    // Names, ids and flags are written out instead of using the kId constants, so a changed
    // constant fails here. The order counts too, as rows are compared by position.
    const Row rows[] = {{"RECHTECK", 16, true},        {"QUADRAT", 32, true},   {"FENSTER", 41, false},
                        {"ELLIPSE", 44, true},         {"KREIS", 52, true},     {"DREIECK", 364, true},
                        {"LINIE", 46, true},           {"TEXTFELD", 272, true}, {"TURTLE", 62, true},
                        {"GRUPPE", 116, true},         {"FARBE", 67, false},    {"FIGUR", 2, false},
                        {"GEFÜLLTEFIGUR"_cp, 4, false}};
    const auto table = ClassTable();
    // Fatal on a mismatch, because the loop below indexes rows with the table's length.
    ASSERT_EQ(table.size(), std::size(rows));
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].Name, rows[i].name) << i;
        EXPECT_EQ(table[i].ClassId, rows[i].id) << rows[i].name;
        EXPECT_EQ(table[i].Drawable, rows[i].drawable) << rows[i].name;
    }
}

TEST(ClassTable, IdsFollowTheMultipleRule) {
    struct Row {
        std::int32_t actual, expected;
        bool accepted;
    };
    // Examples of the rule: 364 = 7 * 52, so a triangle passes as a circle, and 272 = 17 * 16, so
    // a text field passes as a rectangle. 52 is no multiple of 44, so a circle is not accepted as
    // an ellipse.
    const Row rows[] = {{kIdDreieck, kIdKreis, true},          {kIdQuadrat, kIdRechteck, true},
                        {kIdQuadrat, kIdGefuellteFigur, true}, {kIdQuadrat, kIdFigur, true},
                        {kIdKreis, kIdEllipse, false},         {kIdTextfeld, kIdRechteck, true},
                        {kIdLinie, kIdGefuellteFigur, false},  {kIdTurtle, kIdFigur, true},
                        {kIdFarbe, kIdFigur, false},           {kIdFenster, kIdFigur, false},
                        {kIdGruppe, kIdGefuellteFigur, true}};
    for (const auto& r : rows)
        EXPECT_EQ(ClassIdAccepted(r.actual, r.expected), r.accepted) << r.actual << "/" << r.expected;
    // Filled figures are the multiples of 4; the line is the multiple of 23.
    for (const auto& info : ClassTable()) {
        // The three exceptions are even but not divisible by 4: 2, 46 and 62. The odd ids, 41 and
        // 67, are no figures at all.
        const bool filled =
            info.Name != "FIGUR" && info.Name != "LINIE" && info.Name != "TURTLE" && info.ClassId % 2 == 0;
        EXPECT_EQ(info.ClassId % 4 == 0, filled) << info.Name;
        EXPECT_EQ(info.ClassId % 23 == 0, info.Name == "LINIE") << info.Name;
    }
}

TEST(Factory, PrototypesOfTheBuiltClassesInTableOrder) {
    const TKlassenFabrik factory;
    std::vector<const TClassInfo*> built;
    for (const auto& info : ClassTable())
        if (info.Make) built.push_back(&info);
    // Fatal, since the loop pairs the two lists by index. The prototypes must follow the table's
    // order with unbuilt rows left out.
    ASSERT_EQ(factory.Prototypes().size(), built.size());
    ASSERT_FALSE(built.empty());
    for (std::size_t i = 0; i < built.size(); ++i) {
        const TObjekt& prototype = *factory.Prototypes()[i];
        EXPECT_EQ(prototype.Name(), built[i]->Name);
        EXPECT_EQ(prototype.TypeName(), built[i]->Name);
        EXPECT_EQ(prototype.ClassId(), built[i]->ClassId);
        EXPECT_EQ(prototype.Drawable(), built[i]->Drawable);
        EXPECT_EQ(prototype.Owner(), nullptr);
    }
    // Classes that are not built have no prototype at all.
    for (const auto& info : ClassTable()) {
        EXPECT_EQ(factory.ClassExists(info.Name), info.Make != nullptr) << info.Name;
        // For a class without Make the factory answers 0 and not the id in the table, so 0 means
        // that no object can be created.
        EXPECT_EQ(factory.ClassIdOf(info.Name), info.Make ? info.ClassId : 0) << info.Name;
    }
}

TEST(Factory, CreatesObjectsByClassNameWithAToZFolded) {
    const TKlassenFabrik factory;
    // Any object can serve as owner. It is declared outside the loop so that it outlives the
    // objects created for it.
    TFarbe owner("o", false, nullptr);
    for (std::string_view name : {"farbe", "Farbe", "FARBE", "fArBe"}) {
        auto object = factory.CreateObject(name, "meine", &owner);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_NE(dynamic_cast<TFarbe*>(object.get()), nullptr);
        EXPECT_EQ(object->Name(), "meine");
        EXPECT_EQ(object->Owner(), &owner);
        // The caller gets an object of its own; handing out the prototype would let a program
        // change all objects created later.
        EXPECT_NE(object.get(), factory.FindPrototype("FARBE"));
    }
    EXPECT_EQ(factory.CreateObject("FARBEN", "x", nullptr), nullptr);
    EXPECT_EQ(factory.CreateObject("", "x", nullptr), nullptr);
    // Folding covers A to Z alone, so a small ü does not match the Ü in the table's name.
    EXPECT_FALSE(factory.ClassExists("Gefülltefigur"_cp));
    EXPECT_EQ(factory.ClassIdOf("unbekannt"), 0);
}

TEST(Factory, FindsPrototypesByNameAndById) {
    const TKlassenFabrik factory;
    TObjekt* farbe = factory.FindPrototype("farbe");
    ASSERT_NE(farbe, nullptr);
    EXPECT_EQ(factory.FindPrototypeById(kIdFarbe), farbe);
    EXPECT_EQ(factory.FindPrototypeById(0), nullptr);
    // Lookup by id is exact. 134 is a multiple of 67 and would pass the acceptance rule, but it
    // names no class.
    EXPECT_EQ(factory.FindPrototypeById(kIdFarbe * 2), nullptr);
    EXPECT_EQ(factory.ClassIdOf("Farbe"), kIdFarbe);
}

TEST(Factory, ACreatedObjectIsACopyOfThePrototype) {
    const TKlassenFabrik factory;
    auto* prototype = static_cast<TFarbe*>(factory.FindPrototype("FARBE"));
    // Changes the prototype first, so the new object can show these values only if it was copied
    // from it and not built afresh.
    prototype->SetRgb(1, 2, 3);
    auto object = factory.CreateObject("farbe", "kopie", nullptr);
    EXPECT_EQ(static_cast<TFarbe&>(*object).ColourValue(), 1 + 2 * 256 + 3 * 65536);
}
