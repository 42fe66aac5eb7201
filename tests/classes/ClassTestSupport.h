#pragma once
// Calls and writes on class objects the way the interpreter makes them: arguments pushed in order
// by the kind of each parameter, attribute writes stored and then reported to the owner.

#include "classes/UFarbe.h"
#include "classes/UFigur.h"
#include "drawing/UDrawCanvas.h"
#include "drawing/UPlatform.h"
#include "drawing/testing/UFakePlatform.h"
#include "runtime/UObjekt.h"
#include "runtime/UStack.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qor::test {

// One argument: a number for Integer and Real parameters, an object for Objekt ones.
struct TArg {
    TArg(int number) : Number(number) {}
    TArg(double number) : Number(number) {}
    TArg(TObjekt* object) : Object(object) {}
    double Number = 0;
    TObjekt* Object = nullptr;
};

inline void PushArgument(TStack& stack, const TParameter& parameter, const TArg& arg) {
    switch (parameter.Kind) {
    case ValueKind::Integer: stack.PushInteger(static_cast<std::int32_t>(arg.Number)); break;
    case ValueKind::Real: stack.PushReal(arg.Number); break;
    case ValueKind::Objekt: {
        TVariant value;
        value.SetObject(arg.Object);
        stack.PushCopy(value);
        break;
    }
    default: ADD_FAILURE() << "no argument of kind " << static_cast<int>(parameter.Kind);
    }
}

// Calls the visible method of that name; the stack must be empty afterwards unless it has a result.
inline void Call(TObjekt& object, std::string_view method, std::initializer_list<TArg> args = {}) {
    TMethode* m = object.FindMethod(method);
    ASSERT_NE(m, nullptr) << method;
    ASSERT_EQ(m->Parameters.size(), args.size()) << method;
    TStack stack;
    auto arg = args.begin();
    for (const TParameter& parameter : m->Parameters)
        PushArgument(stack, parameter, *arg++);
    if (m->Category == TMethodCategory::Setter)
        m->CallSetter(stack);
    else
        m->OwnerObject->CallMethod(m->Number, stack);
    EXPECT_EQ(stack.Top(), 0) << method;
}

inline TAttribut& Attribute(const TObjekt& object, std::string_view name) {
    TAttribut* attribute = object.FindAttribute(name);
    if (!attribute) throw std::logic_error("no visible attribute " + std::string(name));
    return *attribute;
}

// An assignment to the attribute: the value is stored, then the owner is told.
inline void Write(TObjekt& object, std::string_view name, std::int32_t value) {
    TAttribut& attribute = Attribute(object, name);
    attribute.Value.SetInteger(value);
    attribute.NotifyOwner();
}
inline void WriteBoolean(TObjekt& object, std::string_view name, bool value) {
    TAttribut& attribute = Attribute(object, name);
    attribute.Value.SetBoolean(value);
    attribute.NotifyOwner();
}
inline void WriteString(TObjekt& object, std::string_view name, std::string_view value) {
    TAttribut& attribute = Attribute(object, name);
    attribute.Value.SetString(value);
    attribute.NotifyOwner();
}
// An object attribute keeps its colour and takes over the given one's.
inline void WriteColour(TObjekt& object, std::string_view name, std::int32_t r, std::int32_t g,
                        std::int32_t b) {
    auto colour = CreateFarbe("c", nullptr, r, g, b);
    Call(object, std::string(name) + "Setzen", {colour.get()});
}

inline TColor ColourOf(const TFarbe& colour) {
    return static_cast<TColor>(colour.ColourValue());
}

inline std::int32_t Read(const TObjekt& object, std::string_view name) {
    return Attribute(object, name).Value.AsInteger();
}

inline std::vector<std::string> Names(const std::vector<std::unique_ptr<TAttribut>>& list, bool visibleOnly) {
    std::vector<std::string> names;
    for (const auto& entry : list)
        if (!visibleOnly || !entry->Hidden) names.push_back(entry->Name);
    return names;
}
inline std::vector<std::string> Names(const std::vector<std::unique_ptr<TMethode>>& list, bool visibleOnly) {
    std::vector<std::string> names;
    for (const auto& entry : list)
        if (!visibleOnly || !entry->Hidden) names.push_back(entry->Name);
    return names;
}

// The box as its integer attributes show it (hidden ones included).
struct TBox {
    std::int32_t Links, Oben, Rechts, Unten, Breite, Hoehe;
    friend bool operator==(const TBox&, const TBox&) = default;
    friend std::ostream& operator<<(std::ostream& out, const TBox& b) {
        return out << "links " << b.Links << " oben " << b.Oben << " rechts " << b.Rechts << " unten "
                   << b.Unten << " breite " << b.Breite << " hoehe " << b.Hoehe;
    }
};
inline constexpr TBox kDefaultBox{-10, 10, 10, -10, 20, 20};
inline TBox BoxOf(const TFigur& figure) {
    return {figure.Links(), figure.Oben(), figure.Rechts(), figure.Unten(), figure.Breite(), figure.Hoehe()};
}

// A surface of a window of the initial size on the fake platform, origin at (224, 192).
struct TFakeSurface {
    TFakeSurface() { surface.Resize(); }
    testing::TFakePlatform platform;
    std::unique_ptr<TZeichenfensterForm> form = platform.CreateZeichenfensterForm();
    TDrawCanvas surface{form->PaintBox(), platform};
    testing::TRecordingCanvas& canvas =
        static_cast<testing::TRecordingCanvas&>(surface.BackBuffer().Canvas());
};

// The fake platform installed for one test; the one before comes back afterwards.
class TFakePlatformInstalled {
public:
    TFakePlatformInstalled() {
        auto fake = std::make_unique<testing::TFakePlatform>();
        platform_ = fake.get();
        previous_ = InstallPlatform(std::move(fake));
    }
    ~TFakePlatformInstalled() { InstallPlatform(std::move(previous_)); }
    testing::TFakePlatform& operator*() const { return *platform_; }
    testing::TFakePlatform* operator->() const { return platform_; }

private:
    testing::TFakePlatform* platform_;
    std::unique_ptr<TPlatform> previous_;
};

} // namespace qor::test
