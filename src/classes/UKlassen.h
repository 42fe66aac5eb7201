#pragma once
// The class protocol shared by the built-in classes, and the factory that keeps one prototype of
// every class and creates objects by class name.
//
// A class constructor takes (name, asBasePart, owner) and, in order: runs its base's constructor
// with asBasePart set (a direct TObjekt descendant: TObjekt(name, owner)); sets ClassId, TypeName and
// Drawable; registers its methods, then its attributes with their start values (object-valued
// attributes adopt an owned colour); hides inherited entries that do not apply; and finally calls
// MakeSetters(asBasePart), so only the most derived constructor makes the setters.

#include "runtime/UObjekt.h"
#include "runtime/UVariablen.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace qor {

// Class ids: an object of class A stands where class B is expected when A's id is a whole multiple
// of B's. Even ids are figures, multiples of 4 filled figures, 46 (a multiple of 23) the line, 62
// the turtle.
inline constexpr std::int32_t kIdFarbe = 67;
inline constexpr std::int32_t kIdFenster = 41;
inline constexpr std::int32_t kIdFigur = 2;
inline constexpr std::int32_t kIdGefuellteFigur = 4;
inline constexpr std::int32_t kIdRechteck = 16;
inline constexpr std::int32_t kIdQuadrat = 32;
inline constexpr std::int32_t kIdTextfeld = 272;
inline constexpr std::int32_t kIdEllipse = 44;
inline constexpr std::int32_t kIdKreis = 52;
inline constexpr std::int32_t kIdDreieck = 364;
inline constexpr std::int32_t kIdGruppe = 116;
inline constexpr std::int32_t kIdLinie = 46;
inline constexpr std::int32_t kIdTurtle = 62;

// Builds an object of one class as the most derived class.
using TObjectMaker = std::unique_ptr<TObjekt> (*)(std::string_view name, TObjekt* owner);

template <class T> std::unique_ptr<TObjekt> MakeObject(std::string_view name, TObjekt* owner) {
    return std::make_unique<T>(name, false, owner);
}

// Clone of a built-in class: a new object of the most derived class with that name and owner,
// which then takes over the source's state through Assign.
template <class T>
std::unique_ptr<TObjekt> CloneObject(const T& source, std::string_view name, TObjekt* owner) {
    auto copy = std::make_unique<T>(name, false, owner);
    copy->Assign(source);
    return copy;
}

// Writes a class's own integer attribute only when the value differs, so that the variables view
// marks real changes alone.
inline void StoreInteger(TAttribut& attribute, std::int32_t value) {
    if (attribute.Value.Kind() != ValueKind::Integer || attribute.Value.AsInteger() != value)
        attribute.Value.SetInteger(value);
}

// Copies another object's attribute value into a class's own, marked as changed like a write.
inline void CopyValue(TAttribut& to, const TAttribut& from) {
    to.Value.CopyFrom(from.Value);
    to.Value.Changed = true;
}

// One class of the language. Make is none while the class is not built yet; the factory then
// has no prototype for it.
struct TClassInfo {
    std::string_view Name; // the class name in capitals, code page 1252
    std::int32_t ClassId;
    bool Drawable;
    TObjectMaker Make;
};

// The thirteen classes in the factory's fixed order: RECHTECK, QUADRAT, FENSTER, ELLIPSE, KREIS,
// DREIECK, LINIE, TEXTFELD, TURTLE, GRUPPE, FARBE, FIGUR, GEFÜLLTEFIGUR.
std::span<const TClassInfo> ClassTable();

class TKlassenFabrik {
public:
    // One prototype of every class that is built, in the table's order, named by its class name.
    TKlassenFabrik();
    TKlassenFabrik(const TKlassenFabrik&) = delete;
    TKlassenFabrik& operator=(const TKlassenFabrik&) = delete;
    ~TKlassenFabrik();

    // The prototype's Clone with that name and owner, or none. Class names compare with A-Z folded.
    std::unique_ptr<TObjekt> CreateObject(std::string_view className, std::string_view objectName,
                                          TObjekt* owner) const;
    bool ClassExists(std::string_view className) const { return FindPrototype(className) != nullptr; }
    // 0 when no prototype has that class name.
    std::int32_t ClassIdOf(std::string_view className) const;
    // The prototype itself, not a copy.
    TObjekt* FindPrototype(std::string_view className) const;
    TObjekt* FindPrototypeById(std::int32_t classId) const;

    const std::vector<std::unique_ptr<TObjekt>>& Prototypes() const { return prototypes_; }

private:
    std::vector<std::unique_ptr<TObjekt>> prototypes_;
};

// A variable space with all built-ins, its colour constants made of TFarbe.
std::unique_ptr<TVarSpace> CreateVarSpace();

} // namespace qor
