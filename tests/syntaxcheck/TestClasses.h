/*
 * Builds a small fixed set of class prototypes in a constructor and hands out raw pointers to
 * them, by name or by class id. Each prototype gets its methods and attributes first and is moved
 * into the list last. The list owns the prototypes, so a pointer from a lookup is good only as
 * long as the list object lives.
 */
#pragma once
// Classes for the rule tests, shaped like the language's: a figure base with a colour attribute, a
// filled rectangle with methods that return values and objects, a circle, a window whose method takes
// any figure, and the real colour class. The rules only read attribute and method lists, so nothing
// here draws or computes.

#include "base/UCp1252.h"
#include "classes/UFarbe.h"
#include "classes/UKlassen.h"
#include "runtime/UNameFolding.h"
#include "syntaxcheck/UCheckRules.h"

#include <memory>
#include <vector>

namespace qor::test {

class TTestClass : public TObjekt {
public:
    TTestClass(std::string_view typeName, std::int32_t classId) : TObjekt(typeName, nullptr) {
        SetClassId(classId);
        SetTypeName(typeName);
    }
    void AttributeChanged(TAttribut*) override {}
    void CallMethod(std::int32_t, TStack&) override {}
    void Draw(TDrawCanvas&) override {}
    // Yields null, so these prototypes serve for lookup and can't be used to make further objects.
    std::unique_ptr<TObjekt> Clone(std::string_view, TObjekt*) const override { return nullptr; }

    using TObjekt::MakeSetters;
    using TObjekt::RegisterAttribute;
    using TObjekt::RegisterMethod;
    using TObjekt::RegisterObjectAttribute;
};

class TTestClasses : public TCheckClasses {
public:
    TTestClasses() {
        AddFigure("FIGUR", kIdFigur, false);
        AddFigure("RECHTECK", kIdRechteck, true);
        AddFigure("KREIS", kIdKreis, false);
        auto fenster = std::make_unique<TTestClass>("FENSTER", kIdFenster);
        // An object parameter names its class in the last argument; the Integer, Real and String
        // parameters in AddFigure pass 0 there.
        fenster->RegisterMethod("zeichne", 2).AddParameter("Figur", ValueKind::Objekt, kIdFigur);
        fenster->RegisterAttribute("titel", ValueKind::String);
        fenster->MakeSetters(false);
        classes_.push_back(std::move(fenster));
        classes_.push_back(std::make_unique<TFarbe>("FARBE", false, nullptr));
    }

    // Scans in order of insertion, so the first match would win if a name were added twice; an
    // unknown name gives null.
    TObjekt* FindPrototype(std::string_view className) const override {
        for (const auto& c : classes_)
            if (SameNameFolded(c->TypeName(), className)) return c.get();
        return nullptr;
    }
    TObjekt* FindPrototypeById(std::int32_t classId) const override {
        for (const auto& c : classes_)
            if (c->ClassId() == classId) return c.get();
        return nullptr;
    }

private:
    void AddFigure(std::string_view name, std::int32_t classId, bool filled) {
        auto figure = std::make_unique<TTestClass>(name, classId);
        figure->RegisterMethod("verschieben", 1)
            .AddParameter("dx", ValueKind::Integer, 0)
            .AddParameter("dy", ValueKind::Integer, 0);
        figure->RegisterMethod("strecken", 30).AddParameter("Faktor", ValueKind::Real, 0);
        figure->RegisterMethod("beschriften", 40).AddParameter("Text", ValueKind::String, 0);
        figure->RegisterMethod("fläche"_cp, 41, ValueKind::Real);
        // The result class is the figure's own id, so KREIS returns kIdKreis and not the base
        // kIdFigur.
        figure->RegisterMethod("kopie", 42, ValueKind::Objekt, classId);
        figure->RegisterAttribute("links", ValueKind::Integer);
        figure->RegisterAttribute("sichtbar", ValueKind::Boolean);
        // The raw owner pointer stays valid after the move into the list, since moving a
        // unique_ptr leaves the object where it is.
        figure->RegisterObjectAttribute("randfarbe", kIdFarbe,
                                        std::make_unique<TFarbe>("", false, figure.get()));
        // Only RECHTECK passes true, which gives it four attributes where FIGUR and KREIS have
        // three.
        if (filled)
            figure->RegisterObjectAttribute("füllfarbe"_cp, kIdFarbe,
                                            std::make_unique<TFarbe>("", false, figure.get()));
        figure->MakeSetters(false);
        classes_.push_back(std::move(figure));
    }

    std::vector<std::unique_ptr<TObjekt>> classes_;
};

} // namespace qor::test
