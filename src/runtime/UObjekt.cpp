/*
 * Builds the attribute and method records of a language object and keeps the two lists that own
 * them. Class constructors fill the lists through the Register functions, and MakeSetters then
 * derives a setter method from each visible attribute. Lookup by name walks a list in order and
 * passes over hidden entries. A setter call moves its argument from the stack into the attribute's
 * value and then tells the owning object, which can adjust dependent state. Setters and values
 * point back at their attribute, so attributes are held through unique_ptr and keep their address
 * while the list grows.
 */
#include "runtime/UObjekt.h"

#include "runtime/UNameFolding.h"

#include <algorithm>

namespace qor {

TAttribut::TAttribut(std::string_view name, std::int32_t classId, ValueKind kind, TObjekt* owner)
    : Name(name), Owner(owner), ClassId(classId) {
    Value.SetKind(kind);
    Value.Attribut = this;
}

TAttribut::~TAttribut() = default;

void TAttribut::NotifyOwner() {
    if (Owner) Owner->AttributeChanged(this);
}

void TAttribut::AdoptObject(std::unique_ptr<TObjekt> part) {
    // Adopting a second part destroys the first, so the value is pointed at the new part straight
    // afterwards; until then it would still refer to the old one.
    part_ = std::move(part);
    Value.SetObject(part_.get());
}

void TAttribut::DestroyPart() {
    // Without an adopted part the value is left alone, so an object it merely refers to is not
    // cleared.
    if (!part_) return;
    part_.reset();
    Value.SetObject(nullptr);
}

std::unique_ptr<TMethode> TMethode::CreateClassMethod(std::string_view name, std::int32_t resultClassId,
                                                      ValueKind resultKind, std::int32_t number,
                                                      TObjekt* owner) {
    std::unique_ptr<TMethode> m(new TMethode(TMethodCategory::ClassMethod));
    m->Name = name;
    m->Number = number;
    m->OwnerObject = owner;
    m->SetResult(resultKind, resultClassId);
    return m;
}

std::unique_ptr<TMethode> TMethode::CreateFunction(ValueKind resultKind, std::int32_t resultClassId,
                                                   TFunction function, TVarSpace* space) {
    std::unique_ptr<TMethode> m(new TMethode(TMethodCategory::Function));
    m->Function = function;
    m->Space = space;
    m->SetResult(resultKind, resultClassId);
    return m;
}

std::unique_ptr<TMethode> TMethode::CreateUserMethod(std::int32_t bodyPosition) {
    std::unique_ptr<TMethode> m(new TMethode(TMethodCategory::UserMethod));
    m->BodyPosition = bodyPosition;
    return m;
}

std::unique_ptr<TMethode> TMethode::CreateSetter(TAttribut& attribute) {
    std::unique_ptr<TMethode> m(new TMethode(TMethodCategory::Setter));
    m->Attribute = &attribute;
    // An attribute named Farbe yields the method FarbeSetzen with one parameter Farbe. The setter
    // keeps a plain pointer to the attribute and must not be called once that is gone.
    m->Name = attribute.Name + "Setzen";
    m->AddParameter(attribute.Name, attribute.Value.Kind(), attribute.ClassId);
    return m;
}

void TMethode::SetResult(ValueKind kind, std::int32_t classId) {
    // With NoValue the optional stays empty, which is how callers tell a method without a result.
    if (kind != ValueKind::NoValue) Result = TParameter{{}, kind, classId, false};
}

TMethode& TMethode::AddParameter(std::string_view name, ValueKind kind, std::int32_t classId) {
    return AddParameter(name, kind, false, classId);
}

TMethode& TMethode::AddParameter(std::string_view name, ValueKind kind, bool byReference,
                                 std::int32_t classId) {
    Parameters.push_back(TParameter{std::string(name), kind, classId, byReference});
    return *this;
}

const TParameter* TMethode::FindParameter(std::string_view name) const {
    // The pointer handed out leads into the Parameters vector, so a later AddParameter can
    // invalidate it.
    const auto it = std::find_if(Parameters.begin(), Parameters.end(),
                                 [&](const TParameter& p) { return p.Name == name; });
    return it != Parameters.end() ? &*it : nullptr;
}

void TMethode::CallSetter(TStack& stack) const {
    if (!Attribute) return;
    // The value is written before the owner hears of it, because AttributeChanged works from the
    // new value.
    StoreFromStack(Attribute->Value, stack);
    Attribute->NotifyOwner();
}

TObjekt::TObjekt(std::string_view name, TObjekt* owner) : name_(name), owner_(owner) {}

TObjekt::~TObjekt() {
    // Parts go in a pass of their own, while the attributes of this object all still exist; a
    // part's destructor therefore never meets a half-cleared list.
    for (auto& attribute : attributes_)
        attribute->DestroyPart();
    attributes_.clear();
    methods_.clear();
}

void TObjekt::Assign(const TObjekt&) {}

std::weak_ptr<const void> TObjekt::LifeToken() const {
    // The object holds the only shared_ptr, so the weak tokens expire with it. Later calls return
    // the same token, and objects nobody asks about pay no allocation.
    if (!life_) life_ = std::make_shared<const bool>(true);
    return life_;
}

TAttribut* TObjekt::FindAttribute(std::string_view name) const {
    for (const auto& attribute : attributes_)
        if (!attribute->Hidden && SameNameFolded(attribute->Name, name)) return attribute.get();
    return nullptr;
}

TMethode* TObjekt::FindMethod(std::string_view name) const {
    for (const auto& methode : methods_)
        if (!methode->Hidden && SameNameFolded(methode->Name, name)) return methode.get();
    return nullptr;
}

TAttribut& TObjekt::AddAttribute(std::unique_ptr<TAttribut> attribute) {
    return *attributes_.emplace_back(std::move(attribute));
}

TMethode& TObjekt::AddMethod(std::unique_ptr<TMethode> methode) {
    return *methods_.emplace_back(std::move(methode));
}

void TObjekt::MakeSetters(bool asBasePart) {
    // A class that serves as base part leaves this to the derived class, whose attributes are not
    // registered yet. A second full call would append a second set of setters, and FindMethod
    // would still return the first.
    if (asBasePart) return;
    for (const auto& attribute : attributes_)
        if (!attribute->Hidden) AddMethod(TMethode::CreateSetter(*attribute));
}

TAttribut& TObjekt::RegisterAttribute(std::string_view name, ValueKind kind, std::int32_t classId) {
    return AddAttribute(std::make_unique<TAttribut>(name, classId, kind, this));
}

TAttribut& TObjekt::RegisterObjectAttribute(std::string_view name, std::int32_t classId,
                                            std::unique_ptr<TObjekt> part) {
    TAttribut& attribute = RegisterAttribute(name, ValueKind::Objekt, classId);
    attribute.AdoptObject(std::move(part));
    return attribute;
}

TMethode& TObjekt::RegisterMethod(std::string_view name, std::int32_t number, ValueKind resultKind,
                                  std::int32_t resultClassId) {
    return AddMethod(TMethode::CreateClassMethod(name, resultClassId, resultKind, number, this));
}

} // namespace qor
