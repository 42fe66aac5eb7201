/*
 * Turns a byte string into the lines of a QOR program, spending one byte for each choice until the
 * input runs out. Names of classes, attributes and methods come from the factory's prototypes, so
 * the text mostly refers to things that exist, with errors mixed in on purpose. The generator
 * declares globals, plans the user methods, writes the main block and only then the method bodies,
 * because calls need the planned signatures. Statements and expressions pick their names from a
 * shared list of visible variables, which grows and shrinks with the method being written. Depth
 * limits and a statement budget keep the output finite.
 */
#include "support/ProgramGenerator.h"

#include "base/UCp1252.h"
#include "classes/UKlassen.h"
#include "runtime/UObjekt.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace qor::fuzz {

namespace {

// What a program can name of one class, read once from the factory's prototypes.
struct TMember {
    std::string Name;
    ValueKind Kind;       // attribute value, or method result (NoValue when none)
    std::int32_t ClassId; // of an object-valued attribute
    std::vector<std::pair<ValueKind, std::int32_t>> Parameters;
};

struct TClass {
    std::string Name;
    std::int32_t Id;
    std::vector<TMember> Attributes;
    std::vector<TMember> Methods;
};

// Built once and never changed afterwards, since TType, TVar and fuer_ keep plain pointers to its
// elements. At least one class must have a prototype: callers draw an index below size() and fall
// back on front().
const std::vector<TClass>& Classes() {
    static const std::vector<TClass> classes = [] {
        std::vector<TClass> out;
        const TKlassenFabrik factory;
        for (const TClassInfo& info : ClassTable()) {
            const TObjekt* prototype = factory.FindPrototype(info.Name);
            if (!prototype) continue;
            TClass c{std::string(info.Name), info.ClassId, {}, {}};
            for (const auto& a : prototype->Attributes())
                if (!a->Hidden) c.Attributes.push_back({a->Name, a->Value.Kind(), a->ClassId, {}});
            for (const auto& m : prototype->Methods()) {
                if (m->Hidden) continue;
                // A method without result is stored as NoValue, which is what ClassMethodCall
                // looks for; Bool looks for Boolean results instead.
                TMember member{m->Name, m->Result ? m->Result->Kind : ValueKind::NoValue, 0, {}};
                for (const TParameter& p : m->Parameters)
                    member.Parameters.emplace_back(p.Kind, p.ClassId);
                c.Methods.push_back(std::move(member));
            }
            out.push_back(std::move(c));
        }
        return out;
    }();
    return classes;
}

// Class is set exactly when Kind is Objekt. TypeName and the tests on Type.Class depend on this,
// so the two must change together.
struct TType {
    ValueKind Kind = ValueKind::Integer;
    const TClass* Class = nullptr; // for Objekt
};

struct TVar {
    std::string Name;
    TType Type;
};

struct TUserParameter {
    std::string Name;
    TType Type;
    bool ByReference;
};

struct TUserMethod {
    std::string Name;
    std::vector<TUserParameter> Parameters;
    // A "für" block the body leaves open: on that parameter, or (-1) on a local of FuerClass.
    const TClass* FuerClass = nullptr;
    // Index into Parameters; it means something only while FuerClass is set.
    int FuerParameter = -1;
};

constexpr std::array<ValueKind, 5> kPlainKinds = {ValueKind::Integer, ValueKind::Real, ValueKind::Boolean,
                                                  ValueKind::String, ValueKind::Char};

// Takes the kinds of kPlainKinds only: whatever is not named here comes out as Char. TypeName
// sends object types to their class name before they can get here.
std::string_view TypeKeyword(ValueKind kind) {
    switch (kind) {
    case ValueKind::Integer: return "Integer";
    case ValueKind::Real: return "Real";
    case ValueKind::Boolean: return "Boolean";
    case ValueKind::String: return "String";
    default: return "Char";
    }
}

// From this statement depth on, Statement draws only from its first four cases. Loops therefore
// start at depths 0 to 8, and each of these has a counter of its own.
constexpr int kMaxDepth = 9;
// Budgets count calls of Statement over all nested blocks of one body, including those that end up
// writing nothing.
constexpr int kMainStatements = 250;
constexpr int kMethodStatements = 60;
constexpr int kMaxExpressionDepth = 4;

// Writes one program and is then used up, because Make moves the lines out. Each choice advances
// pos_, so adding, dropping or reordering a draw changes the program that a given input stands
// for.
class TGenerator {
public:
    explicit TGenerator(std::string_view bytes) : bytes_(bytes) {}

    std::vector<std::string> Make() {
        lines_.emplace_back("// QOR 1.5 - Programm");
        // tiefe and the z counters are written with Emit, not Declare, so they never enter
        // visible_ and ordinary assignments cannot pick them. Only the recursion guard, the loops
        // and, when no Integer variable is visible, a deliberate error write to them.
        Emit("tiefe: Integer");
        for (int i = 0; i < kCounters; ++i)
            Emit("z" + std::to_string(i) + ": Integer");
        const int globals = 2 + static_cast<int>(Below(9));
        for (int i = 0; i < globals; ++i)
            Declare("g");
        // Planning comes before any body is written, so that the main block and the methods can
        // call every method, later ones and themselves included.
        const int methods = static_cast<int>(Below(5));
        for (int i = 0; i < methods; ++i)
            PlanMethod(i);
        // Drawn before the main block, which may spend the rest of the input; after that the
        // answer would be false each time.
        const bool methodsFirst = Sometimes(3);
        const auto mainStart = static_cast<std::ptrdiff_t>(lines_.size());
        statementsLeft_ = kMainStatements;
        Block(0);
        const auto methodsStart = static_cast<std::ptrdiff_t>(lines_.size());
        WriteMethods();
        if (methodsFirst)
            std::rotate(lines_.begin() + mainStart, lines_.begin() + methodsStart, lines_.end());
        return std::move(lines_);
    }

private:
    static constexpr int kCounters = kMaxDepth + 1;

    // ---- choices: an input that has run out answers 0, which is always the plainest choice
    std::uint32_t Below(std::uint32_t n) {
        // One draw spends one byte, so for n above 256 the result still ends at 255: Below(1000)
        // gives 0 to 255. n must not be 0 while bytes are left.
        if (pos_ >= bytes_.size()) return 0;
        return static_cast<unsigned char>(bytes_[pos_++]) % n;
    }
    // Tests for the last value rather than 0, so an input that has run out answers no for every n
    // above 1. Sometimes(3) is true for the bytes 2, 5, 8 and so on.
    bool Sometimes(std::uint32_t n) { return Below(n) == n - 1; }
    bool Exhausted() const { return pos_ >= bytes_.size(); }
    // An empty list gives null and spends no byte. The list may be a temporary, since the result
    // points at the element and not into the list.
    template <class T> const T* Pick(const std::vector<const T*>& from) {
        return from.empty() ? nullptr : from[Below(static_cast<std::uint32_t>(from.size()))];
    }

    void Emit(const std::string& text) {
        lines_.push_back(std::string(2 * static_cast<std::size_t>(indent_), ' ') + text);
    }

    // ---- declarations
    TType PickType() {
        // An exhausted input gets Integer here, as both draws answer 0.
        if (Below(2) == 0) return {kPlainKinds[Below(kPlainKinds.size())], nullptr};
        const auto& classes = Classes();
        const TClass* cls = &classes[Below(static_cast<std::uint32_t>(classes.size()))];
        // Every window repaints after each name statement; a few go a long way.
        if (cls->Id == kIdFenster && !Sometimes(4)) cls = &classes.front();
        return {ValueKind::Objekt, cls};
    }
    static std::string TypeName(const TType& type) {
        return type.Class ? type.Class->Name : std::string(TypeKeyword(type.Kind));
    }
    // One running number serves all prefixes, as in g0, g1, p2, l3, so a parameter or local never
    // hides a global.
    std::string FreshName(const char* prefix) { return prefix + std::to_string(names_++); }

    // One declaration line of one to three names.
    void Declare(const char* prefix) {
        // The names share one type and become visible at once, for example "g0, g1: Real". A
        // caller that opens a scope has to cut visible_ back itself.
        const TType type = PickType();
        std::string line;
        const int count = 1 + static_cast<int>(Below(3));
        for (int i = 0; i < count; ++i) {
            TVar v{FreshName(prefix), type};
            line += (i ? ", " : "") + v.Name;
            visible_.push_back(std::move(v));
        }
        Emit(line + ": " + TypeName(type));
    }

    // ---- user methods
    void PlanMethod(int index) {
        TUserMethod m{"m" + std::to_string(index), {}, nullptr, -1};
        const int groups = static_cast<int>(Below(4));
        for (int g = 0; g < groups; ++g) {
            const bool byReference = Below(2) == 1;
            TType type = PickType();
            // Objects are passed by reference only, so a by-value group that drew a class turns
            // into Integer. UserMethodCall relies on it when it builds by-value arguments with
            // Value, which knows no objects.
            if (type.Class && !byReference) type = {ValueKind::Integer, nullptr};
            const int count = 1 + static_cast<int>(Below(2));
            for (int i = 0; i < count; ++i)
                m.Parameters.push_back({FreshName("p"), type, byReference});
        }
        if (Sometimes(3)) {
            // The last object parameter wins. Without one, FuerClass is drawn freely and
            // WriteMethods declares a local of that class for the block.
            for (int i = 0; i < static_cast<int>(m.Parameters.size()); ++i)
                if (m.Parameters[i].Type.Class) m.FuerParameter = i;
            m.FuerClass = m.FuerParameter >= 0
                              ? m.Parameters[m.FuerParameter].Type.Class
                              : &Classes()[Below(static_cast<std::uint32_t>(Classes().size()))];
        }
        methods_.push_back(std::move(m));
    }

    void WriteMethods() {
        for (const TUserMethod& m : methods_) {
            std::string head = "methode " + m.Name;
            if (!m.Parameters.empty() || Below(2)) {
                head += "(";
                for (std::size_t i = 0; i < m.Parameters.size(); ++i) {
                    const TUserParameter& p = m.Parameters[i];
                    // Neighbours of the same type and passing mode are joined, even if they were
                    // planned as separate groups. Two Integer parameters by reference and a Real
                    // by value give "(var p0, p1: Integer; p2: Real)": the type of a group is
                    // written when the next one starts, and the last type after the loop.
                    const bool newGroup = i == 0 || m.Parameters[i - 1].ByReference != p.ByReference ||
                                          TypeName(m.Parameters[i - 1].Type) != TypeName(p.Type);
                    if (i > 0) head += newGroup ? ": " + TypeName(m.Parameters[i - 1].Type) + "; " : ", ";
                    if (newGroup && p.ByReference) head += "var ";
                    head += p.Name;
                }
                if (!m.Parameters.empty()) head += ": " + TypeName(m.Parameters.back().Type);
                head += ")";
            }
            Emit(head);
            // Parameters and locals are pushed above this mark and cut off again after "ende", so
            // the next method sees just the globals and its own names.
            const std::size_t outer = visible_.size();
            for (const TUserParameter& p : m.Parameters)
                visible_.push_back({p.Name, p.Type});
            ++indent_;
            const int locals = static_cast<int>(Below(3));
            for (int i = 0; i < locals; ++i)
                Declare("l");
            // Makes UserMethodCall guard its calls with tiefe and skip methods that leave a block
            // open.
            inMethod_ = true;
            statementsLeft_ = kMethodStatements;
            Block(1);
            if (m.FuerClass) {
                std::string object;
                if (m.FuerParameter >= 0) {
                    object = m.Parameters[static_cast<std::size_t>(m.FuerParameter)].Name;
                } else {
                    object = FreshName("l");
                    Emit(object + ": " + m.FuerClass->Name);
                }
                // Written last and without "*für": the block goes on at the place of the call,
                // where FuerBody writes its statements and the closing line.
                Emit(std::string("für "_cp) + object);
            }
            inMethod_ = false;
            --indent_;
            Emit("ende");
            visible_.resize(outer);
        }
    }

    // ---- statements
    void Block(int depth) {
        // The main level gets 1 to 12 statements, a nested one 1 to 4. The loop stops early when
        // the input or the budget runs out, so a block may stay empty while its closing line still
        // follows.
        const int count = 1 + static_cast<int>(Below(depth == 0 ? 12 : 4));
        for (int i = 0; i < count && !Exhausted() && statementsLeft_ > 0; ++i)
            Statement(depth);
    }

    // Opens a block, runs its body a level deeper and closes it with end (unless an error on purpose
    // leaves the end out).
    void Nested(int depth, const std::string& open, const std::string& end, bool loop,
                const std::string& first = {}) {
        Emit(open);
        ++indent_;
        if (!first.empty()) Emit(first);
        // loops_ counts the loops around the current statement; Statement asks for it before it
        // declares a variable that a loop refuses.
        if (loop) ++loops_;
        Block(depth + 1);
        if (loop) --loops_;
        --indent_;
        if (!Sometimes(80)) Emit(end);
    }

    // Blocks inside a body have growing depths, so nested loops there never share a counter: a
    // loop at depth 2 counts in z2, one inside it in z3 or higher, and the inner reset to 0 leaves
    // the outer count alone.
    std::string Counter(int depth) { return "z" + std::to_string(depth % kCounters); }

    void Statement(int depth) {
        // Counted before anything is chosen, so a statement that finds no fitting variable uses up
        // budget too.
        --statementsLeft_;
        if (Sometimes(40)) return DeliberateError();
        const bool deep = depth >= kMaxDepth;
        // The order of the cases matters, since the first four are what remains at the depth
        // limit. Of these only a call to a method that leaves its block open leads to another
        // Block, and that happens once, because fuer_ is set inside it.
        switch (Below(deep ? 4 : 13)) {
        case 0: return Assignment();
        case 1: return MemberAssignment();
        case 2: return ClassMethodCall();
        case 3: return UserMethodCall(depth);
        case 4: return Nested(depth, "wiederhole " + std::to_string(Below(4)) + " mal", "*wiederhole", true);
        // A loop with its condition at the top, in one of two spellings. The counter test is
        // joined with "und", so the random condition can end the loop sooner but not prolong it:
        // with "z0 < 3" the third turn raises z0 to 3 and the next test fails.
        case 5: {
            const std::string z = Counter(depth);
            Emit(z + " := 0");
            const std::string condition = z + " < " + std::to_string(1 + Below(4)) + " und (" + Bool(1) + ")";
            const bool head = Below(2) == 1;
            // The counter moves first thing in the body.
            return Nested(depth, head ? "wiederhole solange " + condition : "solange " + condition + " tue",
                          head ? "*wiederhole" : "*solange", true, z + " := " + z + " + 1");
        }
        // The condition stands at the bottom, so the body runs at least once. "bis" ends the loop
        // when true and takes "oder"; "solange" goes on when true and takes "und". In both, the
        // counter caps the turns: with the bound 2, z reaches 2 in the second turn and the loop
        // ends whatever the random part says.
        case 6: {
            const std::string z = Counter(depth);
            Emit(z + " := 0");
            Emit("wiederhole");
            ++indent_;
            ++loops_;
            Emit(z + " := " + z + " + 1");
            Block(depth + 1);
            --loops_;
            --indent_;
            if (Below(2))
                Emit("*wiederhole bis " + z + " >= " + std::to_string(1 + Below(3)) + " oder (" + Bool(1) +
                     ")");
            else
                Emit("*wiederhole solange " + z + " < " + std::to_string(1 + Below(3)) + " und (" + Bool(1) +
                     ")");
            return;
        }
        case 7:
        case 8: {
            Emit("wenn " + Bool(0) + " dann");
            ++indent_;
            Block(depth + 1);
            --indent_;
            if (Below(2)) {
                Emit("sonst");
                ++indent_;
                Block(depth + 1);
                --indent_;
            }
            if (!Sometimes(80)) Emit("*wenn");
            return;
        }
        case 9: return Fuer(depth);
        case 10: return ObjectAssignment();
        case 11:
            // Ended by the step limit alone.
            if (Sometimes(3)) return Nested(depth, "wiederhole immer", "*wiederhole", true);
            return Assignment();
        case 12:
            // The name is not added to visible_, so later statements do not refer to a variable
            // whose declaration is refused.
            if (loops_ > 0 && Sometimes(4)) return Emit(FreshName("d") + ": Integer"); // refused in a loop
            [[fallthrough]];
        default: return Assignment();
        }
    }

    std::vector<const TVar*> VarsOf(ValueKind kind, const TClass* cls = nullptr) const {
        // The pointers lead into visible_ and break when it grows or shrinks, so they must be used
        // up before the next declaration. Without cls, the kind Objekt matches variables of every
        // class.
        std::vector<const TVar*> out;
        for (const TVar& v : visible_)
            if (v.Type.Kind == kind && (!cls || v.Type.Class == cls)) out.push_back(&v);
        return out;
    }
    std::vector<const TVar*> ObjectVars(std::int32_t acceptedBy) const {
        // Accepts whatever class ClassIdAccepted lets through for a method's parameter, while
        // VarsOf asks for the very same class.
        std::vector<const TVar*> out;
        for (const TVar& v : visible_)
            if (v.Type.Class && ClassIdAccepted(v.Type.Class->Id, acceptedBy)) out.push_back(&v);
        return out;
    }

    // A name that can be written: a variable or an attribute of an object variable, of that kind.
    std::string Designator(ValueKind kind) {
        // Gathers finished texts such as "g0", "g1.name" or, inside "für", the bare attribute
        // name, and draws one. An empty result means nothing fits: expressions then use another
        // value, statements write nothing.
        std::vector<std::string> options;
        for (const TVar* v : VarsOf(kind))
            options.push_back(v->Name);
        for (const TVar& v : visible_) {
            if (!v.Type.Class) continue;
            for (const TMember& a : v.Type.Class->Attributes)
                if (a.Kind == kind) options.push_back(v.Name + "." + a.Name);
        }
        if (fuer_)
            for (const TMember& a : fuer_->Attributes)
                if (a.Kind == kind) options.push_back(a.Name);
        if (options.empty()) return {};
        return options[Below(static_cast<std::uint32_t>(options.size()))];
    }

    void Assignment() {
        const ValueKind kind = kPlainKinds[Below(kPlainKinds.size())];
        const auto vars = VarsOf(kind);
        if (const TVar* v = Pick(vars)) Emit(v->Name + " := " + Value(kind, 0));
    }

    void MemberAssignment() {
        // Below(4) leaves out Char, the last entry of kPlainKinds.
        const ValueKind kind = kPlainKinds[Below(4)];
        const std::string target = Designator(kind);
        if (!target.empty()) Emit(target + " := " + Value(kind, 0));
    }

    void ObjectAssignment() {
        std::vector<const TVar*> objects = VarsOf(ValueKind::Objekt);
        const TVar* a = Pick(objects);
        if (!a) return;
        // This list holds at least the variable a itself, so Pick cannot give null here; the
        // result may be an assignment of a variable to itself.
        const auto same = VarsOf(ValueKind::Objekt, a->Type.Class);
        Emit(a->Name + " := " + Pick(same)->Name);
    }

    // Arguments for a class method; empty with ok false when an object argument has no candidate.
    std::string Arguments(const std::vector<std::pair<ValueKind, std::int32_t>>& parameters, bool& ok) {
        std::string text = "(";
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            if (i) text += ", ";
            const auto [kind, classId] = parameters[i];
            if (kind == ValueKind::Objekt) {
                const TVar* v = Pick(ObjectVars(classId));
                if (!v) {
                    // One missing object drops the whole call, so the caller must look at ok
                    // before it uses the text.
                    ok = false;
                    return {};
                }
                text += v->Name;
            } else {
                text += Value(kind, 1);
            }
        }
        return text + ")";
    }

    // A call of a class method without result, on an object variable or (inside "für") on the object.
    void ClassMethodCall() {
        const auto objects = VarsOf(ValueKind::Objekt);
        // With no object variable in sight the "für" object is the only choice; otherwise a draw
        // decides between them.
        const bool onFuer = fuer_ && (objects.empty() || Below(2));
        const TClass* cls = onFuer ? fuer_ : nullptr;
        std::string prefix;
        if (!onFuer) {
            const TVar* v = Pick(objects);
            if (!v) return;
            cls = v->Type.Class;
            prefix = v->Name + ".";
        }
        std::vector<const TMember*> methods;
        for (const TMember& m : cls->Methods)
            if (m.Kind == ValueKind::NoValue) methods.push_back(&m);
        const TMember* m = Pick(methods);
        if (!m) return;
        bool ok = true;
        const std::string arguments = Arguments(m->Parameters, ok);
        if (ok) Emit(prefix + m->Name + arguments);
    }

    void UserMethodCall(int depth) {
        if (methods_.empty()) return;
        const TUserMethod& m = methods_[Below(static_cast<std::uint32_t>(methods_.size()))];
        // A method that leaves a block open is called where its block can follow.
        if (m.FuerClass && (inMethod_ || fuer_)) return;
        // The text is collected first and emitted at the end, so the returns below leave no
        // half-written call behind, though the bytes drawn so far are spent.
        std::string call = m.Name;
        {
            call += "(";
            for (std::size_t i = 0; i < m.Parameters.size(); ++i) {
                const TUserParameter& p = m.Parameters[i];
                if (i) call += ", ";
                if (!p.ByReference) {
                    call += Value(p.Type.Kind, 1);
                } else if (p.Type.Class) {
                    // A reference argument needs a variable of exactly the parameter's class,
                    // unlike the arguments of class methods.
                    const auto same = VarsOf(ValueKind::Objekt, p.Type.Class);
                    std::string argument = same.empty() ? std::string() : Pick(same)->Name;
                    // A colour parameter may be bound to a figure's colour attribute.
                    if (p.Type.Class->Id == kIdFarbe && (argument.empty() || Below(2))) {
                        // The loop has no break: the last matching variable supplies the argument
                        // and replaces the one picked above.
                        for (const TVar& v : visible_)
                            if (v.Type.Class && v.Type.Class->Id % 2 == 0) argument = v.Name + ".randfarbe";
                    }
                    if (argument.empty()) return;
                    call += argument;
                } else {
                    // By reference there must be a name that can be written, so an expression or
                    // literal will not do.
                    const std::string argument = Designator(p.Type.Kind);
                    if (argument.empty()) return;
                    call += argument;
                }
            }
            call += ")";
        }
        if (!inMethod_) {
            Emit(call);
            // The call has opened a "für" block in the program, so its body has to come directly
            // after it.
            if (m.FuerClass) FuerBody(depth, m.FuerClass);
            return;
        }
        // Recursion and calls between methods, as deep as the counter lets them.
        Emit("wenn tiefe < " + std::to_string(1 + Below(6)) + " dann");
        ++indent_;
        // Raised before the call and lowered after it, so tiefe tells how many guarded calls are
        // active. With the guard "tiefe < 3", calls pass at 0, 1 and 2 and are skipped at 3.
        Emit("tiefe := tiefe + 1");
        Emit(call);
        Emit("tiefe := tiefe - 1");
        --indent_;
        Emit("*wenn");
    }

    void Fuer(int depth) {
        // fuer_ remembers one block only, so a "für" inside another becomes an assignment.
        if (fuer_) return Assignment();
        const auto objects = VarsOf(ValueKind::Objekt);
        const TVar* v = Pick(objects);
        if (!v) return;
        const TClass* cls = v->Type.Class;
        std::string object = v->Name;
        // Now and then the block is on an object attribute (a figure's colour).
        for (const TMember& a : cls->Attributes) {
            if (a.Kind == ValueKind::Objekt && Sometimes(3)) {
                object += "." + a.Name;
                // From here on cls must describe the attribute's object and not the variable's, as
                // FuerBody offers the members of this class without a prefix.
                cls = &ClassById(a.ClassId);
                break;
            }
        }
        Emit(std::string("für "_cp) + object);
        FuerBody(depth, cls);
    }

    static const TClass& ClassById(std::int32_t id) {
        for (const TClass& c : Classes())
            if (c.Id == id) return c;
        return Classes().front();
    }

    void FuerBody(int depth, const TClass* cls) {
        ++indent_;
        // While this is set, Designator and ClassMethodCall also use the bare members of cls. It
        // goes back to null and not to an earlier value, so callers must not get here with a block
        // already open.
        fuer_ = cls;
        Block(depth + 1);
        fuer_ = nullptr;
        --indent_;
        if (!Sometimes(80)) Emit(std::string("*für"_cp));
    }

    void DeliberateError() {
        const auto ints = VarsOf(ValueKind::Integer);
        const auto reals = VarsOf(ValueKind::Real);
        const std::string i = ints.empty() ? "tiefe" : Pick(ints)->Name;
        // Some of these are well-formed and fail only through their values, such as dividing by i
        // - i. Others use unknown names, mix types, leave parentheses open or place block lines
        // out of turn; a "*wenn" drawn inside a "wenn" closes it early.
        switch (Below(12)) {
        case 0: return Emit(i + " := " + i + " / (" + i + " - " + i + ")");
        case 1: return Emit(i + " := 2147483647 * (" + Int(1) + " + 2)");
        case 2: return Emit((reals.empty() ? i : Pick(reals)->Name) + " := sqrt(0 - 1.5)");
        case 3: return Emit("unbekannt := 1");
        case 4: return Emit(i + " := 'text'");
        case 5: return Emit("*wenn");
        case 6: return Emit("sonst");
        case 7: return Emit("*solange");
        case 8: return Emit(std::string("für "_cp) + i);
        case 9: return Emit(i + " := " + i + ".links");
        case 10: return Emit(std::string("*für"_cp));
        default:
            if (!methods_.empty()) return Emit(methods_.front().Name + "(1, ");
            return Emit(i + " := (1 + 2");
        }
    }

    // ---- expressions
    std::string Value(ValueKind kind, int depth) {
        // Objects must not be asked for here, as the default case answers with a Char. The depth
        // counts expression nesting and has nothing to do with statement depth.
        switch (kind) {
        case ValueKind::Integer: return Int(depth);
        case ValueKind::Real: return Real(depth);
        case ValueKind::Boolean: return Bool(depth);
        case ValueKind::String: return Text(depth);
        default: {
            const auto chars = VarsOf(ValueKind::Char);
            return chars.empty() ? std::string("'c'") : Pick(chars)->Name;
        }
        }
    }

    std::string Int(int depth) {
        // At the depth limit only the first three cases remain, and none of them calls itself
        // again, so new recursive cases belong after them. An exhausted input gives "0".
        const bool leaf = depth >= kMaxExpressionDepth;
        switch (Below(leaf ? 3 : 9)) {
        case 0: return std::to_string(Below(10));
        case 1: {
            const std::string d = Designator(ValueKind::Integer);
            return d.empty() ? std::to_string(Below(100)) : d;
        }
        case 2: {
            // Now and then a value at the edge of a fault.
            static constexpr std::array<const char*, 5> kEdges = {"2147483647", "1000000", "0", "65536",
                                                                  "46341"};
            // 46341 * 46341 is 2147488281, just above 2147483647, and 65536 squared is further
            // beyond it, so products of these values leave the 32-bit range.
            return Sometimes(4) ? kEdges[Below(kEdges.size())] : std::to_string(Below(1000));
        }
        case 3: {
            static constexpr std::array<const char*, 4> kOps = {" + ", " - ", " * ", " / "};
            const char* op = kOps[Below(kOps.size())];
            // Mostly a divisor that is not 0.
            if (op == kOps[3] && !Sometimes(8)) return Int(depth + 1) + op + std::to_string(1 + Below(9));
            return Int(depth + 1) + op + Int(depth + 1);
        }
        case 4: return "(" + Int(depth + 1) + ")";
        case 5: return "-(" + Int(depth + 1) + ")";
        case 6: return std::string(Below(2) ? "round(" : "trunc(") + Real(depth + 1) + ")";
        case 7: return "zufall(" + Int(depth + 1) + ", " + Int(depth + 1) + ")";
        default: return "(" + Int(depth + 1) + ") * " + std::to_string(Below(50));
        }
    }

    std::string Real(int depth) {
        // The leaf cases may still call Int one level deeper, but that is past the limit too and
        // ends there.
        const bool leaf = depth >= kMaxExpressionDepth;
        switch (Below(leaf ? 3 : 7)) {
        case 0: return std::to_string(Below(10)) + "." + std::to_string(Below(100));
        case 1: {
            const std::string d = Designator(ValueKind::Real);
            return d.empty() ? Int(depth + 1) : d;
        }
        case 2: return Int(depth + 1);
        case 3: {
            static constexpr std::array<const char*, 4> kOps = {" + ", " - ", " * ", " / "};
            return Real(depth + 1) + kOps[Below(kOps.size())] + Real(depth + 1);
        }
        case 4: {
            static constexpr std::array<const char*, 6> kFunctions = {"sin",    "cos", "tan",
                                                                      "arctan", "abs", "sqrt"};
            return std::string(kFunctions[Below(kFunctions.size())]) + "(" + Real(depth + 1) + ")";
        }
        // The exponent is normally at most 19. One draw in eight widens it, up to 255, as Below
        // spends a single byte.
        case 5: return "1e" + std::to_string(Sometimes(8) ? Below(400) : Below(20));
        default: return "(" + Real(depth + 1) + ")";
        }
    }

    std::string Bool(int depth) {
        const bool leaf = depth >= kMaxExpressionDepth;
        static constexpr std::array<const char*, 6> kComparisons = {" < ",  " > ",  " = ",
                                                                    " <> ", " <= ", " >= "};
        switch (Below(leaf ? 3 : 8)) {
        case 0: return Below(2) ? "wahr" : "falsch";
        case 1: {
            const std::string d = Designator(ValueKind::Boolean);
            return d.empty() ? "wahr" : d;
        }
        case 2:
            // Passing the limit as depth makes both sides leaves, so this comparison stays short
            // at every level and is fit for the leaf cases.
            return Int(kMaxExpressionDepth) + kComparisons[Below(kComparisons.size())] +
                   Int(kMaxExpressionDepth);
        case 3: return Int(depth + 1) + kComparisons[Below(kComparisons.size())] + Int(depth + 1);
        case 4: return Real(depth + 1) + kComparisons[Below(kComparisons.size())] + Real(depth + 1);
        case 5: return "(" + Bool(depth + 1) + (Below(2) ? ") und (" : ") oder (") + Bool(depth + 1) + ")";
        case 6: return "nicht (" + Bool(depth + 1) + ")";
        default: {
            // A class method with a Boolean result (the turtle's probes).
            for (const TVar& v : visible_) {
                if (!v.Type.Class) continue;
                // Each parameterless method with a Boolean result gets its own draw, and the first
                // hit is taken. Without a hit the answer is "wahr".
                for (const TMember& m : v.Type.Class->Methods)
                    if (m.Kind == ValueKind::Boolean && m.Parameters.empty() && Below(2))
                        return v.Name + "." + m.Name + "()";
            }
            return "wahr";
        }
        }
    }

    std::string Text(int depth) {
        const bool leaf = depth >= kMaxExpressionDepth;
        // The longer cases each start with another Text, so the leftmost operand of a chain is a
        // text literal or a String name, also when numbers are appended.
        switch (Below(leaf ? 2 : 5)) {
        case 0: return "'t" + std::to_string(Below(10)) + "'";
        case 1: {
            const std::string d = Designator(ValueKind::String);
            return d.empty() ? "''" : d;
        }
        case 2: return Text(depth + 1) + " + " + Int(depth + 1);
        case 3: return Text(depth + 1) + " + " + Real(depth + 1);
        default: return Text(depth + 1) + " + " + Text(depth + 1);
        }
    }

    // Only a view: the caller's bytes must stay alive until Make returns.
    std::string_view bytes_;
    std::size_t pos_ = 0;
    std::vector<std::string> lines_;
    std::vector<TVar> visible_;
    // Complete before the first statement is written and unchanged after that, so references to
    // its elements stay valid while bodies are generated.
    std::vector<TUserMethod> methods_;
    const TClass* fuer_ = nullptr;
    int indent_ = 0;
    int loops_ = 0;
    int names_ = 0;
    // Set anew for the main block and for each method, so a long main block takes nothing from the
    // methods' budget.
    int statementsLeft_ = 0;
    bool inMethod_ = false;
};

} // namespace

// The same bytes give the same lines. An empty input gives 14: the header, tiefe, z0 to z9 and the
// Integer variables g0 and g1, with no statements.
std::vector<std::string> GenerateProgram(std::string_view bytes) {
    return TGenerator(bytes).Make();
}

} // namespace qor::fuzz
