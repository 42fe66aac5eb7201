/*
 * Holds the fixed table of language classes and the factory built from it. The factory makes one
 * prototype for each entry that has a maker, in table order, and keeps it for its own lifetime.
 * Lookups walk these prototypes rather than the table, and a new object is the clone of the
 * prototype found by class name.
 */
#include "classes/UKlassen.h"

#include "base/UCp1252.h"
#include "classes/UEllipse.h"
#include "classes/UFarbe.h"
#include "classes/UFenster.h"
#include "classes/UFigur.h"
#include "classes/UGruppe.h"
#include "classes/ULinie.h"
#include "classes/URechteck.h"
#include "classes/UTextfeld.h"
#include "classes/UTurtle.h"
#include "drawing/UDrawCanvas.h"
#include "runtime/UNameFolding.h"

#include <array>

namespace qor {

namespace {

static_assert(kIdTurtle == kTurtleClassId, "the drawing surface keeps turtles apart by this id");

// A class is registered by giving its entry its maker; the order is fixed, visible in the help
// tree, and must not change.
constexpr std::array<TClassInfo, 13> kClasses = {{
    {"RECHTECK", kIdRechteck, true, &MakeObject<TRechteck>},
    {"QUADRAT", kIdQuadrat, true, &MakeObject<TQuadrat>},
    {"FENSTER", kIdFenster, false, &MakeObject<TFenster>},
    {"ELLIPSE", kIdEllipse, true, &MakeObject<TEllipse>},
    {"KREIS", kIdKreis, true, &MakeObject<TKreis>},
    {"DREIECK", kIdDreieck, true, &MakeObject<TDreieck>},
    {"LINIE", kIdLinie, true, &MakeObject<TLinie>},
    {"TEXTFELD", kIdTextfeld, true, &MakeObject<TTextfeld>},
    {"TURTLE", kIdTurtle, true, &MakeObject<TTurtle>},
    {"GRUPPE", kIdGruppe, true, &MakeObject<TGruppe>},
    {"FARBE", kIdFarbe, false, &MakeObject<TFarbe>},
    {"FIGUR", kIdFigur, false, &MakeObject<TFigur>},
    {"GEFÜLLTEFIGUR"_cp, kIdGefuellteFigur, false, &MakeObject<TGefuellteFigur>},
}};

} // namespace

// The span refers to a constant with static lifetime, so it stays valid for the whole program.
std::span<const TClassInfo> ClassTable() {
    return kClasses;
}

TKlassenFabrik::TKlassenFabrik() {
    prototypes_.reserve(kClasses.size());
    // A prototype has no owner and carries its class name as object name, which the help tree
    // shows as the text of the class node.
    for (const auto& info : kClasses)
        if (info.Make) prototypes_.push_back(info.Make(info.Name, nullptr));
}

TKlassenFabrik::~TKlassenFabrik() = default;

// Compares with the prototype's type name, not its object name. The result belongs to the factory
// and must not be deleted or outlive it.
TObjekt* TKlassenFabrik::FindPrototype(std::string_view className) const {
    for (const auto& prototype : prototypes_)
        if (SameNameFolded(prototype->TypeName(), className)) return prototype.get();
    return nullptr;
}

// Needs the exact id, not a multiple: 32 finds QUADRAT and never RECHTECK, although 32 is a
// multiple of 16.
TObjekt* TKlassenFabrik::FindPrototypeById(std::int32_t classId) const {
    for (const auto& prototype : prototypes_)
        if (prototype->ClassId() == classId) return prototype.get();
    return nullptr;
}

std::unique_ptr<TObjekt> TKlassenFabrik::CreateObject(std::string_view className, std::string_view objectName,
                                                      TObjekt* owner) const {
    const TObjekt* prototype = FindPrototype(className);
    return prototype ? prototype->Clone(objectName, owner) : nullptr;
}

// 0 can stand for "no such class" because no entry of the table has that id.
std::int32_t TKlassenFabrik::ClassIdOf(std::string_view className) const {
    const TObjekt* prototype = FindPrototype(className);
    return prototype ? prototype->ClassId() : 0;
}

std::unique_ptr<TVarSpace> CreateVarSpace() {
    return std::make_unique<TVarSpace>(&MakeColourConstant);
}

} // namespace qor
