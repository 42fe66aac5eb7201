/*
 * Runs a program straight from its text: statements are read token by token from the scanner, or
 * taken from a decoded form, and carried out at once. Operands, call results and the records of
 * open loops, conditions and calls share one value stack, and a jump is a change of the scanner's
 * position. The constructor first reads the whole text to declare the user methods, then rewinds;
 * afterwards ExecuteStatement and ExecuteStatements do the running. The first error is kept and
 * ends the run, so the code tests hasError_ after an evaluation before it touches the stack. Names
 * resolve in the object of an open "für" block first, then in the variable space.
 */
#include "interpreter/UInterpreter.h"

#include "base/UCp1252.h"
#include "base/UCriticalSections.h"
#include "base/UNesting.h"
#include "base/UNumericFault.h"
#include "base/URunOptions.h"
#include "interpreter/UOperators.h"
#include "runtime/UNameFolding.h"
#include "runtime/UTypeKeywords.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace qor {

namespace {

using K = TokenKind;
using C = TAblaufsteuerung;

// Expressions.
constexpr std::string_view kVorAndOr = "Vor And/Or wird ein boolescher Wert erwartet.";
constexpr std::string_view kNachAndOr = "Nach And/Or wird ein boolescher Wert erwartet.";
constexpr std::string_view kVorVergleich = "Vor <,>,<=,>=,<>,= wird ein Integer- oder Double-Wert erwartet.";
constexpr std::string_view kNachVergleich =
    "Nach <,>,<=,>=,<>,= wird ein Integer- oder Double-Wert erwartet.";
constexpr std::string_view kVorPlusMinus =
    "Vor Plus/Minus wird ein Integer-, Double- oder String- Wert erwartet.";
constexpr std::string_view kNachPlusMinus =
    "Nach Plus/Minus wird ein Integer-, Double- oder String- Wert erwartet.";
constexpr std::string_view kStringMinus = "Strings können nicht mit \"-\" verknüpft werden."_cp;
constexpr std::string_view kVorMalGeteilt = "Vor Mal/Geteilt wird ein Integer- oder Double- Wert erwartet.";
constexpr std::string_view kNachMalGeteilt =
    "Nach Vor Mal/Geteilt wird ein Integer- oder Double- Wert erwartet.";
constexpr std::string_view kNachMinus = "Nach \"-\" wird ein Integer- oder Double-Termwert erwartet.";
constexpr std::string_view kNachNot = "Nach not wird ein boolescher Wert erwartet.";
constexpr std::string_view kKlammerZuPunkt = " ) erwartet.";
// Begins with a blank because it is joined behind the offending token's raw text.
constexpr std::string_view kKeineZahl = " ist keine zulässige Zahl."_cp;
constexpr std::string_view kKeinSinn = " macht hier keinen Sinn.";
constexpr std::string_view kTypString = "Typ String erwartet.";

// Designators and calls.
constexpr std::string_view kBezeichnerPunkt = "Bezeichner erwartet.";
constexpr std::string_view kBezeichner = "Bezeichner erwartet";
constexpr std::string_view kKeineEigenschaften = " hat keine Eigenschaften/Methoden";
constexpr std::string_view kNichtDerName = " ist nicht der Name eines Attributs/einer Methode von ";
constexpr std::string_view kNachDemPunkt = "Nach dem Punkt wird der Name einer Eigenschaft/Methode erwartet.";
constexpr std::string_view kKeinObjekt = "gibt kein Objekt zurück"_cp;
constexpr std::string_view kNichtsZurueck = " gibt nichts zurück."_cp;
constexpr std::string_view kLinkswert = "Linkswert erwartet.";
constexpr std::string_view kKlammerAuf = "( erwartet.";
constexpr std::string_view kKomma = ", erwartet.";
constexpr std::string_view kKlammerZu = ") erwartet";
constexpr std::string_view kFalscherParameter = "übergebene Parameter hat nicht den richtigen Typ."_cp;

// Statements.
constexpr std::string_view kErwarteAnweisung = "Erwarte Variablendeklaration oder Anweisung.";
constexpr std::string_view kZuweisung = ":= erwartet.";
constexpr std::string_view kAttributZuweisung = "Einem Attribut kann kein Wert zugewiesen werden!";
constexpr std::string_view kDeklarationInSchleife =
    "Variablendeklaration ist nur außerhalb von Wiederholung (wiederhole/solange) zulässig."_cp;
constexpr std::string_view kKommaDoppelpunkt = "Komma oder Doppelpunkt erwartet.";
constexpr std::string_view kVariablentyp = "Variablentyp erwartet";
constexpr std::string_view kMal = " mal erwartet.";
constexpr std::string_view kBis = "bis erwartet.";
constexpr std::string_view kWiederholeOhne =
    "*wiederhole gefunden, ohne dass ein entsprechender Befehl wiederhole vorliegt.";
// No message of its own exists for this case; worded like the one of "*wiederhole".
constexpr std::string_view kSolangeOhne =
    "*solange gefunden, ohne dass ein entsprechender Befehl solange vorliegt.";
constexpr std::string_view kTue = "tue erwartet.";
constexpr std::string_view kDann = "dann erwartet.";
constexpr std::string_view kSonstOhne = "sonst ohne wenn gefunden.";
constexpr std::string_view kWennOhne = "*wenn ohne wenn.";
constexpr std::string_view kFuerGeschachtelt = "Für - Blöcke können nicht geschachtelt werden!"_cp;
constexpr std::string_view kFuerOhneObjekt = "Nach Für wird ein Objekt erwaret!"_cp;
constexpr std::string_view kFuerObjektWeg =
    "Das Objekt des Für-Blocks gibt es nicht mehr (es war lokal in einer beendeten Methode)."_cp;
constexpr std::string_view kProgrammende =
    "Programmende war erreicht, obwohl noch ein *wiederhole, *solange oder *wenn gefehlt hat.";

// User methods.
constexpr std::string_view kMethodenName = "Nach Methode wird der Name der Methode erwartet.";
constexpr std::string_view kKlammerZuBlank = " ) erwartet";
constexpr std::string_view kOhneEndeVorn = "Die Methode ";
constexpr std::string_view kOhneEnde = " muss mit Ende abgechlossen werden.";
constexpr std::string_view kParameterDoppelt = " gibt es schon.";
constexpr std::string_view kObjektAlsWert =
    "Objekte sind nur als Variablenparameter, nicht als Werteparameter zulässig."_cp;
constexpr std::string_view kParametertyp = "Parametertyp erwartet";
constexpr std::string_view kMethodeInSchleife =
    "Methoden dürfen nicht innerhalb von Wiederholungen/Bedingungen stehen."_cp;
constexpr std::string_view kDeklarationOhneEnde = "Eine Methodendeklaration wurde nicht mit Ende beendet!";
constexpr std::string_view kStackFehler = "Stack-Fehler";

std::string Joined(std::string_view a, std::string_view b, std::string_view c = {}, std::string_view d = {}) {
    std::string text;
    // The full length is reserved up front, so the four appends do not reallocate.
    text.reserve(a.size() + b.size() + c.size() + d.size());
    text.append(a).append(b).append(c).append(d);
    return text;
}

// A value as the text that "+" and String destinations make of it.
void AppendAsText(std::string& out, const TVariant& value) {
    // Kinds other than text and numbers add nothing. EvalSum and ConvertForDestination check the
    // kind before they get here, so a Boolean does not silently turn into empty text.
    switch (value.Kind()) {
    case ValueKind::String: out += value.AsString(); break;
    case ValueKind::Integer: AppendIntegerText(out, value.AsInteger()); break;
    case ValueKind::Real: AppendRealText(out, value.AsReal()); break;
    default: break;
    }
}

bool IsWindowClass(std::string_view className) {
    // DeclareObjects casts to TFenster on the strength of this answer, so it must not be true for
    // a class whose objects are of another type.
    return SameNameFolded(className, "fenster");
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Lifecycle

TInterpreter::TInterpreter(TScanner& scanner, bool needsDefaultWindow, TFehlerVerwaltung* errorList)
    : scanner_(scanner), errorList_(errorList), factory_(std::make_unique<TKlassenFabrik>()),
      varSpace_(CreateVarSpace()), stack_(std::make_unique<TStack>()) {
    if (needsDefaultWindow) {
        // Without a name and predefined: no program name reaches it and the view does not show it.
        auto window = std::make_unique<TFenster>("", false, nullptr);
        // The plain pointer is taken before ownership moves into the variable space. From then on
        // defaultWindow_ and windows_ only refer to the window and depend on varSpace_ outliving
        // their use.
        defaultWindow_ = window.get();
        windows_.push_back(defaultWindow_);
        varSpace_->DeclareObject("", std::move(window), true);
    }
    // Comes before the method scan because it sets up the scanner's token cache and the name index
    // that the scan already works with.
    UseFastPaths(true);
    ScanMethods();
    // A faulty method declaration is reported at once. hasError_ stays set, so ExecuteStatement
    // and ExecuteStatements do nothing afterwards.
    if (error_ && errorList_) {
        errorList_->Add(std::make_unique<TFehler>(*error_));
        errorList_->Redraw();
    }
}

// The windows go first because windows_ holds plain pointers to objects that the variable space
// owns; resetting varSpace_ before CloseWindows would leave them dangling. CloseWindows takes and
// releases the objects lock itself, and the lock is taken again here for the destruction of the
// values.
TInterpreter::~TInterpreter() {
    factory_.reset();
    CloseWindows();
    TLock lock(ObjectsLock());
    varSpace_.reset();
    stack_.reset();
}

// Can be called repeatedly and in both directions: the remembered lookups and decoded slots are
// emptied either way, so nothing from before the switch is used after it. The second stack is made
// on first use and kept when the fast paths are turned off.
void TInterpreter::UseFastPaths(bool on) {
    scanner_.SetTokenCache(on);
    varSpace_->SetNameIndex(on);
    fastSlots_.clear();
    if (on) {
        lookupMemo_.assign(kLookupMemoSlots, TLookupMemo{});
        fastSlots_.resize(kFastSlots);
        fastTextGeneration_ = scanner_.TextGeneration();
        if (!fastStack_) fastStack_ = std::make_unique<TStack>();
    } else {
        lookupMemo_.clear();
    }
}

// The memo is keyed by the address of the name's first character, not by its spelling, so the same
// name at two places in the text has two keys. A failed lookup is stored too, as a null Value,
// together with the generation passed in.
TVariant* TInterpreter::LookUpAndRemember(std::string_view name, TLookupMemo& memo,
                                          std::uint64_t generation) {
    memo.Name = name.data();
    memo.Generation = generation;
    return memo.Value = varSpace_->LookupAndRemember(name, memo.Remembered);
}

// The first error wins and later calls change nothing, so code that unwinds after a failure may
// report again without hiding the cause. The token read last is given back before the position is
// taken, so line and column are those of that token; a caller that wants the error elsewhere must
// first read the right token again.
void TInterpreter::RuntimeError(std::string_view message) {
    if (hasError_) return;
    scanner_.PutBack();
    const auto [line, column] = scanner_.GetLineCol();
    error_.emplace(line, std::string(message), KindLaufzeitfehler, column);
    hasError_ = true;
}

// ---------------------------------------------------------------------------------------------
// Windows

void TInterpreter::RefreshWindows() {
    for (TFenster* window : windows_)
        window->Repaint();
}

void TInterpreter::CloseWindows() {
    {
        // No window may paint the run's objects once they start to go.
        TLock lock(ObjectsLock());
        for (TFenster* window : windows_)
            if (window->Form()) window->Form()->SetPaintingEnabled(false);
    }
    // Closing happens after the lock has been released, in a second pass, when painting is already
    // off for the whole list.
    for (TFenster* window : windows_)
        window->CloseWindow();
    // Emptied so that no pointer is left once the objects are destroyed; a second call then finds
    // nothing to do.
    windows_.clear();
}

// Must run before CloseScope, because it reads the variables of the scope that is about to go.
// With a frame that starts at 5 and 8 variables in total, it looks at the variables 5, 6 and 7.
void TInterpreter::ForgetWindowsOfInnermostScope() {
    if (windows_.empty() || varSpace_->FrameCount() == 0) return;
    const std::int32_t start = varSpace_->FrameStart(varSpace_->FrameCount() - 1);
    for (std::int32_t i = start; i < varSpace_->VariableCount(); ++i) {
        const TVariable& variable = varSpace_->Variable(i);
        // A variable that does not own its object, such as a variable parameter, is passed over:
        // its object belongs to someone else, and a window of the caller must stay in the list.
        if (variable.NotOwner() || variable.Value().Kind() != ValueKind::Objekt) continue;
        const TObjekt* objekt = variable.Value().AsObject();
        // Only addresses are compared, so the object need not be a window and no cast is needed.
        std::erase_if(windows_, [objekt](const TFenster* window) { return window == objekt; });
    }
}

// ---------------------------------------------------------------------------------------------
// Expressions

// Each level from EvalTerm up returns the token that follows its operand, read and not given back:
// the level above either takes it as its operator or hands it on, and EvalExpression gives it back.
// Where an error may be recorded a token read stands for the same token given back, since
// RuntimeError gives it back first.
void TInterpreter::EvalExpression() {
    if (hasError_) return;
    EvalAndOr();
    if (!hasError_) scanner_.PutBack();
}

// Every level has its lower level in one place, in a loop: an operator waits in pending until its
// right operand is on the stack. So the levels can be one function and an operand costs one call.
TokenKind TInterpreter::EvalAndOr() {
    // OEOF stands for "no operator waiting", which works because it is not an operator. And and Or
    // have the same rank and are applied from left to right: true Or false And false first gives
    // true, then true And false, so the result is false.
    TokenKind pending = K::OEOF;
    for (;;) {
        const TokenKind next = EvalComparison();
        if (hasError_) return next;
        if (pending != K::OEOF) {
            if (stack_->TopKind() != ValueKind::Boolean) {
                RuntimeError(kNachAndOr);
                return next;
            }
            // Both values are popped before they are combined. With the pops written inside && or
            // ||, a right operand that decides the result would leave the left one on the stack.
            // Both operands have been evaluated by then, so there is no short cut.
            const bool right = stack_->PopBoolean();
            const bool left = stack_->PopBoolean();
            stack_->PushBoolean(pending == K::KUnd ? left && right : left || right);
        }
        if (next != K::KUnd && next != K::KOder) return next;
        if (stack_->TopKind() != ValueKind::Boolean) {
            RuntimeError(kVorAndOr);
            return next;
        }
        pending = next;
    }
}

// Takes at most one comparison. In a < b < c the second "<" is returned as the following token,
// which EvalAndOr does not take as an operator either. Sums bind tighter, so 1 + 2 < 4 compares 3
// with 4. Texts and Booleans are refused on both sides, for "=" too.
inline TokenKind TInterpreter::EvalComparison() {
    TokenKind pending = K::OEOF;
    for (;;) {
        const TokenKind next = EvalSum();
        if (hasError_) return next;
        if (pending != K::OEOF) {
            if (!IsNumber(stack_->TopKind())) {
                RuntimeError(kNachVergleich);
                return next;
            }
            CompareOnStack(pending);
            return next;
        }
        if (!IsComparison(next)) return next;
        if (!IsNumber(stack_->TopKind())) {
            RuntimeError(kVorVergleich);
            return next;
        }
        pending = next;
    }
}

// Two Integers compare as 32-bit numbers, anything else as doubles.
void TInterpreter::CompareOnStack(TokenKind op) {
    bool result = false;
    // The right operand lies on top. Where the kinds are mixed, an Integer on the left is fetched
    // with PopReal, so the code relies on PopReal delivering an Integer as a double.
    if (stack_->TopKind() == ValueKind::Integer) {
        const std::int32_t right = stack_->PopInteger();
        if (stack_->TopKind() == ValueKind::Integer)
            result = Compare(op, stack_->PopInteger(), right);
        else
            result = Compare(op, stack_->PopReal(), static_cast<double>(right));
    } else {
        const double right = stack_->PopReal();
        result = Compare(op, stack_->PopReal(), right);
    }
    stack_->PushBoolean(result);
}

// Works from left to right, so the place of a text matters: 1 + 2 + "a" adds first and gives "3a",
// while "a" + 1 + 2 gives "a12".
inline TokenKind TInterpreter::EvalSum() {
    TokenKind pending = K::OEOF;
    ValueKind leftKind = ValueKind::NoValue;
    for (;;) {
        const TokenKind next = EvalTerm();
        if (hasError_) return next;
        if (pending != K::OEOF) {
            const ValueKind rightKind = stack_->TopKind();
            const bool text = leftKind == ValueKind::String || rightKind == ValueKind::String;
            // Tested before the right operand's kind, so a text minus a Boolean reports the text
            // rule. A text on the left of "-" is also noticed here, after the right operand has
            // been evaluated.
            if (text && pending == K::OMinus) {
                RuntimeError(kStringMinus);
                return next;
            }
            if (!IsNumber(rightKind) && rightKind != ValueKind::String) {
                RuntimeError(kNachPlusMinus);
                return next;
            }
            AddOnStack(pending, leftKind, rightKind, text);
        }
        if (next != K::OPlus && next != K::OMinus) return next;
        // Noted now because the left value will lie beneath the right operand when the operator is
        // applied. After a first pass this is the kind of the running result, which may have
        // changed from Integer to Real or String.
        leftKind = stack_->TopKind();
        if (!IsNumber(leftKind) && leftKind != ValueKind::String) {
            RuntimeError(kVorPlusMinus);
            return next;
        }
        pending = next;
    }
}

// One Real operand makes the result Real, so 1 + 2.5 is 3.5. Two Integers stay Integer and go
// through the checked helpers, since overflow of the plain int32 operators would be undefined. In
// all cases the right operand is popped first.
inline void TInterpreter::AddOnStack(TokenKind op, ValueKind leftKind, ValueKind rightKind, bool text) {
    if (text) {
        Concatenate(leftKind == ValueKind::String, rightKind == ValueKind::String);
    } else if (leftKind == ValueKind::Real || rightKind == ValueKind::Real) {
        const double right = stack_->PopReal();
        const double left = stack_->PopReal();
        stack_->PushReal(op == K::OPlus ? left + right : left - right);
    } else {
        const std::int32_t right = stack_->PopInteger();
        const std::int32_t left = stack_->PopInteger();
        stack_->PushInteger(op == K::OPlus ? CheckedAdd(left, right) : CheckedSub(left, right));
    }
}

// Left text followed by right text; the left value's slot receives the result.
void TInterpreter::Concatenate(bool leftIsText, bool rightIsText) {
    std::string right;
    if (rightIsText) {
        right = stack_->PopString();
    } else {
        // The number is turned into text while it is still on the stack and dropped afterwards;
        // PopString is used only for a value that is a text already.
        AppendAsText(right, *stack_->Peek());
        stack_->Drop();
    }
    TVariant& left = *stack_->Peek();
    std::string joined;
    if (leftIsText)
        joined = left.TakeString();
    else
        AppendAsText(joined, left);
    // The lengths are added up before the texts are, so a result beyond the limit is refused
    // without being built.
    if (joined.size() + right.size() > kMaxTextLength) return RuntimeError(kZuWenigSpeicher);
    joined += right;
    left.SetString(std::move(joined));
}

// The operator is applied before the token after the right operand is read, so that a numeric
// fault points at the operand. A designator has read that token already; given back or not, an
// error points at it alike.
inline TokenKind TInterpreter::EvalTerm() {
    TokenKind pending = K::OEOF;
    ValueKind leftKind = ValueKind::NoValue;
    for (;;) {
        const TokenKind after = EvalSigned();
        // After an error the returned token has no meaning; EvalSum tests hasError_ before it
        // looks at it.
        if (hasError_) return pending;
        if (pending != K::OEOF) {
            const ValueKind rightKind = stack_->TopKind();
            if (!IsNumber(rightKind)) {
                RuntimeError(kNachMalGeteilt);
                return pending;
            }
            MultiplyOnStack(pending, leftKind, rightKind);
        }
        // OSpace says that the operand did not read past itself, so the following token is fetched
        // here. Reading it again after a designator would skip a token.
        const TokenKind next = after != K::OSpace ? after : Next();
        if (next != K::OMal && next != K::OGeteilt) return next;
        leftKind = stack_->TopKind();
        if (!IsNumber(leftKind)) {
            RuntimeError(kVorMalGeteilt);
            return next;
        }
        pending = next;
    }
}

// Dividing two Integers pushes an Integer; a Real on either side makes both the calculation and
// the result Real. The caller has made sure that both operands are numbers.
inline void TInterpreter::MultiplyOnStack(TokenKind op, ValueKind leftKind, ValueKind rightKind) {
    if (leftKind == ValueKind::Real || rightKind == ValueKind::Real) {
        const double right = stack_->PopReal();
        const double left = stack_->PopReal();
        stack_->PushReal(op == K::OMal ? left * right : CheckedRealDiv(left, right));
    } else {
        const std::int32_t right = stack_->PopInteger();
        const std::int32_t left = stack_->PopInteger();
        stack_->PushInteger(op == K::OMal ? CheckedMul(left, right) : CheckedDiv(left, right));
    }
}

// "-" and "nicht" apply to the primary behind them.
inline TokenKind TInterpreter::EvalSigned() {
    // One sign at most is taken. In -2 * 3 it belongs to the 2, and a second sign directly behind
    // the first reaches EvalPrimary, which reports it as making no sense. "nicht" binds tighter
    // than a comparison, so negating one needs brackets around it.
    const TokenKind token = Next();
    const bool sign = token == K::OMinus || token == K::KNicht;
    const TokenKind after = EvalPrimary(sign ? Next() : token);
    if (sign && !hasError_) ApplySign(token);
    return after;
}

void TInterpreter::ApplySign(TokenKind sign) {
    // Changes the value in place on the stack. An Integer goes through CheckedNeg because
    // -2147483648 has no positive counterpart in 32 bits, while a Real can be negated directly.
    TVariant& top = *stack_->Peek();
    if (sign == K::KNicht) {
        if (top.Kind() != ValueKind::Boolean) return RuntimeError(kNachNot);
        return top.SetBoolean(!top.AsBoolean());
    }
    if (top.Kind() == ValueKind::Integer) return top.SetInteger(CheckedNeg(top.AsInteger()));
    if (top.Kind() == ValueKind::Real) return top.SetReal(-top.AsReal());
    RuntimeError(kNachMinus);
}

// The primary whose first token has been read. A designator reads the token after it; that token is
// returned, OSpace when the token after the primary is still to be read.
TokenKind TInterpreter::EvalPrimary(TokenKind token) {
    if (hasError_) return K::OSpace;
    switch (token) {
    // Calls EvalAndOr and not EvalExpression, so the token returned is the ")" itself, already
    // read; it must not be given back, or it would be met a second time. The nesting counter is
    // shared with ReadArguments, so brackets and argument lists inside one another count towards
    // one limit.
    case K::KlammerAuf: {
        const TNestingLevel level(nesting_);
        if (level.TooDeep()) {
            RuntimeError(kZuTiefeSchachtelung);
        } else if (EvalAndOr() != K::KlammerZu && !hasError_) {
            RuntimeError(kKlammerZuPunkt);
        }
        break;
    }
    case K::KWahr: stack_->PushBoolean(true); break;
    case K::KFalsch: stack_->PushBoolean(false); break;
    // The one primary that may have read the following token already, so its return value is
    // handed on in place of OSpace.
    case K::OIdentifier: return EvalNamedValue();
    case K::OIntegerconst: stack_->PushInteger(scanner_.IntValue()); break;
    case K::ORealConst: stack_->PushReal(scanner_.RealValue()); break;
    case K::OStringConst: stack_->PushString(std::string_view(scanner_.TokenText())); break;
    case K::OZahlenfehler: RuntimeError(Joined(scanner_.RawText(), kKeineZahl)); break;
    default: RuntimeError(Joined(scanner_.RawText(), kKeinSinn)); break;
    }
    return K::OSpace;
}

// Evaluates an expression for a destination of the given kind. Without an error the value on top
// suits that destination, apart from Boolean, where it is left as it came. classId matters for
// Objekt alone, and the callers pass 0 for the loop counts and conditions.
void TInterpreter::EvalTyped(ValueKind kind, std::int32_t classId) {
    EvalExpression();
    if (hasError_) return;
    // A value of the destination's own kind needs nothing, unless it is an object of some class.
    if (stack_->TopKind() != kind || kind == ValueKind::Objekt) ConvertForDestination(kind, classId);
}

void TInterpreter::ConvertForDestination(ValueKind kind, std::int32_t classId) {
    // Converts in place, and only where a value can widen: the Integer 7 becomes 7.0 for a Real
    // and "7" for a String, and a Boolean becomes "true" or "false" for a String. The other
    // direction, such as Real to Integer or text to number, is an error.
    TVariant& top = *stack_->Peek();
    const ValueKind actual = top.Kind();
    switch (kind) {
    case ValueKind::Boolean: return; // anything; a non-Boolean later reads as false
    case ValueKind::Char:
        if (actual != ValueKind::Char) RuntimeError("Typ Char erwartet");
        return;
    case ValueKind::Integer:
        if (actual != ValueKind::Integer) RuntimeError("Typ Integer erwartet");
        return;
    case ValueKind::Real:
        if (actual == ValueKind::Integer)
            top.SetReal(top.AsInteger());
        else if (actual != ValueKind::Real)
            RuntimeError("Typ Double erwartet");
        return;
    case ValueKind::String:
        if (actual == ValueKind::Boolean)
            top.SetString(top.AsBoolean() ? "true" : "false");
        else if (actual == ValueKind::Integer || actual == ValueKind::Real) {
            std::string text;
            AppendAsText(text, top);
            top.SetString(std::move(text));
        } else if (actual != ValueKind::String)
            RuntimeError(kTypString);
        return;
    case ValueKind::Objekt: {
        // An empty object reference is refused like a value of another kind. IsKindOf decides
        // here, while a variable parameter demands an equal class id.
        const TObjekt* objekt = actual == ValueKind::Objekt ? top.AsObject() : nullptr;
        if (!objekt || !objekt->IsKindOf(classId))
            RuntimeError(Joined("Klasse vom Index ", std::to_string(classId), " erwartet."));
        return;
    }
    default: return;
    }
}

// ---------------------------------------------------------------------------------------------
// Designators and calls

// A call inside a designator. Its result stays on the stack while nothing else needs it, so that a
// function used as a value costs no copy.
void TInterpreter::CallInDesignator(TMethode& methode, TDesignator& d) {
    // The method stays noted after the call, because FollowMember and FollowChain need its name
    // when it turns out to return nothing. Current is cleared since the place the chain stood at
    // is no longer its value.
    d.Methode = &methode;
    d.Current = nullptr;
    // A call refused before its "(" is read points at the name, as an unknown name does.
    if (CallRefused(methode)) ReadFirstNameAgain(d);
    // Reading goes on past the name from here, so errors inside the arguments must not be moved
    // back to it.
    d.Start = 0;
    d.ResultOnStack = InvokeMethod(methode);
}

// A first name whose next token was read already is read again as the token in hand.
void TInterpreter::ReadFirstNameAgain(TDesignator& d) {
    // Start is 0 when there is nothing to read again; real positions begin at 1, as ScanMethods
    // sets them. After the Next() below the name is the last token read, which is where
    // RuntimeError places an error.
    if (d.Start == 0) return;
    scanner_.SetPosition(d.Start);
    Next();
    d.Start = 0;
}

// The result of a call is moved off the stack when the chain goes on or a target is wanted.
void TInterpreter::TakeResult(TDesignator& d) {
    if (!d.ResultOnStack) return;
    // Copied before the drop, since Peek points into the stack. Current then refers to the holder,
    // which belongs to the caller, so the caller must keep it for as long as it uses the pointer.
    d.Holder.CopyFrom(*stack_->Peek());
    stack_->Drop();
    d.Current = &d.Holder;
    d.ResultOnStack = false;
}

// A designator as an operand. The usual one, a variable without ".", is pushed at once; a variable
// with "." or a name of a method goes on along the chain. The lookup has no effect of its own, so
// anything else (a "für" object, an unknown name) may take the whole way and look the name up again.
TokenKind TInterpreter::EvalNamedValue() {
    const std::string_view name = scanner_.TokenView();
    // Inside a "für" block the short way is closed, because an attribute or method of that object
    // comes before a variable of the same name.
    TVariant* value = withObject_ ? nullptr : LookupInText(name);
    const bool variable = value && value->Kind() != ValueKind::Methode;
    if (variable) {
        const TokenKind after = Next();
        if (after != K::Punkt) {
            stack_->PushCopy(*value);
            return after;
        }
        // FollowChain expects to read the point itself.
        scanner_.PutBack();
    }
    // Receives the result of a call when the chain goes on behind it, as in f(1).x; TakeResult
    // puts it there. For a plain variable nothing is stored in it.
    TVariant unused;
    TDesignator d{name, unused};
    // Makes FollowChain leave the token behind the designator in After instead of giving it back,
    // which is what the expression levels pass upwards.
    d.KeepAfter = true;
    if (variable) {
        d.Current = value;
        FollowChain(d, false);
    } else if (value) {
        // A function or method of the variable space, found already: no second lookup.
        CallInDesignator(*value->AsMethode(), d);
        FollowChain(d, false);
    } else {
        EvalChain(d, false);
    }
    return d.After;
}

// The first name: an attribute or method of the "für" object, else a name of the variable space.
bool TInterpreter::ResolveFirstName(TDesignator& d) {
    if (withObject_) {
        // Tested before withObject_ is touched: it is a plain pointer, and the object may have
        // been destroyed with the scope that owned it while the block was still open.
        if (withLife_.expired()) {
            ReadFirstNameAgain(d);
            RuntimeError(kFuerObjektWeg);
            return false;
        }
        // Attributes are tried before methods, and both before the variable space, so inside the
        // block they hide variables of the same name.
        if (TAttribut* attribute = withObject_->FindAttribute(d.FirstName)) {
            d.Current = &attribute->Value;
            return true;
        }
        if (TMethode* methode = withObject_->FindMethod(d.FirstName)) {
            CallInDesignator(*methode, d);
            return true;
        }
    }
    TVariant* value = LookupInText(d.FirstName);
    if (!value) {
        ReadFirstNameAgain(d);
        RuntimeError(Joined("Den Bezeichner ", d.FirstName, " gibt es nicht."));
        return false;
    }
    if (value->Kind() == ValueKind::Methode)
        CallInDesignator(*value->AsMethode(), d);
    else
        d.Current = value;
    return true;
}

// One ". name" of the chain; the point has been read.
void TInterpreter::FollowMember(TDesignator& d) {
    // Brings the result of a preceding call into Current. If Current is still null after that, the
    // preceding call returned nothing, and the point has nothing to apply to.
    TakeResult(d);
    if (!d.Current && d.Methode) return RuntimeError(Joined("Die Methode ", d.Methode->Name, kKeinObjekt));
    const TokenKind token = Next();
    // Comes after the name has been read, so the error points at the name and not at the point
    // before it.
    if (!d.Current || d.Current->Kind() != ValueKind::Objekt) {
        d.Methode = nullptr;
        return RuntimeError(Joined(d.FirstName, kKeineEigenschaften));
    }
    if (token != K::OIdentifier) {
        d.Methode = nullptr;
        return RuntimeError(kNachDemPunkt);
    }
    // An object value may be empty. Both searches are then skipped and the name is reported as
    // unknown, without a null pointer being followed.
    TObjekt* objekt = d.Current->AsObject();
    const std::string_view name = scanner_.TokenView();
    if (TAttribut* attribute = objekt ? objekt->FindAttribute(name) : nullptr) {
        d.Current = &attribute->Value;
        // The chain now stands on an attribute, so the method of an earlier link no longer takes
        // part in the checks on results.
        d.Methode = nullptr;
    } else if (TMethode* methode = objekt ? objekt->FindMethod(name) : nullptr) {
        CallInDesignator(*methode, d);
    } else {
        RuntimeError(Joined(name, kNichtDerName, d.FirstName));
    }
}

// Works in two ways. As a value it leaves the result on the stack and returns null. As a target it
// returns the variable or attribute itself, or resultHolder when the chain ends in a call with a
// result; null without an error then means a call that returned nothing. The pointer is good only
// while resultHolder lives.
TVariant* TInterpreter::EvalDesignator(bool asTarget, TVariant& resultHolder) {
    if (hasError_) return nullptr;
    if (Next() != K::OIdentifier) {
        RuntimeError(kBezeichnerPunkt);
        return nullptr;
    }
    TDesignator d{scanner_.TokenView(), resultHolder};
    return EvalChain(d, asTarget);
}

// The designator whose first name has been read (or, with d.Start, read and the token after it
// given back).
TVariant* TInterpreter::EvalChain(TDesignator& d, bool asTarget) {
    if (!ResolveFirstName(d)) return nullptr;
    return FollowChain(d, asTarget);
}

// The rest of a designator whose first name is resolved.
TVariant* TInterpreter::FollowChain(TDesignator& d, bool asTarget) {
    // The first name is settled, so errors further on are reported where they occur.
    d.Start = 0;
    while (!hasError_) {
        // After the call of a user method the scanner stands at the start of its body, so this
        // reads the body's first token; as a statement, the call then gives it back and the next
        // step begins with it.
        const TokenKind token = Next();
        if (token != K::Punkt) {
            if (d.KeepAfter)
                d.After = token;
            else
                scanner_.PutBack();
            break;
        }
        FollowMember(d);
    }
    if (hasError_) return nullptr;

    if (!asTarget) {
        // The call's result already lies where an operand belongs.
        if (d.ResultOnStack) return nullptr;
        // User methods end up here when they are used as a value: their call leaves nothing on the
        // stack.
        if (d.Methode && !d.Methode->Result) {
            RuntimeError(Joined("Die Methode ", d.Methode->Name, kNichtsZurueck));
            return nullptr;
        }
        stack_->PushCopy(*d.Current);
        return nullptr;
    }
    TakeResult(d);
    // A call without a result is accepted here, because a call on its own is a complete statement.
    // ExecNameStatement takes the null as "nothing to assign".
    if (!d.Current && !d.Methode) RuntimeError(kLinkswert);
    return d.Current;
}

bool TInterpreter::ReadArguments(TMethode& methode) {
    // Brackets are required in a call even when the method has no parameters. The declaration
    // fixes the number of arguments: with three parameters exactly two commas are read, a missing
    // argument shows up as a missing comma and a surplus one as a missing ")".
    if (!Expect(K::KlammerAuf, kKlammerAuf)) return false;
    // An argument list is a bracket like any other: arguments that are calls recurse.
    const TNestingLevel level(nesting_);
    if (level.TooDeep()) {
        RuntimeError(kZuTiefeSchachtelung);
        return false;
    }
    const bool userMethod = methode.Category == TMethodCategory::UserMethod;
    const std::size_t count = methode.Parameters.size();
    for (std::size_t i = 0; i < count && !hasError_; ++i) {
        const TParameter& parameter = methode.Parameters[i];
        // Arguments of a user method become variables of its new scope. For the other categories
        // they stay on the stack in the order written, with the last one on top, for the callee to
        // fetch.
        if (userMethod)
            BindParameter(parameter);
        else
            EvalTyped(parameter.Kind, parameter.ClassId);
        if (!hasError_ && i + 1 < count) Expect(K::Komma, kKomma);
    }
    if (hasError_) return false;
    return Expect(K::KlammerZu, kKlammerZu);
}

// Tells whether a result now lies on top of the stack. For a user method this is false and the
// body has not run yet: only the jump into it is prepared, and the following statement steps carry
// it out.
bool TInterpreter::InvokeMethod(TMethode& methode) {
    if (hasError_) return false;
    if (methode.Category == TMethodCategory::UserMethod) {
        // Each pending call holds a scope and a return record; endless recursion stops here, at the
        // call's name, before it takes more.
        if (CallRefused(methode)) {
            RuntimeError(kZuVieleMethodenaufrufe);
            return false;
        }
        // Opened before the arguments are read, so that the parameters are declared in the new
        // scope. ReturnFromMethod closes it.
        varSpace_->OpenScope();
    }
    if (!ReadArguments(methode)) return false;
    switch (methode.Category) {
    case TMethodCategory::ClassMethod:
        if (methode.OwnerObject) methode.OwnerObject->CallMethod(methode.Number, *stack_);
        break;
    case TMethodCategory::Function: methode.Function(*methode.Space, *stack_); break;
    case TMethodCategory::UserMethod:
        // The body runs as the following steps; its "ende" comes back to just after the ")".
        stack_->PushRecord(C::MethodReturn, scanner_.GetPosition());
        // Balanced by the decrement in ReturnFromMethod; the two must stay in pairs with the
        // MethodReturn records.
        ++pendingCalls_;
        scanner_.SetPosition(methode.BodyPosition);
        return false;
    case TMethodCategory::Setter: methode.CallSetter(*stack_); return false;
    }
    return methode.Result.has_value();
}

void TInterpreter::BindParameter(const TParameter& parameter) {
    // Arguments are evaluated among the caller's names, not among the parameters bound so far.
    const bool outer = varSpace_->ParameterBinding;
    varSpace_->ParameterBinding = true;
    // By reference the parameter is tied to the caller's variable; otherwise the value is
    // evaluated, converted to the declared kind and owned by the parameter.
    if (parameter.ByReference) {
        BindVariableParameter(parameter);
    } else {
        EvalTyped(parameter.Kind, parameter.ClassId);
        if (!hasError_) {
            std::unique_ptr<TVariant> value = stack_->PopVariant(varSpace_->NewValue());
            // A Boolean destination takes any value and reads it as Boolean, as an assignment
            // does; kept as it came, an object would be owned (and destroyed) by the parameter.
            if (parameter.Kind == ValueKind::Boolean && value->Kind() != ValueKind::Boolean)
                value->SetBoolean(value->AsBoolean());
            varSpace_->Declare(parameter.Name, std::move(value), false, false);
        }
    }
    varSpace_->ParameterBinding = outer;
}

// The kind must match exactly and the class id must be equal, with no conversion: the parameter
// stands for the caller's own variable, so an Integer variable cannot serve a Real parameter
// although an Integer value could be passed by value.
void TInterpreter::BindVariableParameter(const TParameter& parameter) {
    TVariant resultHolder;
    TVariant* value = EvalDesignator(true, resultHolder);
    if (hasError_) return;
    const bool kindDiffers = !value || value->Kind() != parameter.Kind;
    const bool classDiffers = !kindDiffers && value->Kind() == ValueKind::Objekt &&
                              (!value->AsObject() || value->AsObject()->ClassId() != parameter.ClassId);
    if (kindDiffers || classDiffers)
        return RuntimeError(Joined("Der für "_cp, parameter.Name, kFalscherParameter));
    // Recognised by address: the chain ended in a call whose result lies in this function's local
    // holder, which is gone on return.
    if (value == &resultHolder) {
        // A call's result has no holder that outlives the call: the parameter gets a copy that
        // refers to the same object without owning it.
        auto copy = TVariant::CreateEmpty();
        copy->CopyFrom(resultHolder);
        varSpace_->Declare(parameter.Name, std::move(copy), false, true);
        return;
    }
    // Shares the value itself, so what the method assigns to the parameter changes the caller's
    // variable.
    varSpace_->DeclareShared(parameter.Name, *value, true);
}

// ---------------------------------------------------------------------------------------------
// The statement step

namespace {

// The fault that ends a statement's part, or none.
template <typename Part> std::string_view StepFault(Part&& part) {
    // An empty text means that nothing was thrown, so a fault must carry a message. The text is
    // returned as a view after the exception object has gone, and Message() therefore has to refer
    // to text that outlives it.
    try {
        part();
    } catch (const TNumericFault& numeric) {
        return numeric.Message();
    } catch (const std::bad_alloc&) {
        // Both ways in which a growing text can fail, no memory and a length beyond what
        // std::string can hold, end the program's run with the same message instead of leaving the
        // interpreter.
        return kZuWenigSpeicher;
    } catch (const std::length_error&) {
        return kZuWenigSpeicher;
    }
    return {};
}

} // namespace

void TInterpreter::EndStepWithFault(std::string_view fault) {
    // Keeps an error that was recorded before the exception, as RuntimeError ignores a second one.
    RuntimeError(fault);
    // The statement ends here as after any other error: its blanks are passed, so the run
    // control marks the same line in both cases.
    scanner_.SkipBlanks();
}

// Carries out one statement. In Timer mode a stop token ends the step with Stopped set; in
// SingleStep mode the loop passes over stop tokens, so one step reaches a real statement. The
// error is handed over at the very end, so that one raised while repainting is included.
TStepResult TInterpreter::ExecuteStatement(TStepMode mode) {
    TStepResult result;
    if (hasError_) return result;
    TokenKind token = K::OEOF;
    {
        // The lock covers the statement but is released before the windows repaint.
        // ExecuteStatements calls this function while it holds the lock itself, so the same thread
        // must be able to take it twice.
        TLock lock(ObjectsLock());
        const std::string_view fault = StepFault([&] {
            do {
                result.Stopped = false;
                const std::int32_t position = scanner_.GetPosition();
                // The fast path passes the blanks after its statement itself.
                if (!RunFast(position, token)) {
                    token = Next();
                    Dispatch(token, position, result);
                    scanner_.SkipBlanks();
                }
            } while (result.Stopped && mode == TStepMode::SingleStep && !hasError_);
        });
        if (!fault.empty()) EndStepWithFault(fault);
    }
    // Statements that begin with a name, such as assignments, calls and declarations, are the ones
    // followed by a repaint; loops and conditions are not. Painting can meet numeric and memory
    // faults as well, and they become runtime errors of the program.
    if (token == K::OIdentifier) {
        try {
            RefreshWindows();
        } catch (const TNumericFault& fault) {
            RuntimeError(fault.Message());
        } catch (const std::bad_alloc&) {
            RuntimeError(kZuWenigSpeicher);
        }
        result.RanName = true;
    }
    if (hasError_) HandOverError();
    return result;
}

// Runs until the limit, the end of the text or an error, and returns the steps taken. The lock is
// held over the whole batch. What ExecuteStatement returns is not looked at, so a stop token
// counts as a step and the batch goes on.
std::int64_t TInterpreter::ExecuteStatements(std::int64_t limit) {
    TLock lock(ObjectsLock());
    std::int64_t steps = 0;
    while (steps < limit && !scanner_.AtEnd() && !hasError_) {
        // Without windows a step's refresh does nothing, so a decoded statement is the whole step;
        // anything else is ExecuteStatement's.
        bool plainStep = true;
        const std::string_view fault = StepFault([&] { plainStep = RunFastSteps(steps, limit); });
        if (!fault.empty()) {
            EndStepWithFault(fault);
            HandOverError();
            // Returns to the loop condition, which hasError_ now ends.
            continue;
        }
        if (!plainStep) continue;
        ++steps;
        ExecuteStatement(TStepMode::Timer);
    }
    return steps;
}

void TInterpreter::HandOverError() {
    if (!errorList_ || !error_) return;
    // A runtime error already in the list is replaced, so at most this one remains; entries of
    // other kinds stay. The error is copied, and error_ keeps its own.
    errorList_->RemoveKind(KindLaufzeitfehler);
    errorList_->Add(std::make_unique<TFehler>(*error_));
}

void TInterpreter::Dispatch(TokenKind token, std::int32_t position, TStepResult& result) {
    switch (token) {
    case K::KFuer: return ExecFuer();
    case K::KWiederhole: return ExecWiederhole();
    case K::KSternWiederhole: return ExecWiederholeEnd();
    case K::KSolange: return ExecSolange();
    case K::KSternSolange: return ExecSolangeEnd();
    case K::KMethode: return SkipMethodDeclaration();
    // In the normal flow a declaration is passed over together with its "ende", so an "ende" met
    // here is taken as the end of a called method; ReturnFromMethod checks that a call is open.
    case K::KEnde: return ReturnFromMethod();
    case K::KWenn: return ExecWenn();
    case K::KSternWenn: return ExecWennEnd();
    case K::KSonst: return ExecSonst();
    case K::KSternFuer: return EndFuer();
    case K::OIdentifier: return ExecNameStatement(position);
    case K::OStop: result.Stopped = true; return;
    case K::OEOF: return;
    default: return RuntimeError(kErwarteAnweisung);
    }
}

void TInterpreter::ExecNameStatement(std::int32_t position) {
    const std::string_view name = scanner_.TokenView();
    const TokenKind after = Next();
    if (after == K::ODoppelpunkt || after == K::Komma) {
        // Goes back to the start of the statement because ReadDeclaredNames reads the list from
        // its first name.
        scanner_.SetPosition(position);
        return DeclareVariables();
    }
    // With a "für" object set the name could be one of its attributes, so the longer way below has
    // to decide.
    if (after == K::Doppelpunktgleich && !withObject_) {
        // The usual statement, a variable := an expression, with its ":=" in hand already.
        TVariant* variable = LookupInText(name);
        if (variable && variable->Kind() != ValueKind::Methode) return AssignTo(*variable, true);
    }
    // The name is not read a second time: the token after it is given back for the chain.
    scanner_.PutBack();
    TVariant resultHolder;
    TDesignator d{name, resultHolder};
    // Lets an error about the first name point at that name although the token after it has been
    // read already.
    d.Start = position;
    TVariant* target = EvalChain(d, true);
    if (target) AssignTo(*target, false);
}

// The assignment to target; its ":=" is read already when assignmentRead. An attribute may refuse
// it, and hears of it afterwards.
void TInterpreter::AssignTo(TVariant& target, bool assignmentRead) {
    // Refused before the right side is evaluated, so its calls have no effect when the attribute
    // may not be written.
    if (target.Attribut && KeineZuweisungZuAttributen()) RuntimeError(kAttributZuweisung);
    if (hasError_) return;
    if (!assignmentRead && !Expect(K::Doppelpunktgleich, kZuweisung)) return;
    // For an object the class comes from what the variable holds at this moment, not from a noted
    // declaration; a variable that holds none asks for class 0.
    const TObjekt* held = target.Kind() == ValueKind::Objekt ? target.AsObject() : nullptr;
    EvalTyped(target.Kind(), held ? held->ClassId() : 0);
    if (hasError_) return;
    StoreFromStack(target, *stack_);
    if (target.Attribut) target.Attribut->NotifyOwner();
}

// ---------------------------------------------------------------------------------------------
// Declarations

bool TInterpreter::ReadDeclaredNames(std::vector<std::string>& names) {
    // Collects the names before the ":" without declaring any, since their type is not known yet.
    // That is why a name has to be compared with the list as well as with the variable space: in
    // a, a : the second a is in neither scope nor frame, only in the list.
    if (Next() != K::OIdentifier) {
        RuntimeError(kBezeichnerPunkt);
        return false;
    }
    for (;;) {
        const std::string& name = scanner_.TokenText();
        const bool known = varSpace_->Lookup(name) != nullptr;
        if (known || std::find(names.begin(), names.end(), name) != names.end()) {
            RuntimeError(Joined("Eine Variable/ein Objekt mit dem Namen ", name, " gibt es schon."));
            return false;
        }
        // Copied before the next token is read, because name refers to the scanner's own token
        // text.
        names.push_back(name);
        const TokenKind separator = Next();
        if (separator == K::ODoppelpunkt) return true;
        if (separator != K::Komma) {
            RuntimeError(kKommaDoppelpunkt);
            return false;
        }
        if (Next() != K::OIdentifier) {
            RuntimeError(kBezeichner);
            return false;
        }
    }
}

void TInterpreter::DeclareVariables() {
    // loopDepth_ is raised by entered loops and not by "wenn", so a declaration inside a condition
    // that stands in no loop is allowed.
    if (loopDepth_ >= 1) return RuntimeError(kDeklarationInSchleife);
    std::vector<std::string> names;
    if (ReadDeclaredNames(names)) DeclareOfType(names);
}

void TInterpreter::DeclareOfType(const std::vector<std::string>& names) {
    const TokenKind type = Next();
    const ValueKind kind = TypeOfKeyword(type);
    // NoValue means that the token is no type keyword; it can then still be the name of a class.
    if (kind != ValueKind::NoValue) {
        for (const std::string& name : names) {
            auto value = TVariant::CreateEmpty();
            value->SetKind(kind);
            varSpace_->Declare(name, std::move(value), false, false);
        }
        return;
    }
    if (type != K::OIdentifier) return RuntimeError(kVariablentyp);
    const std::string className = scanner_.TokenText();
    if (!factory_->ClassExists(className))
        return RuntimeError(Joined("Den Variablentyp/die Klasse ", className, " gibt es nicht."));
    DeclareObjects(names, className);
}

void TInterpreter::DeclareObjects(const std::vector<std::string>& names, const std::string& className) {
    const bool window = IsWindowClass(className);
    for (const std::string& name : names) {
        std::unique_ptr<TObjekt> objekt = factory_->CreateObject(className, name, nullptr);
        // The factory's window class makes TFenster objects.
        if (window) windows_.push_back(static_cast<TFenster*>(objekt.get()));
        // Has to stand before the move below, which leaves objekt empty. The same holds for the
        // window pointer noted above; ForgetWindowsOfInnermostScope takes it out of the list again
        // when the owning scope ends.
        if (objekt->ClassId() % 2 == 0 && defaultWindow_) defaultWindow_->AddToWindow(objekt.get());
        varSpace_->DeclareObject(name, std::move(objekt));
    }
}

// ---------------------------------------------------------------------------------------------
// Loops

void TInterpreter::LeaveLoop() {
    // Stops at 0, so a loop end without a matching head cannot make the depth negative and upset
    // the later tests for being inside a loop.
    if (loopDepth_ > 0) --loopDepth_;
}

bool TInterpreter::PopCondition() {
    return stack_->PopBoolean();
}

void TInterpreter::ExecWiederhole() {
    // An open loop is a record on the stack with its control code on top and the position to jump
    // to beneath it; a counted loop has the passes left between the two. The matching end keyword
    // pops the record and, for another pass, pushes it again.
    const std::int32_t head = scanner_.GetPosition();
    switch (Next()) {
    case K::KImmer:
        stack_->PushRecord(C::LoopForever, scanner_.GetPosition());
        ++loopDepth_;
        return;
    case K::KSolange: return ExecHeadTestLoop();
    // A count is recognised by its first token, a number or "(". A variable as the count therefore
    // has to be put in brackets; standing bare it would be taken as the start of the body of a
    // loop tested at its end.
    case K::KlammerAuf:
    case K::OIntegerconst: scanner_.PutBack(); return ExecCountedLoop();
    default:
        // The condition stands at the loop's end.
        scanner_.SetPosition(head);
        stack_->PushRecord(C::LoopFootTest, head);
        ++loopDepth_;
        return;
    }
}

void TInterpreter::ExecHeadTestLoop() {
    // Notes where the condition starts, so that "*wiederhole" can evaluate it again. If it is
    // false at once, the code and the position are taken off again and the body is skipped
    // together with its end keyword, without loopDepth_ having been raised.
    stack_->PushRecord(C::LoopHeadTest, scanner_.GetPosition());
    EvalTyped(ValueKind::Boolean, 0);
    if (hasError_) return;
    if (PopCondition()) {
        ++loopDepth_;
        return;
    }
    stack_->PopControl();
    stack_->PopInteger();
    SkipToEnd();
}

void TInterpreter::ExecCountedLoop() {
    EvalTyped(ValueKind::Integer, 0);
    if (hasError_) return;
    const std::int32_t count = stack_->PopInteger();
    // A count of zero or less skips the loop before "mal" has been read; the skipping passes over
    // that word with the rest.
    if (count <= 0) return SkipToEnd();
    if (!Expect(K::KMal, kMal)) return;
    // The number stored includes the pass now beginning. With 3 the body runs, the end keyword
    // lowers the number to 2 and then to 1 with a jump back each time, and at 1 the loop is left:
    // three passes.
    stack_->PushCountedLoop(scanner_.GetPosition(), count);
    ++loopDepth_;
}

void TInterpreter::ExecWiederholeEnd() {
    // Answers false for the last pass and for other kinds of loop, leaving the stack untouched, so
    // the general way below can still pop the record.
    if (RepeatCountedInPlace()) return;
    switch (stack_->PopControl()) {
    case C::LoopForever: {
        const std::int32_t body = stack_->PopInteger();
        scanner_.SetPosition(body);
        stack_->PushRecord(C::LoopForever, body);
        return;
    }
    case C::LoopCounted: return RepeatCounted();
    case C::LoopHeadTest: return RepeatHeadTest();
    case C::LoopFootTest: return RepeatFootTest();
    default: return RuntimeError(kWiederholeOhne);
    }
}

// The usual pass of a counted loop: its record stays on the stack and only the passes left change,
// which is what popping the record and pushing it again with one pass less would leave there.
bool TInterpreter::RepeatCountedInPlace() {
    const TVariant* code = stack_->PeekBelow(0);
    TVariant* passes = stack_->PeekBelow(1);
    const TVariant* body = stack_->PeekBelow(2);
    // A third value on the stack implies the two above it, so one null test covers all three
    // pointers. The kinds are checked because the values may not be a loop record at all.
    if (!body || code->Kind() != ValueKind::Ablaufsteuerung || code->AsControl() != C::LoopCounted ||
        passes->Kind() != ValueKind::Integer || body->Kind() != ValueKind::Integer || passes->AsInteger() < 2)
        return false;
    passes->SetInteger(passes->AsInteger() - 1);
    scanner_.SetPosition(body->AsInteger());
    return true;
}

void TInterpreter::RepeatCounted() {
    const std::int32_t passes = stack_->PopInteger();
    const std::int32_t body = stack_->PopInteger();
    // The record has been popped already, so leaving the loop only lowers the depth; the scanner
    // stands behind the end keyword and simply goes on.
    if (passes < 2) return LeaveLoop();
    scanner_.SetPosition(body);
    stack_->PushCountedLoop(body, passes - 1);
}

void TInterpreter::RepeatHeadTest() {
    // The place behind the end keyword is kept because evaluating the condition moves the scanner
    // to the head. When the condition holds, the scanner then stands behind it, at the start of
    // the body, and no further jump is needed.
    const std::int32_t end = scanner_.GetPosition();
    const std::int32_t condition = stack_->PopInteger();
    scanner_.SetPosition(condition);
    EvalTyped(ValueKind::Boolean, 0);
    if (hasError_ || !PopCondition()) {
        scanner_.SetPosition(end);
        return LeaveLoop();
    }
    stack_->PushRecord(C::LoopHeadTest, condition);
}

void TInterpreter::RepeatFootTest() {
    const std::int32_t body = stack_->PopInteger();
    const TokenKind word = Next();
    if (word != K::KSolange && word != K::KBis) return RuntimeError(kBis);
    EvalTyped(ValueKind::Boolean, 0);
    if (hasError_) return;
    const bool condition = PopCondition();
    // "solange" repeats while the condition is true, "bis" until it is. Both fit one comparison:
    // solange with true compares true with true and bis with false compares false with false, and
    // each repeats; the other two pairs leave the loop.
    if (condition == (word == K::KSolange)) {
        stack_->PushRecord(C::LoopFootTest, body);
        scanner_.SetPosition(body);
        return;
    }
    LeaveLoop();
}

void TInterpreter::ExecSolange() {
    // Uses a code of its own, so that "*solange" and "*wiederhole" cannot close each other's
    // loops.
    stack_->PushRecord(C::WhileLoop, scanner_.GetPosition());
    EvalTyped(ValueKind::Boolean, 0);
    if (hasError_) return;
    if (PopCondition()) {
        if (Expect(K::KTue, kTue)) ++loopDepth_;
        return;
    }
    stack_->PopControl();
    stack_->PopInteger();
    // "tue" is demanded here as well, so a missing one is reported even if the loop is not
    // entered.
    if (Next() == K::KTue)
        SkipToEnd();
    else
        RuntimeError(kTue);
}

void TInterpreter::ExecSolangeEnd() {
    // The place to go on from when the condition fails, since the evaluation below moves the
    // scanner back to the loop's head.
    const std::int32_t end = scanner_.GetPosition();
    // The stack must not be read below its top, nor a position jumped to that no loop head pushed.
    if (stack_->TopKind() != ValueKind::Ablaufsteuerung || stack_->Peek()->AsControl() != C::WhileLoop)
        return RuntimeError(kSolangeOhne);
    stack_->PopControl();
    const std::int32_t condition = stack_->PopInteger();
    scanner_.SetPosition(condition);
    EvalTyped(ValueKind::Boolean, 0);
    if (hasError_ || !PopCondition()) {
        scanner_.SetPosition(end);
        return LeaveLoop();
    }
    stack_->PushRecord(C::WhileLoop, condition);
    Next(); // the "tue" behind the condition, checked when the loop was entered
}

// Reads forward to the end keyword of the block being skipped; nested blocks are counted by their
// keywords only.
void TInterpreter::SkipToEnd() {
    // Counts the blocks opened inside the one being skipped and stops when the count falls to -1,
    // with the closing keyword already read. Skipping over a complete "wenn" inside a loop goes 0,
    // 1, 0, and the loop's own end then makes it -1.
    std::int32_t depth = 0;
    TokenKind previous = K::OEOF;
    for (;;) {
        const TokenKind token = Next();
        switch (token) {
        case K::OEOF: return RuntimeError(kProgrammende);
        case K::KWiederhole:
        case K::KWenn: ++depth; break;
        case K::KSolange:
            // Behind "wiederhole" the word belongs to a loop that has been counted already, and
            // behind "*wiederhole" it introduces the condition at the loop's end. Counting it
            // there would demand an end keyword that does not exist.
            if (previous != K::KWiederhole && previous != K::KSternWiederhole) ++depth;
            break;
        case K::KSternWiederhole:
        case K::KSternSolange:
        case K::KSternWenn: --depth; break;
        default: break;
        }
        if (depth < 0) return;
        previous = token;
    }
}

// ---------------------------------------------------------------------------------------------
// Conditions and "für"

void TInterpreter::ExecWenn() {
    EvalTyped(ValueKind::Boolean, 0);
    if (hasError_ || !Expect(K::KDann, kDann)) return;
    // The code is pushed without a position, because a condition does not jump back. It tells
    // "sonst" and "*wenn" later that a branch is open.
    if (PopCondition()) return stack_->PushControl(C::ThenPart);
    SkipFalseBranch();
}

void TInterpreter::SkipFalseBranch() {
    // If "*wenn" was reached instead, the whole condition is finished and its end keyword has been
    // read, so a record would remain on the stack with nothing to remove it.
    if (ReadFalseBranch() == K::KSonst) stack_->PushControl(C::ElsePart);
}

TokenKind TInterpreter::ReadFalseBranch() {
    // Starts at 1 for the "wenn" already read. A nested "wenn" raises it to 2, so its "sonst" is
    // passed over and its "*wenn" brings it back to 1; only a "sonst" at 1 belongs to this
    // condition.
    std::int32_t depth = 1;
    for (;;) {
        const TokenKind token = Next();
        switch (token) {
        case K::OEOF: return token; // a missing "*wenn" ends the program quietly
        case K::KWenn: ++depth; break;
        case K::KSternWenn:
            if (--depth == 0) return token;
            break;
        case K::KSonst:
            if (depth == 1) return token;
            break;
        default: break;
        }
    }
}

void TInterpreter::ExecSonst() {
    // "sonst" is reached in the normal flow after the true branch has run. The rest up to and
    // including "*wenn" is skipped, so ExecWennEnd does not run for it, and the record has to be
    // popped here.
    if (stack_->PopControl() == C::ThenPart)
        SkipToEnd();
    else
        RuntimeError(kSonstOhne);
}

void TInterpreter::ExecWennEnd() {
    // Accepts either branch. A loop left open inside the condition has its own code on top and is
    // reported here.
    const C code = stack_->PopControl();
    if (code != C::ThenPart && code != C::ElsePart) RuntimeError(kWennOhne);
}

void TInterpreter::ExecFuer() {
    // There is one withObject_ and no stack of them, so an inner block would lose the outer
    // object.
    if (withObject_) return RuntimeError(kFuerGeschachtelt);
    TVariant resultHolder;
    TVariant* value = EvalDesignator(true, resultHolder);
    if (hasError_) return;
    TObjekt* objekt = value && value->Kind() == ValueKind::Objekt ? value->AsObject() : nullptr;
    if (!objekt) return RuntimeError(kFuerOhneObjekt);
    withObject_ = objekt;
    // Watches the object's life without prolonging it; ResolveFirstName asks it before using the
    // plain pointer.
    withLife_ = objekt->LifeToken();
}

void TInterpreter::EndFuer() {
    // Needs no record on the stack; both members are emptied, and names resolve in the variable
    // space again.
    withObject_ = nullptr;
    withLife_.reset();
}

// ---------------------------------------------------------------------------------------------
// User methods

void TInterpreter::ScanMethods() {
    // Declares the methods before the first statement runs, so a call may stand above the
    // declaration in the text. Faults in a declaration appear here, even if the method would not
    // be called.
    while (!hasError_) {
        const TokenKind token = Next();
        if (token == K::OEOF) break;
        if (token == K::KMethode) ScanMethodDeclaration();
    }
    // Position 1 is the start of the text, where the run begins.
    scanner_.SetPosition(1);
}

void TInterpreter::ScanMethodDeclaration() {
    if (Next() != K::OIdentifier) return RuntimeError(kMethodenName);
    // The body is taken to begin right after the name for now; ReadParameterList moves it behind
    // the ")" when there is a list.
    auto owned = TMethode::CreateUserMethod(scanner_.GetPosition());
    // Taken before ownership is handed over. The reference stays usable because moving the
    // unique_ptr does not move the method itself.
    TMethode& methode = *owned;
    methode.Name = scanner_.TokenText();
    varSpace_->DeclareMethode(methode.Name, std::move(owned));
    if (Next() == K::KlammerAuf)
        ReadParameterList(methode);
    else
        scanner_.PutBack();
    if (hasError_) return;
    // The first "ende" closes the method. A "methode" inside the body is passed over as ordinary
    // text and is not declared.
    for (;;) {
        const TokenKind token = Next();
        if (token == K::KEnde) return;
        if (token == K::OEOF) return RuntimeError(Joined(kOhneEndeVorn, methode.Name, kOhneEnde));
    }
}

void TInterpreter::ReadParameterList(TMethode& methode) {
    // Accepts an empty "()" or groups divided by semicolons, where the names of a group share one
    // type, as in (a, b : T; var c : T).
    TokenKind token = Next();
    if (token != K::KlammerZu) {
        scanner_.PutBack();
        do {
            ParseParameterGroup(methode);
            if (hasError_) return;
            token = Next();
        } while (token == K::Strichpunkt);
    }
    if (token != K::KlammerZu) return RuntimeError(kKlammerZuBlank);
    methode.BodyPosition = scanner_.GetPosition();
}

void TInterpreter::ParseParameterGroup(TMethode& methode) {
    TokenKind token = Next();
    // A leading "var" applies to the whole group, not just to its first name.
    const bool byReference = token == K::KVar;
    if (byReference) token = Next();
    if (token != K::OIdentifier) return RuntimeError(kBezeichnerPunkt);
    std::vector<std::string> names;
    for (;;) {
        const std::string& name = scanner_.TokenText();
        // The names of a group are added to the method only when its type is known, so
        // FindParameter cannot see them yet and the list is searched as well. Upper case is
        // compared, so Wert and WERT in one group count as the same name.
        const std::string upper = UpperCaseGerman(name);
        const bool inGroup = std::any_of(names.begin(), names.end(),
                                         [&](const std::string& n) { return UpperCaseGerman(n) == upper; });
        if (methode.FindParameter(name) || inGroup)
            return RuntimeError(Joined("Einen Parameter mit dem Namen ", name, kParameterDoppelt));
        names.push_back(name);
        const TokenKind separator = Next();
        if (separator == K::ODoppelpunkt) break;
        if (separator != K::Komma) return RuntimeError(kKommaDoppelpunkt);
        if (Next() != K::OIdentifier) return RuntimeError(kBezeichner);
    }
    const TokenKind type = Next();
    const ValueKind kind = TypeOfKeyword(type);
    if (kind != ValueKind::NoValue) {
        for (const std::string& name : names)
            methode.AddParameter(name, kind, byReference, 0);
        return;
    }
    if (type != K::OIdentifier) return RuntimeError(kParametertyp);
    // An object is accepted by reference alone, so a parameter does not become the owner of the
    // caller's object.
    if (!byReference) return RuntimeError(kObjektAlsWert);
    const std::string className = scanner_.TokenText();
    if (!factory_->ClassExists(className))
        return RuntimeError(Joined("Den Variablentyp/die Klasse ", className, " gibt es nicht."));
    for (const std::string& name : names)
        methode.AddParameter(name, ValueKind::Objekt, true, factory_->ClassIdOf(className));
}

void TInterpreter::SkipMethodDeclaration() {
    // The declaration was already taken in by ScanMethods. Here it is merely passed over; the body
    // runs when a call sets the scanner to BodyPosition.
    if (loopDepth_ > 0) return RuntimeError(kMethodeInSchleife);
    for (;;) {
        const TokenKind token = Next();
        if (token == K::KEnde) return;
        if (token == K::OEOF) return RuntimeError(kDeklarationOhneEnde);
    }
}

void TInterpreter::ReturnFromMethod() {
    // A loop or condition still open at "ende" has its own code on top, so it is reported here and
    // not mistaken for the return record.
    if (stack_->PopControl() != C::MethodReturn) return RuntimeError(kStackFehler);
    --pendingCalls_;
    // The record holds the place just behind the ")" of the call, so the caller goes on with what
    // follows it.
    scanner_.SetPosition(stack_->PopInteger());
    // Has to precede CloseScope, which ends the life of the method's own objects: afterwards the
    // scope could not be searched, and windows_ would keep pointers to windows that are gone.
    ForgetWindowsOfInnermostScope();
    varSpace_->CloseScope();
}

} // namespace qor
