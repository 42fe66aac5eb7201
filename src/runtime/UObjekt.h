#pragma once
// Objects of the language, seen through two ordered lists: attributes (named values) and methods
// (named callables with described parameters). The same method record describes built-in class
// methods, the built-in functions, the user's methods and the generated attribute setters.

#include "runtime/UDaten.h"
#include "runtime/UStack.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

class TDrawCanvas;
class TObjekt;
class TVarSpace;

// An object of class id actual may stand where expected is asked for when actual is a whole
// multiple of expected (a subclass multiplies its base's id by a further factor).
constexpr bool ClassIdAccepted(std::int32_t actual, std::int32_t expected) {
    return expected != 0 ? actual % expected == 0 : actual == 0;
}

// A formal parameter, or the description of a result (then without a name).
struct TParameter {
    std::string Name;
    ValueKind Kind = ValueKind::NoValue;
    std::int32_t ClassId = 0; // the required class for Objekt, otherwise 0
    bool ByReference = false; // variable parameters of user methods
};

class TAttribut {
public:
    // A new attribute reads false, 0, 0.0, the character 0, the empty text or no object.
    TAttribut(std::string_view name, std::int32_t classId, ValueKind kind, TObjekt* owner);
    TAttribut(const TAttribut&) = delete;
    TAttribut& operator=(const TAttribut&) = delete;
    ~TAttribut();

    bool Hidden = false;
    std::string Name; // as the class spells it
    TObjekt* const Owner;
    TVariant Value;       // its Attribut refers back to this attribute
    std::int32_t ClassId; // class of an Objekt value, otherwise 0

    // Calls the owner's AttributeChanged for this attribute; after every write from outside.
    void NotifyOwner();

    // An object-valued attribute holds a part (a colour) that the attribute's owner object owns
    // and destroys before its attributes.
    void AdoptObject(std::unique_ptr<TObjekt> part);
    TObjekt* Object() const { return Value.Kind() == ValueKind::Objekt ? Value.AsObject() : nullptr; }
    // Destroys the adopted part and leaves the value without object.
    void DestroyPart();

private:
    std::unique_ptr<TObjekt> part_;
};

enum class TMethodCategory : std::uint8_t {
    ClassMethod = 0, // run by the owner object's CallMethod
    Function = 1,    // a built-in function of the variable space
    UserMethod = 2,  // declared in the program, run by jumping to its body
    Setter = 3,      // the generated setter of an attribute
};

// A built-in function: pops its arguments from the stack and pushes its result.
using TFunction = void (*)(TVarSpace& space, TStack& stack);

class TMethode {
public:
    static std::unique_ptr<TMethode> CreateClassMethod(std::string_view name, std::int32_t resultClassId,
                                                       ValueKind resultKind, std::int32_t number,
                                                       TObjekt* owner);
    static std::unique_ptr<TMethode> CreateFunction(ValueKind resultKind, std::int32_t resultClassId,
                                                    TFunction function, TVarSpace* space);
    // The caller sets Name afterwards.
    static std::unique_ptr<TMethode> CreateUserMethod(std::int32_t bodyPosition);
    // One parameter named and typed like the attribute; named after it with "Setzen" appended.
    static std::unique_ptr<TMethode> CreateSetter(TAttribut& attribute);

    TMethode(const TMethode&) = delete;
    TMethode& operator=(const TMethode&) = delete;

    TMethode& AddParameter(std::string_view name, ValueKind kind, std::int32_t classId);
    TMethode& AddParameter(std::string_view name, ValueKind kind, bool byReference, std::int32_t classId);
    // Exact comparison, letter case included.
    const TParameter* FindParameter(std::string_view name) const;

    // Category 3: pops the argument by the kind of the attribute's value, writes it (an object
    // by Assign into the object already held) and notifies the attribute's owner.
    void CallSetter(TStack& stack) const;

    TMethodCategory Category;
    bool Hidden = false;
    std::string Name; // empty for built-in functions
    std::vector<TParameter> Parameters;
    TObjekt* OwnerObject = nullptr;   // category 0
    std::int32_t Number = 0;          // category 0
    std::optional<TParameter> Result; // none when the method returns nothing
    TFunction Function = nullptr;     // category 1
    TVarSpace* Space = nullptr;       // category 1
    std::int32_t BodyPosition = 0;    // category 2
    TAttribut* Attribute = nullptr;   // category 3
    // Category 1 with one Real parameter and a Real result: the same computation on a number, for
    // callers that compute without the stack. Its result may be a NaN or infinite, which Function
    // refuses with its TNumericFault.
    double (*RealFunction)(double) = nullptr;

private:
    explicit TMethode(TMethodCategory category) : Category(category) {}
    void SetResult(ValueKind kind, std::int32_t classId);
};

// The base of every language object.
class TObjekt {
public:
    TObjekt(const TObjekt&) = delete;
    TObjekt& operator=(const TObjekt&) = delete;
    // Destroys the objects held by object-valued attributes, then the attributes, then the methods.
    virtual ~TObjekt();

    // Slot 0: after a write from outside to attribute, or with none after a method changed
    // several values; clamps and re-derives what depends on the value.
    virtual void AttributeChanged(TAttribut* attribute) = 0;
    // Slot 1: runs the method with that number, arguments popped last first; unknown numbers do
    // nothing.
    virtual void CallMethod(std::int32_t number, TStack& stack) = 0;
    // Slot 2.
    virtual void Draw(TDrawCanvas& canvas) = 0;
    // Slot 3: a new object of the same class with this object's state (as a rule through Assign).
    virtual std::unique_ptr<TObjekt> Clone(std::string_view name, TObjekt* owner) const = 0;
    // Slot 4: copies the state of source, an object of the same class; overrides call this first.
    virtual void Assign(const TObjekt& source);

    const std::string& Name() const { return name_; }
    std::string_view TypeName() const { return typeName_; }
    std::int32_t ClassId() const { return classId_; }
    TObjekt* Owner() const { return owner_; }
    bool Drawable() const { return drawable_; }
    bool IsKindOf(std::int32_t classId) const { return ClassIdAccepted(classId_, classId); }

    const std::vector<std::unique_ptr<TAttribut>>& Attributes() const { return attributes_; }
    const std::vector<std::unique_ptr<TMethode>>& Methods() const { return methods_; }

    // First entry, in list order, that is not hidden and whose name equals name with A-Z folded.
    TAttribut* FindAttribute(std::string_view name) const;
    TMethode* FindMethod(std::string_view name) const;

    TAttribut& AddAttribute(std::unique_ptr<TAttribut> attribute);
    TMethode& AddMethod(std::unique_ptr<TMethode> methode);
    // Expires when this object ends. A holder that does not own the object and may outlive it (the
    // "für" block) keeps the token and asks it before every use.
    std::weak_ptr<const void> LifeToken() const;
    // Unless asBasePart: one setter for every attribute not hidden now, in attribute order.
    void MakeSetters(bool asBasePart);

protected:
    TObjekt(std::string_view name, TObjekt* owner);

    void SetClassId(std::int32_t classId) { classId_ = classId; }
    // The class name in capitals, a literal of static storage.
    void SetTypeName(std::string_view typeName) { typeName_ = typeName; }
    void SetDrawable(bool drawable) { drawable_ = drawable; }

    // Class constructors register their entries with these.
    TAttribut& RegisterAttribute(std::string_view name, ValueKind kind, std::int32_t classId = 0);
    TAttribut& RegisterObjectAttribute(std::string_view name, std::int32_t classId,
                                       std::unique_ptr<TObjekt> part);
    TMethode& RegisterMethod(std::string_view name, std::int32_t number,
                             ValueKind resultKind = ValueKind::NoValue, std::int32_t resultClassId = 0);

private:
    std::string name_;
    std::string_view typeName_;
    std::int32_t classId_ = 0;
    TObjekt* owner_;
    std::vector<std::unique_ptr<TAttribut>> attributes_;
    std::vector<std::unique_ptr<TMethode>> methods_;
    bool drawable_ = false;
    mutable std::shared_ptr<const bool> life_; // made by the first LifeToken
};

// Pops the top of the stack into target by target's kind: the typed pop and write for the plain
// kinds, Assign of the popped object into the object target holds for Objekt. Inline: every
// assignment ends here.
inline void StoreFromStack(TVariant& target, TStack& stack) {
    switch (target.Kind()) {
    case ValueKind::Boolean: target.SetBoolean(stack.PopBoolean()); break;
    case ValueKind::Char: target.SetChar(stack.PopChar()); break;
    case ValueKind::Integer: target.SetInteger(stack.PopInteger()); break;
    case ValueKind::Real: target.SetReal(stack.PopReal()); break;
    case ValueKind::String: target.SetString(stack.PopString()); break;
    case ValueKind::Objekt: {
        // An object variable keeps its object; it takes over the state of the given one.
        TObjekt* source = stack.PopObject();
        TObjekt* held = target.AsObject();
        if (source && held && source != held) held->Assign(*source);
        break;
    }
    default: stack.PopVariant(); break;
    }
}

} // namespace qor
