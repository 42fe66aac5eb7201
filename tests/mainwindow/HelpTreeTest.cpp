// The class help tree: node texts, their order (attributes reversed above the methods), hidden
// entries left out, objects held by attributes opened below them, and the tree view with images.
#include "../runtime/TestObjects.h"
#include "base/UCp1252.h"
#include "classes/UFarbe.h"
#include "classes/UKlassen.h"
#include "mainwindow/UHelpTree.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace qor {
namespace {

using test::TProbe;

// Checks the class help tree at three levels: the line MethodNodeText words for one method, the
// THelpNode tree that ClassNode and ClassTreeNodes build, and the QTreeWidget that BuildClassTree
// fills. Node texts are held in Cp1252 while the expected texts here are UTF-8, so comparisons
// with umlauts go through Cp1252ToUtf8. The order of the children carries meaning throughout,
// which is why many checks address a child by its index.
struct MethodCase {
    const char* Name;
    std::vector<TParameter> Parameters;
    ValueKind ResultKind;
    std::int32_t ResultClassId;
    std::string Expected;
};

class MethodNodeTextTest : public ::testing::TestWithParam<MethodCase> {};

// The class id counts only for kind Objekt, where the factory turns it into a name; the rows of
// other kinds pass 0.
TEST_P(MethodNodeTextTest, NamesParametersAndResult) {
    const MethodCase& c = GetParam();
    TKlassenFabrik factory;
    auto methode = TMethode::CreateClassMethod(c.Name, c.ResultClassId, c.ResultKind, 1, nullptr);
    for (const TParameter& p : c.Parameters)
        methode->AddParameter(p.Name, p.Kind, p.ClassId);
    EXPECT_EQ(MethodNodeText(*methode, factory), c.Expected);
}

// An empty parameter list keeps one blank between the parentheses, several parameters are joined
// by a comma without a blank, and a method with NoValue gets no colon behind the parentheses.
INSTANTIATE_TEST_SUITE_P(
    Cases, MethodNodeTextTest,
    ::testing::Values(MethodCase{"zeichne", {}, ValueKind::NoValue, 0, "zeichne( )"},
                      MethodCase{"n", {}, ValueKind::Integer, 0, "n( ):Integer"},
                      MethodCase{"n",
                                 {{"a", ValueKind::Integer, 0, false}, {"b", ValueKind::Real, 0, false}},
                                 ValueKind::NoValue,
                                 0,
                                 "n(a: Integer,b: Real)"},
                      // Objects by their class's name; a class the factory does not know has none.
                      MethodCase{
                          "setze",
                          {{"f", ValueKind::Objekt, kIdFarbe, false}, {"x", ValueKind::Objekt, 999, false}},
                          ValueKind::Objekt,
                          kIdRechteck,
                          "setze(f: FARBE,x: ):RECHTECK"}));

// Goes one level down only, so the entries below an attribute need a call of their own with that
// child.
std::vector<std::string> Texts(const THelpNode& node) {
    std::vector<std::string> texts;
    for (const THelpNode& child : node.Children)
        texts.push_back(Cp1252ToUtf8(child.Text));
    return texts;
}

TEST(HelpTree, AttributesStandReversedAboveTheMethodsAndHiddenOnesAreLeftOut) {
    TKlassenFabrik factory;
    // The probe brings attributes and a method of its own. With those added below, the visible
    // attributes are registered as rot, höhe, c, farbe and must appear as farbe, c, höhe, rot.
    TProbe probe("PROBE", true, nullptr);
    probe.RegisterAttribute("c", ValueKind::Real);
    // Hidden is set on the entry the registration returns, so it takes effect after registering
    // but before ClassNode reads the object.
    probe.RegisterAttribute("geheim", ValueKind::Integer).Hidden = true;
    probe.RegisterObjectAttribute("farbe", kIdFarbe, CreateFarbe("farbe", &probe, 1, 2, 3));
    probe.RegisterMethod("verborgen", 9).Hidden = true;
    // Registered after the probe's own addiere and listed after it: methods keep their order, only
    // attributes are reversed.
    probe.RegisterMethod("zeige", 2);

    const THelpNode node = ClassNode(probe, factory);
    EXPECT_EQ(node.Text, "PROBE");
    EXPECT_EQ(node.Image, ImageKlasse);
    EXPECT_EQ(Texts(node),
              (std::vector<std::string>{"farbe: FARBE", "c: Real", "höhe: Integer", "rot: Integer",
                                        "addiere(a: Integer,b: Integer):Integer", "zeige( )"}));
    // The colour's own attributes below it, reversed too.
    EXPECT_EQ(Texts(node.Children[0]),
              (std::vector<std::string>{"blau: Integer", "grün: Integer", "rot: Integer"}));
    // Four visible attributes fill the indices 0 to 3, so the first method stands at 4 and zeige
    // at 5.
    EXPECT_EQ(node.Children[0].Image, ImageAttribut);
    EXPECT_EQ(node.Children[0].Children[0].Image, ImageAttribut);
    EXPECT_EQ(node.Children[4].Image, ImageMethode);
    EXPECT_TRUE(node.Children[5].Children.empty());
}

TEST(HelpTree, HasOneNodePerPrototypeInTheFactorysOrder) {
    TKlassenFabrik factory;
    const std::vector<THelpNode> nodes = ClassTreeNodes(factory);
    // The loop below indexes both lists with the same i, so unequal lengths must end the test
    // here.
    ASSERT_EQ(nodes.size(), factory.Prototypes().size());
    EXPECT_EQ(nodes.front().Text, "RECHTECK");
    for (std::size_t i = 0; i < nodes.size(); ++i)
        EXPECT_EQ(nodes[i].Text, factory.Prototypes()[i]->Name());
    // The generated setters are listed like every other method.
    const std::vector<std::string> rechteck = Texts(nodes.front());
    EXPECT_EQ(rechteck.front(), "füllart: Integer");
    EXPECT_THAT(rechteck,
                ::testing::Contains("verschieben(x-Verschiebung: Integer,y-Verschiebung: Integer)"));
    EXPECT_THAT(rechteck, ::testing::Contains(::testing::HasSubstr("Setzen(")));
}

TEST(HelpTree, FillsTheTreeViewWithTheNodesAndTheirImages) {
    TKlassenFabrik factory;
    QTreeWidget tree;
    // An entry from before the call must be gone afterwards; if BuildClassTree only appended, the
    // count below would be one too high.
    tree.addTopLevelItem(new QTreeWidgetItem({QStringLiteral("alt")}));
    BuildClassTree(tree, factory);
    const std::vector<THelpNode> nodes = ClassTreeNodes(factory);
    ASSERT_EQ(tree.topLevelItemCount(), static_cast<int>(nodes.size()));
    const QTreeWidgetItem* first = tree.topLevelItem(0);
    EXPECT_EQ(first->text(0), QStringLiteral("RECHTECK"));
    // Guards the access to child(0) below and shows that the second level is filled completely.
    ASSERT_EQ(first->childCount(), static_cast<int>(nodes[0].Children.size()));
    EXPECT_EQ(first->child(0)->text(0).toStdString(), Cp1252ToUtf8(nodes[0].Children[0].Text));
    EXPECT_FALSE(first->icon(0).isNull());
    EXPECT_FALSE(first->child(0)->icon(0).isNull());
    EXPECT_FALSE(first->flags() & Qt::ItemIsEditable);
}

// In the narrow help panel a long method line is not cut off with dots: the tree scrolls sideways.
TEST(HelpTree, LongLinesScrollSidewaysInsteadOfBeingCut) {
    TKlassenFabrik factory;
    QTreeWidget tree;
    BuildClassTree(tree, factory);
    tree.resize(200, 300);
    tree.show();
    QTreeWidgetItem* rechteck = tree.topLevelItem(0);
    // The method lines must be laid out for their width to count, and children of a collapsed item
    // are not.
    rechteck->setExpanded(true);
    QTreeWidgetItem* longest = rechteck->child(0);
    for (int i = 0; i < rechteck->childCount(); ++i)
        if (rechteck->child(i)->text(0).size() > longest->text(0).size()) longest = rechteck->child(i);
    // Brings the line into view and lets pending layout run, so that the sizes read below are
    // settled.
    tree.scrollToItem(longest);
    QCoreApplication::processEvents();
    // The indentation of a child, its picture and its text.
    const int needed =
        tree.indentation() + tree.iconSize().width() + tree.fontMetrics().horizontalAdvance(longest->text(0));
    // If the line fitted into the panel, the two checks after this one would say nothing about
    // scrolling.
    ASSERT_GT(needed, tree.viewport()->width()) << longest->text(0).toStdString();
    // The column has to hold the whole line; a column squeezed to the panel's width would make Qt
    // shorten the text.
    EXPECT_GE(tree.header()->sectionSize(0), needed);
    EXPECT_GT(tree.horizontalScrollBar()->maximum(), 0);
}

} // namespace
} // namespace qor
