#pragma once
// A small language object for the runtime tests: counts its destructions, records the attributes
// it was told about and has one method that adds two integers.

#include "base/UCp1252.h"
#include "runtime/UObjekt.h"

#include <string>
#include <vector>

namespace qor::test {

class TProbe : public TObjekt {
public:
    static inline int Destroyed = 0;
    static constexpr std::int32_t kClassId = 3;
    static constexpr std::int32_t kAdd = 1;

    TProbe(std::string_view name, bool asBasePart, TObjekt* owner) : TObjekt(name, owner) {
        SetClassId(kClassId);
        SetTypeName("PROBE");
        RegisterMethod("addiere", kAdd, ValueKind::Integer)
            .AddParameter("a", ValueKind::Integer, 0)
            .AddParameter("b", ValueKind::Integer, 0);
        Rot = &RegisterAttribute("rot", ValueKind::Integer);
        Hoehe = &RegisterAttribute("höhe"_cp, ValueKind::Integer);
        MakeSetters(asBasePart);
    }
    ~TProbe() override { ++Destroyed; }

    void AttributeChanged(TAttribut* attribute) override { Changes.push_back(attribute); }
    void CallMethod(std::int32_t number, TStack& stack) override {
        if (number != kAdd) return;
        const std::int32_t b = stack.PopInteger();
        const std::int32_t a = stack.PopInteger();
        stack.PushInteger(a + b);
    }
    void Draw(TDrawCanvas&) override {}
    std::unique_ptr<TObjekt> Clone(std::string_view name, TObjekt* owner) const override {
        auto copy = std::make_unique<TProbe>(name, false, owner);
        copy->Assign(*this);
        return copy;
    }
    void Assign(const TObjekt& source) override {
        TObjekt::Assign(source);
        const auto& probe = dynamic_cast<const TProbe&>(source);
        Rot->Value.SetInteger(probe.Rot->Value.AsInteger());
        Hoehe->Value.SetInteger(probe.Hoehe->Value.AsInteger());
        ++AssignCount;
    }

    // Entries for the tests to reach directly.
    using TObjekt::RegisterAttribute;
    using TObjekt::RegisterMethod;
    using TObjekt::RegisterObjectAttribute;

    TAttribut* Rot;
    TAttribut* Hoehe;
    std::vector<TAttribut*> Changes;
    int AssignCount = 0;
    std::int32_t Tag = 0;
};

// Colour maker for spaces built in the runtime tests: a probe that carries red in "rot", green in
// "höhe" and blue in Tag.
inline std::unique_ptr<TObjekt> MakeProbeColour(std::string_view name, std::int32_t r, std::int32_t g,
                                                std::int32_t b) {
    auto probe = std::make_unique<TProbe>(name, false, nullptr);
    probe->Rot->Value.SetInteger(r);
    probe->Hoehe->Value.SetInteger(g);
    probe->Tag = b;
    return probe;
}

} // namespace qor::test
