/*
 * Checks a program by recursive descent over the scanner's tokens and keeps the first hint.
 * RunPass walks the text twice: DeclareMethods records the methods' parameters and body positions,
 * then CheckBlock starts again at the top and checks statements against the variable space.
 * Expressions descend from CheckCondition to CheckFactor, which hands names to CheckDesignator,
 * and call arguments lead back up into expressions. The rules share the scanner's position, the
 * space, the nesting depth and the object of the open für block. A rule that has called another
 * one tests Stopped() before it relies on the result.
 */
#include "syntaxcheck/UCheckRules.h"

#include "base/UNesting.h"
#include "base/URunOptions.h"
#include "runtime/UTypeKeywords.h"
#include "syntaxcheck/UCheckMessages.h"

#include <algorithm>
#include <array>
#include <span>

namespace qor {

namespace {

using K = TokenKind;
namespace msg = checkmsg;

constexpr TCheckType BooleanType{ValueKind::Boolean, 0};
constexpr TCheckType IntegerType{ValueKind::Integer, 0};

// Sets of value kinds, one bit per kind.
using TKindSet = unsigned;
// The kind's number is the shift count, so it has to stay below the bit width of unsigned. A set
// is tested with one AND in Contains.
constexpr TKindSet Bit(ValueKind kind) {
    return 1u << static_cast<unsigned>(kind);
}
constexpr TKindSet kBooleans = Bit(ValueKind::Boolean);
constexpr TKindSet kNumbers = Bit(ValueKind::Integer) | Bit(ValueKind::Real);
// What "+" takes on either side. Boolean and Char are not in it, so adding one of them gives a
// hint even beside a String.
constexpr TKindSet kSummands = kNumbers | Bit(ValueKind::String);
constexpr TKindSet kAnyKind = ~0u;
constexpr bool Contains(TKindSet set, ValueKind kind) {
    return (set & Bit(kind)) != 0;
}

// What an expression of each plain kind may be where that kind is expected. A String takes
// Booleans and numbers too: a run turns them into text.
struct TExpectation {
    // Kinds an expression may have here; the message is empty where every kind is accepted and so
    // nothing can be reported.
    TKindSet Accepted;
    std::string_view Message;
};
// CheckExpression uses the number of the expected kind as the index, so the rows must keep the
// order of ValueKind. An Integer passes where a Real is expected, but not the other way round.
constexpr std::array<TExpectation, 5> kExpectations = {{
    {kAnyKind, {}},                                  // Boolean: conditions are not checked
    {Bit(ValueKind::Char), msg::CharExpected},       // Char
    {Bit(ValueKind::Integer), msg::IntegerExpected}, // Integer
    {kNumbers, msg::DoubleExpected},                 // Real
    {kSummands | kBooleans, msg::StringExpected},    // String
}};

// How an operator's result type follows from its operands: Boolean regardless of them, Wider gives
// Real if either side is Real and else Integer, Concat gives String if either side is a String and
// else acts as Wider.
enum class TResultRule : std::uint8_t { Boolean, Wider, Concat };

// Expects operands that have passed the operator's kind sets, since every pair without a Real ends
// as Integer. Under Concat, Integer with String gives String, Integer with Real gives Real.
TCheckType Combine(TResultRule rule, TCheckType left, TCheckType right) {
    const auto either = [&](ValueKind kind) { return left.Kind == kind || right.Kind == kind; };
    switch (rule) {
    case TResultRule::Boolean: return BooleanType;
    case TResultRule::Concat:
        if (either(ValueKind::String)) return {ValueKind::String, 0};
        [[fallthrough]];
    case TResultRule::Wider: return {either(ValueKind::Real) ? ValueKind::Real : ValueKind::Integer, 0};
    }
    // Reached only with a value outside the enumerators; it gives every path a return.
    return {};
}

} // namespace

namespace detail {
// One operator of a precedence level: the kinds allowed on each side, the hints for a wrong left
// or right side, and the rule for the result. It has a named namespace because the signature of a
// member function uses it.
struct TCheckOperator {
    TokenKind Operator;
    TKindSet Left;
    TKindSet Right;
    std::string_view Before;
    std::string_view After;
    TResultRule Result;
};
} // namespace detail

namespace {
using TOperatorRule = detail::TCheckOperator;

// und and oder share one level and are taken from left to right, so "a oder b und c" is grouped as
// "(a oder b) und c".
constexpr std::array<TOperatorRule, 2> kConditionOperators = {{
    {K::KUnd, kBooleans, kBooleans, msg::BeforeAndOr, msg::AfterAndOr, TResultRule::Boolean},
    {K::KOder, kBooleans, kBooleans, msg::BeforeAndOr, msg::AfterAndOr, TResultRule::Boolean},
}};

// The six comparisons differ only in their token. They take numbers alone, so "=" between two
// Strings or two Booleans gets a hint.
constexpr TOperatorRule Comparison(TokenKind op) {
    return {op, kNumbers, kNumbers, msg::BeforeComparison, msg::AfterComparison, TResultRule::Boolean};
}
constexpr std::array<TOperatorRule, 6> kComparisonOperators = {
    Comparison(K::OGleich),         Comparison(K::OGroesser),      Comparison(K::OKleiner),
    Comparison(K::OGroessergleich), Comparison(K::OKleinergleich), Comparison(K::OUngleich),
};

constexpr std::array<TOperatorRule, 2> kSumOperators = {{
    {K::OPlus, kSummands, kSummands, msg::BeforePlus, msg::AfterPlus, TResultRule::Concat},
    {K::OMinus, kNumbers, kNumbers, msg::BeforeMinus, msg::AfterMinus, TResultRule::Wider},
}};

// Division follows the same rule as multiplication: Integer / Integer is typed as Integer, and a
// Real on either side makes it Real.
constexpr std::array<TOperatorRule, 2> kProductOperators = {{
    {K::OMal, kNumbers, kNumbers, msg::BeforeTimes, msg::AfterTimes, TResultRule::Wider},
    {K::OGeteilt, kNumbers, kNumbers, msg::BeforeTimes, msg::AfterTimes, TResultRule::Wider},
}};

// Returns none for a token that isn't of this level, which tells CheckBinaryLevel to stop. The
// pointer leads into the rule table passed in.
const TOperatorRule* FindOperator(std::span<const TOperatorRule> rules, TokenKind token) {
    const auto it =
        std::find_if(rules.begin(), rules.end(), [&](const auto& r) { return r.Operator == token; });
    return it == rules.end() ? nullptr : &*it;
}

// Tells only that the token may close some nested block. Whether it fits the open one is tested by
// the rule that opened it: *wenn inside a solange loop passes here and fails at the loop's own
// Expect.
constexpr bool EndsNestedBlock(TokenKind token) {
    switch (token) {
    case K::KSternWiederhole:
    case K::KSternSolange:
    case K::KSternWenn:
    case K::KSonst:
    case K::KSternFuer: return true;
    default: return false;
    }
}

std::unique_ptr<TVariant> FreshValue(ValueKind kind) {
    auto value = TVariant::CreateEmpty();
    value->SetKind(kind);
    return value;
}

} // namespace

// An unknown class gives 0, the same id that plain values carry in their types.
std::int32_t TCheckClasses::ClassIdOf(std::string_view className) const {
    const TObjekt* prototype = FindPrototype(className);
    return prototype ? prototype->ClassId() : 0;
}

// Goes through all variables before it decides, so a window counts wherever it was declared.
bool SpaceNeedsDefaultWindow(const TVarSpace& space) {
    bool figure = false;
    bool window = false;
    for (std::int32_t i = 0; i < space.VariableCount(); ++i) {
        const TVariant& value = space.Variable(i).Value();
        // Plain values and object variables without an object have no class id to judge.
        if (value.Kind() != ValueKind::Objekt || value.AsObject() == nullptr) continue;
        const std::int32_t id = value.AsObject()->ClassId();
        window = window || id == kIdFenster;
        // An even class id counts as a figure. Should the window's own id be even as well, it does
        // no harm, because a window decides the result by itself.
        figure = figure || id % 2 == 0;
    }
    return figure && !window;
}

TCheckPass::TCheckPass(const TCheckClasses& classes, TMainThreadCall callOnMainThread)
    : classes_(classes), callOnMainThread_(std::move(callOnMainThread)) {}

TCheckPass::~TCheckPass() = default;

// Resets the state of an earlier run, so a pass can run again. The methods are declared first so
// that a call may stand before the method it names.
void TCheckPass::RunPass() {
    space_ = CreateVarSpace();
    ClearError();
    depth_ = 0;
    blockNesting_ = 0;
    bracketNesting_ = 0;
    forObject_ = nullptr;
    // The first walk begins where the scanner stands, so the text must have been loaded before.
    // Only the second walk is set to the start here.
    DeclareMethods();
    scanner_.SetPosition(1);
    // Needs no test of its own after a failed declaration pass, since CheckBlock's loop doesn't
    // begin once Stopped() holds.
    CheckBlock();
}

// Keeps the first hint: a rule further out that reports while the calls unwind changes nothing.
void TCheckPass::ReportError(std::string_view message) {
    if (failed_) return;
    // Steps back over the token just read, so that the place is worked out for the token at fault
    // and not for what follows it.
    scanner_.PutBack();
    error_.reset();
    const auto place = [this] { scanner_.UpdateLineCol(); };
    // The line and column are read right after this, so the callback must have run place before it
    // returns. Without a callback it runs on the pass's own thread.
    if (callOnMainThread_)
        callOnMainThread_(place);
    else
        place();
    error_ =
        std::make_unique<TFehler>(scanner_.LineNo(), std::string(message), KindTipp, scanner_.ColumnNo());
    failed_ = true;
}

void TCheckPass::ClearError() {
    error_.reset();
    failed_ = false;
}

// Consumes the token if it fits. Otherwise ReportError puts it back, and the caller must not read
// on.
bool TCheckPass::Expect(TokenKind wanted, std::string_view message) {
    if (scanner_.NextToken() == wanted) return true;
    ReportError(message);
    return false;
}

// --- Declaration pass ------------------------------------------------------------------------------

void TCheckPass::DeclareMethods() {
    // Passes over everything outside methods; DeclareMethod itself reads on past the Ende, so
    // bodies are not searched here.
    for (TokenKind token = scanner_.NextToken(); token != K::OEOF && !Stopped(); token = scanner_.NextToken())
        if (token == K::KMethode) DeclareMethod();
}

// Reads "name [( groups )]", enters the method in the space and skips its body unchecked. A hint
// in the parameter list leaves the method declared with the parameters read so far, but the pass
// ends then anyway.
void TCheckPass::DeclareMethod() {
    if (scanner_.NextToken() != K::OIdentifier) {
        ReportError(msg::MethodNameExpected);
        return;
    }
    const std::string name = scanner_.TokenText();
    // Right behind the name for now, which is the body's start if no brackets follow; with a
    // parameter list it is moved behind the closing bracket below.
    auto owned = TMethode::CreateUserMethod(scanner_.GetPosition());
    owned->Name = name;
    // Taken before ownership goes to the space, because the parameters are still to be added to
    // the same object.
    TMethode& method = *owned;
    space_->DeclareMethode(name, std::move(owned));

    if (scanner_.NextToken() == K::KlammerAuf) {
        TokenKind token = scanner_.NextToken();
        if (token != K::KlammerZu) {
            // The token read to rule out "()" is the first one of the group, which
            // CheckParameterGroup reads for itself.
            scanner_.PutBack();
            do {
                CheckParameterGroup(method);
                if (Stopped()) return;
                token = scanner_.NextToken();
            } while (token == K::Strichpunkt);
            if (token != K::KlammerZu) {
                ReportError(msg::ParameterListClose);
                return;
            }
        }
        method.BodyPosition = scanner_.GetPosition();
    } else {
        // Whatever follows the name is the body's first token; an "Ende" there ends the method.
        scanner_.PutBack();
    }
    if (!SkipToEnde()) ReportError(msg::MethodWithoutEnde(name));
}

// The first Ende closes the method, whatever blocks are open. False means the text ended before
// one was found.
bool TCheckPass::SkipToEnde() {
    for (TokenKind token = scanner_.NextToken(); token != K::KEnde; token = scanner_.NextToken())
        if (token == K::OEOF) return false;
    return true;
}

// Reads "[var] name {, name} : type" and adds one parameter per name. With var, "a, b: Integer"
// gives two Integer parameters by reference. Nothing is added before the type is known to be
// valid.
void TCheckPass::CheckParameterGroup(TMethode& method) {
    TokenKind token = scanner_.NextToken();
    const bool byReference = token == K::KVar;
    if (byReference) token = scanner_.NextToken();
    if (token != K::OIdentifier) {
        ReportError(msg::NameExpected);
        return;
    }
    std::vector<std::string> names;
    if (!ReadNameList(names, true, &method)) return;

    token = scanner_.NextToken();
    const ValueKind kind = TypeOfKeyword(token);
    if (kind != ValueKind::NoValue) {
        for (const auto& name : names)
            method.AddParameter(name, kind, byReference, 0);
        return;
    }
    if (token != K::OIdentifier) {
        ReportError(msg::ParameterTypeExpected);
        return;
    }
    if (!byReference) {
        ReportError(msg::ObjectsOnlyByReference);
        return;
    }
    const std::string className = scanner_.TokenText();
    if (!classes_.ClassExists(className)) {
        ReportError(msg::UnknownClass(className));
        return;
    }
    const std::int32_t classId = classes_.ClassIdOf(className);
    // The class id is kept with the parameter because CheckArgument later compares it with the
    // argument's.
    for (const auto& name : names)
        method.AddParameter(name, ValueKind::Objekt, true, classId);
}

// Reads "name {, name} :" from the name just read on. Parameters may not repeat one of the method's
// parameters (exact spelling) nor a name of the same group (German capitals); variables may not
// reuse any visible name.
bool TCheckPass::ReadNameList(std::vector<std::string>& names, bool parameters, const TMethode* method) {
    for (;;) {
        const std::string& name = scanner_.TokenText();
        if (parameters) {
            const std::string upper = UpperCaseGerman(name);
            // The exact comparison covers earlier groups, the one in capitals the names of this
            // group: "a, A" is refused as a repetition.
            const bool repeated = method->FindParameter(name) != nullptr ||
                                  std::any_of(names.begin(), names.end(), [&](const std::string& earlier) {
                                      return UpperCaseGerman(earlier) == upper;
                                  });
            if (repeated) {
                ReportError(msg::DuplicateParameter(name));
                return false;
            }
        } else if (space_->Lookup(name) != nullptr) {
            ReportError(msg::DuplicateVariable(name));
            return false;
        }
        names.push_back(name);
        const TokenKind token = scanner_.NextToken();
        // The colon has been read, so the caller's next token is the type.
        if (token == K::ODoppelpunkt) return true;
        if (token != K::Komma) {
            ReportError(msg::CommaOrColonExpected);
            return false;
        }
        if (scanner_.NextToken() != K::OIdentifier) {
            ReportError(msg::NameAfterCommaExpected);
            return false;
        }
    }
}

// --- Blocks and statements -------------------------------------------------------------------------

void TCheckPass::CheckBlock() {
    // Reads statements until a token can't begin one, then leaves it to EndBlock. A token that
    // closes the block properly is put back there, so the enclosing rule can still read it.
    while (!Stopped()) {
        // Blanks are skipped before the position is taken, so that start is the first character of
        // the statement, to which CheckIdentifierStatement returns.
        scanner_.SkipBlanks();
        const std::int32_t start = scanner_.GetPosition();
        const TokenKind token = scanner_.NextToken();
        if (scanner_.AtEnd() || !CheckStatement(token, start)) {
            EndBlock(token);
            return;
        }
    }
}

// False means only that the token can't begin a statement. A statement with a hint still returns
// true, and the loop in CheckBlock then ends through Stopped().
bool TCheckPass::CheckStatement(TokenKind first, std::int32_t start) {
    if (first == K::OIdentifier) {
        CheckIdentifierStatement(start);
        return true;
    }
    void (TCheckPass::*rule)() = nullptr;
    switch (first) {
    case K::KFuer: rule = &TCheckPass::CheckFuer; break;
    case K::KWiederhole: rule = &TCheckPass::CheckWiederhole; break;
    case K::KSolange: rule = &TCheckPass::CheckSolange; break;
    case K::KMethode: rule = &TCheckPass::CheckMethodBody; break;
    case K::KWenn: rule = &TCheckPass::CheckWenn; break;
    default: return false;
    }
    // Every block recurses; a method body met again inside itself would recurse without end.
    const TNestingLevel level(blockNesting_);
    // The rule is chosen above and called here, so that one depth test serves all kinds of blocks.
    if (level.TooDeep())
        ReportError(kZuTiefeSchachtelung);
    else
        (this->*rule)();
    return true;
}

// The token that ended a block: quiet where the enclosing rule expects it, a hint otherwise.
void TCheckPass::EndBlock(TokenKind token) {
    // Depth 0 is the main program or a method body, so Ende closes quietly there. A method that
    // stands inside a nested block keeps that block's depth, and its Ende is reported.
    const bool quiet = depth_ == 0 ? token == K::OEOF || token == K::KEnde : EndsNestedBlock(token);
    if (quiet)
        scanner_.PutBack();
    else if (token == K::OIdentifier)
        ReportError(msg::UnknownAtEnd(scanner_.TokenText()));
    else if (token == K::OEOF)
        ReportError(msg::BlockEndExpected);
    else
        ReportError(scanner_.TokenText() + std::string(msg::NotAllowedHere));
}

// One token after the name decides: a colon or comma makes it a declaration, anything else an
// assignment or a call.
void TCheckPass::CheckIdentifierStatement(std::int32_t start) {
    const TokenKind next = scanner_.NextToken();
    // Both rules read the name themselves, so the scanner goes back to it.
    scanner_.SetPosition(start);
    if (next == K::ODoppelpunkt || next == K::Komma) {
        CheckDeclaration();
        return;
    }
    designatorResolved_ = false;
    const TDesignation target = CheckDesignator(true);
    // A call without a result is complete as a statement. One with a result runs on to the test
    // for ":=", as a variable does.
    if (Stopped() || target.Type.Kind == ValueKind::NoValue) return;
    if (target.EndedOnAttribute && KeineZuweisungZuAttributen()) {
        ReportError(msg::NoAssignmentToAttribute);
        return;
    }
    if (Expect(K::Doppelpunktgleich, msg::AssignExpected)) CheckExpression(target.Type);
}

// Variables may be declared at depth 0 only, which includes the top level of a method body, where
// they land in the method's scope.
void TCheckPass::CheckDeclaration() {
    if (depth_ >= 1) {
        ReportError(msg::DeclarationInBlock);
        return;
    }
    if (scanner_.NextToken() != K::OIdentifier) {
        ReportError(msg::NameExpected);
        return;
    }
    std::vector<std::string> names;
    if (!ReadNameList(names, false, nullptr)) return;
    const TokenKind token = scanner_.NextToken();
    if (TypeOfKeyword(token) != ValueKind::NoValue || token == K::OIdentifier)
        DeclareVariables(names, token);
    else
        ReportError(msg::VariableTypeExpected);
}

// typeToken must still be the token last read, because the class name is taken from the scanner's
// text.
void TCheckPass::DeclareVariables(const std::vector<std::string>& names, TokenKind typeToken) {
    const ValueKind kind = TypeOfKeyword(typeToken);
    if (kind != ValueKind::NoValue) {
        for (const auto& name : names)
            space_->Declare(name, FreshValue(kind), false, false);
        return;
    }
    const std::string className = scanner_.TokenText();
    TObjekt* prototype = classes_.FindPrototype(className);
    if (prototype == nullptr) {
        ReportError(msg::UnknownClass(className));
        return;
    }
    // Each object variable is built from the class's prototype, whose attributes and methods
    // answer the later lookups of members.
    for (const auto& name : names)
        space_->Declare(name, TVariant::CreateObject(prototype), false, true);
}

// --- Designators and calls -------------------------------------------------------------------------

TCheckPass::TDesignation TCheckPass::CheckDesignator(bool statementContext) {
    // Overwritten with each further name of the chain, so at the end it describes the last one:
    // for a.b.c the type, object and kind of member of c.
    TDesignation d;
    if (scanner_.NextToken() != K::OIdentifier) {
        ReportError(msg::NameExpected);
        return d;
    }
    const std::string first = scanner_.TokenText();
    if (!ResolveFirst(first, d)) {
        ReportError(msg::UnknownName(first));
        return d;
    }
    // ResolveFirst also returns true when the name was found but its arguments gave a hint.
    if (Stopped()) return d;
    designatorResolved_ = true;
    // After a plain value a "." is left unread for the caller. Within a chain that began with an
    // object it is read on and gets the NoMembers hint.
    if (d.Type.Kind == ValueKind::Objekt) {
        while (scanner_.NextToken() == K::Punkt)
            if (!ResolveMember(first, d)) return d;
        // The loop ended by reading a token that isn't a ".", which belongs to the caller.
        scanner_.PutBack();
    }
    // In an expression a call must deliver a value. The other callers pass true and judge a
    // missing result themselves.
    if (!statementContext && d.LastMethod != nullptr && d.Type.Kind == ValueKind::NoValue) {
        const std::string& name = d.LastMethod->Name.empty() ? d.LastName : d.LastMethod->Name;
        ReportError(msg::ReturnsNothing(name));
    }
    return d;
}

void TCheckPass::TakeAttribute(const TAttribut& attribute, const std::string& name, TDesignation& d) {
    d.Type = {attribute.Value.Kind(), 0};
    d.Object = nullptr;
    if (d.Type.Kind == ValueKind::Objekt) {
        d.Object = attribute.Object();
        // The object at hand gives the id; an attribute that holds none yet falls back on its
        // declared class, so a type comparison still works.
        d.Type.ClassId = d.Object ? d.Object->ClassId() : attribute.ClassId;
    }
    d.EndedOnAttribute = true;
    // Cleared so that a method earlier in the chain isn't taken for its end.
    d.LastMethod = nullptr;
    d.LastName = name;
}

// The first name of a designator: a member of the open "für" block's object first, then the space.
bool TCheckPass::ResolveFirst(const std::string& name, TDesignation& d) {
    // Members of the für object hide variables and methods of the same name for as long as the
    // block is open.
    if (forObject_ != nullptr) {
        if (const TAttribut* attribute = forObject_->FindAttribute(name)) {
            TakeAttribute(*attribute, name, d);
            return true;
        }
        if (TMethode* method = forObject_->FindMethod(name)) {
            // Set before the call, since TakeMethodResult passes it on as the name to use in
            // hints.
            d.LastName = name;
            TakeMethodResult(*method, d);
            return true;
        }
    }
    const TVariant* value = space_->Lookup(name);
    if (value == nullptr) return false;
    d.LastName = name;
    switch (value->Kind()) {
    case ValueKind::Methode: TakeMethodResult(*value->AsMethode(), d); break;
    case ValueKind::Objekt:
        d.Object = value->AsObject();
        d.Type = {ValueKind::Objekt, d.Object ? d.Object->ClassId() : 0};
        break;
    default: d.Type = {value->Kind(), 0}; break;
    }
    return true;
}

// One ".member" of a chain; the "." has been read.
bool TCheckPass::ResolveMember(const std::string& firstName, TDesignation& d) {
    const TokenKind token = scanner_.NextToken();
    // The member token was read before this test, so the hint is placed behind the ".", not on it.
    if (d.Type.Kind != ValueKind::Objekt) {
        ReportError(msg::NoMembers(firstName));
        return false;
    }
    if (token != K::OIdentifier) {
        ReportError(msg::MemberNameExpected);
        return false;
    }
    const std::string name = scanner_.TokenText();
    // An object type without an object finds no member here and ends in the NotAMember hint.
    if (const TAttribut* attribute = d.Object ? d.Object->FindAttribute(name) : nullptr) {
        TakeAttribute(*attribute, name, d);
        return true;
    }
    if (TMethode* method = d.Object ? d.Object->FindMethod(name) : nullptr) {
        d.LastName = name;
        TakeMethodResult(*method, d);
        return !Stopped();
    }
    ReportError(msg::NotAMember(name, firstName));
    return false;
}

// Reads the arguments and turns the result into the state of the chain. A returned object is
// represented by its class's prototype, so in a.f().b the member b can be looked up without
// running f.
void TCheckPass::TakeMethodResult(TMethode& method, TDesignation& d) {
    d.Type = CheckArguments(method, d.LastName);
    d.Object = d.Type.Kind == ValueKind::Objekt ? classes_.FindPrototypeById(d.Type.ClassId) : nullptr;
    d.EndedOnAttribute = false;
    d.LastMethod = &method;
}

TCheckType TCheckPass::CheckArguments(TMethode& method, std::string_view writtenName) {
    // The brackets are required even for a method without parameters.
    if (!Expect(K::KlammerAuf, msg::OpenParenExpected)) return {};
    // Counts together with the brackets in CheckFactor, so calls within arguments and bracketed
    // expressions share one limit.
    const TNestingLevel level(bracketNesting_);
    if (level.TooDeep()) {
        ReportError(kZuTiefeSchachtelung);
        return {};
    }
    const std::string methodName = method.Name.empty() ? std::string(writtenName) : method.Name;
    const auto& parameters = method.Parameters;
    // The declaration fixes the number of arguments. With two parameters a comma must follow the
    // first and ")" the second; a third argument therefore fails at the closing bracket.
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        CheckArgument(method, parameters[i], methodName);
        if (Stopped()) return {};
        if (i + 1 < parameters.size() && !Expect(K::Komma, msg::CommaExpected)) return {};
    }
    if (!Expect(K::KlammerZu, msg::ArgumentsClose)) return {};
    if (!method.Result) return {};
    return {method.Result->Kind, method.Result->ClassId};
}

void TCheckPass::CheckArgument(const TMethode& method, const TParameter& parameter,
                               std::string_view methodName) {
    // Only the user's own methods demand a variable here; other methods have even a reference
    // parameter checked as an expression.
    if (method.Category == TMethodCategory::UserMethod && parameter.ByReference) {
        // A variable parameter shares the caller's variable, so its type must be the same exactly.
        const TDesignation argument = CheckDesignator(true);
        if (Stopped()) return;
        // No widening: an Integer variable is refused for a Real parameter by reference, though it
        // would pass by value.
        if (argument.Type.Kind != parameter.Kind || argument.Type.ClassId != parameter.ClassId)
            ReportError(msg::ParameterTypeMismatch(parameter.Name, methodName));
        return;
    }
    CheckExpression({parameter.Kind, parameter.ClassId});
    // Matches only if CheckFactor added no token text. With nested calls the innermost parameter
    // is named, because the changed message no longer matches further out.
    if (failed_ && error_ && error_->Message == msg::FactorExpected)
        error_->Message = msg::ParameterExpected(parameter.Name);
}

// --- Expressions -----------------------------------------------------------------------------------

void TCheckPass::CheckExpression(TCheckType expected) {
    // The whole expression is read before its type is judged, so a hint about the type is placed
    // at its end, not its beginning.
    const TCheckType actual = CheckCondition();
    if (Stopped()) return;
    if (expected.Kind == ValueKind::Objekt) {
        if (actual.Kind != ValueKind::Objekt || !ClassIdAccepted(actual.ClassId, expected.ClassId))
            ReportError(msg::ClassExpected(expected.ClassId));
        return;
    }
    const auto index = static_cast<std::size_t>(expected.Kind);
    // An expected kind beyond the table is not checked.
    if (index < kExpectations.size() && !Contains(kExpectations[index].Accepted, actual.Kind))
        ReportError(kExpectations[index].Message);
}

// Serves all binary levels; operand is the next tighter one. For "1 + 2.5 * 3" the sum level reads
// 1, sees "+", and its right operand comes back from the product level as Real, so the sum is
// Real. After a hint the returned type means nothing.
TCheckType TCheckPass::CheckBinaryLevel(std::span<const TOperatorRule> rules, bool repeats,
                                        TCheckType (TCheckPass::*operand)()) {
    TCheckType left = (this->*operand)();
    while (!Stopped()) {
        const TOperatorRule* rule = FindOperator(rules, scanner_.NextToken());
        if (rule == nullptr) {
            // The token belongs to a looser level or ends the expression, so the caller must see
            // it again.
            scanner_.PutBack();
            break;
        }
        // Tested before the right side is read, so the hint is placed at the operator.
        if (!Contains(rule->Left, left.Kind)) {
            ReportError(rule->Before);
            break;
        }
        const TCheckType right = (this->*operand)();
        if (Stopped()) break;
        if (!Contains(rule->Right, right.Kind)) {
            ReportError(rule->After);
            break;
        }
        left = Combine(rule->Result, left, right);
        // A comparison is taken once: in "a < b < c" the second "<" stays unread and fails at
        // whatever the enclosing rule expects next.
        if (!repeats) break;
    }
    return left;
}

TCheckType TCheckPass::CheckCondition() {
    return CheckBinaryLevel(kConditionOperators, true, &TCheckPass::CheckComparison);
}

TCheckType TCheckPass::CheckComparison() {
    return CheckBinaryLevel(kComparisonOperators, false, &TCheckPass::CheckSum);
}

TCheckType TCheckPass::CheckSum() {
    return CheckBinaryLevel(kSumOperators, true, &TCheckPass::CheckProduct);
}

TCheckType TCheckPass::CheckProduct() {
    return CheckBinaryLevel(kProductOperators, true, &TCheckPass::CheckUnary);
}

// Binds tighter than every binary operator: "-a * b" negates a alone, and "nicht a < b" needs
// brackets around the comparison. The operand is a factor, so a second sign can't follow directly.
TCheckType TCheckPass::CheckUnary() {
    const TokenKind token = scanner_.NextToken();
    if (token == K::OMinus) {
        const TCheckType factor = CheckFactor();
        if (!Stopped() && !Contains(kNumbers, factor.Kind)) ReportError(msg::AfterPrefixMinus);
        return factor;
    }
    if (token == K::KNicht) {
        const TCheckType factor = CheckFactor();
        if (!Stopped() && factor.Kind != ValueKind::Boolean) ReportError(msg::AfterNot);
        // Boolean even after a hint, unlike the minus, which hands on its operand's type so that
        // Integer and Real are kept.
        return BooleanType;
    }
    scanner_.PutBack();
    return CheckFactor();
}

TCheckType TCheckPass::CheckFactor() {
    const TokenKind token = scanner_.NextToken();
    switch (token) {
    case K::KlammerAuf: {
        const TNestingLevel level(bracketNesting_);
        if (level.TooDeep()) {
            ReportError(kZuTiefeSchachtelung);
            return {};
        }
        const TCheckType inner = CheckCondition();
        if (!Stopped()) Expect(K::KlammerZu, msg::FactorClose);
        return inner;
    }
    case K::KWahr:
    case K::KFalsch: return BooleanType;
    // CheckDesignator reads the first name itself; false makes a call without a result an error
    // here.
    case K::OIdentifier: scanner_.PutBack(); return CheckDesignator(false).Type;
    case K::OIntegerconst: return IntegerType;
    case K::ORealConst: return {ValueKind::Real, 0};
    case K::OStringConst: return {ValueKind::String, 0};
    case K::OZahlenfehler: ReportError(scanner_.RawText() + std::string(msg::NotANumber)); return {};
    default: break;
    }
    std::string message(msg::FactorExpected);
    const std::string& raw = scanner_.RawText();
    // An empty or blank raw text adds nothing. The message then stays equal to FactorExpected, by
    // which CheckArgument recognises a missing argument.
    if (!raw.empty() && raw != " ") message += raw + std::string(msg::MakesNoSense);
    ReportError(message);
    return {};
}

// --- Loops, conditions, "für" blocks and method bodies ---------------------------------------------

void TCheckPass::CheckNestedBlock() {
    // A depth above 0 makes EndBlock accept the closing words of blocks and CheckDeclaration
    // refuse declarations. No return lies between the two steps, so the count is right after a
    // hint too.
    ++depth_;
    CheckBlock();
    --depth_;
}

// The depth is kept here, around the form, because CheckWiederholeForm returns from many places.
void TCheckPass::CheckWiederhole() {
    ++depth_;
    CheckWiederholeForm(scanner_.NextToken());
    --depth_;
}

// The token after wiederhole selects the form: "(" with an Integer expression and mal, a number
// and mal, immer, or solange with its condition. Any other token is already part of the body.
void TCheckPass::CheckWiederholeForm(TokenKind head) {
    switch (head) {
    case K::KlammerAuf:
        CheckExpression(IntegerType);
        if (!Stopped() && Expect(K::KlammerZu, msg::CloseParenExpected) && Expect(K::KMal, msg::MalExpected))
            CheckLoopBody();
        return;
    case K::KImmer: CheckLoopBody(); return;
    case K::KSolange:
        CheckExpression(BooleanType);
        // No tue stands between condition and body here, unlike in the loop that begins with
        // solange.
        if (!Stopped()) CheckLoopBody();
        return;
    case K::OIntegerconst:
        if (Expect(K::KMal, msg::MalExpected)) CheckLoopBody();
        return;
    default: break;
    }
    // The loop that tests at its end.
    scanner_.PutBack();
    // The token put back is the body's first. The test follows behind *wiederhole, which
    // CheckLoopBody has consumed.
    CheckLoopBody();
    if (Stopped()) return;
    const TokenKind test = scanner_.NextToken();
    if (test == K::KSolange || test == K::KBis)
        CheckExpression(BooleanType);
    else
        ReportError(msg::BisOrSolangeExpected);
}

void TCheckPass::CheckLoopBody() {
    CheckBlock();
    if (!Stopped()) Expect(K::KSternWiederhole, msg::EndWiederholeExpected);
}

void TCheckPass::CheckSolange() {
    ++depth_;
    CheckExpression(BooleanType);
    if (!Stopped() && Expect(K::KTue, msg::TueExpected)) CheckBlock();
    // Lowered on every path before the closing word is read, so a failed condition or a missing
    // tue leaves the depth balanced.
    --depth_;
    if (!Stopped()) Expect(K::KSternSolange, msg::EndSolangeExpected);
}

void TCheckPass::CheckWenn() {
    CheckExpression(BooleanType);
    if (Stopped() || !Expect(K::KDann, msg::DannExpected)) return;
    // Each branch raises the depth for itself. The first one ends at sonst or *wenn, both of which
    // EndBlock puts back for the test below.
    CheckNestedBlock();
    if (Stopped()) return;
    TokenKind token = scanner_.NextToken();
    if (token == K::KSonst) {
        CheckNestedBlock();
        if (Stopped()) return;
        // sonst is accepted once: a second one ends the branch quietly and is then reported as a
        // missing *wenn.
        token = scanner_.NextToken();
    }
    if (token != K::KSternWenn) ReportError(msg::EndWennExpected);
}

void TCheckPass::CheckFuer() {
    // The stored object also serves as the mark of an open block. This return leaves it alone,
    // since it belongs to the outer für.
    if (forObject_ != nullptr) {
        ReportError(msg::NestedFuer);
        return;
    }
    // Passing true lets a call without a result through, so that it gets the hint about the
    // missing object below.
    const TDesignation subject = CheckDesignator(true);
    if (Stopped()) return;
    if (subject.Type.Kind != ValueKind::Objekt) {
        ReportError(msg::ObjectAfterFuer);
        return;
    }
    // From here ResolveFirst finds the members of this class without a name and "." before them.
    forObject_ = classes_.FindPrototypeById(subject.Type.ClassId);
    CheckNestedBlock();
    if (!Stopped()) Expect(K::KSternFuer, msg::EndFuerExpected);
    // Cleared after a hint as well, so no later name is looked up in a closed block.
    forObject_ = nullptr;
}

// Checks a body in a scope of its own, which holds the parameters and the variables declared in
// it. A hint inside doesn't skip CloseScope, so the scopes stay paired.
void TCheckPass::CheckMethodBody() {
    space_->OpenScope();
    if (scanner_.NextToken() == K::OIdentifier) {
        const TVariant* value = space_->Lookup(scanner_.TokenText());
        const TMethode* method = value && value->Kind() == ValueKind::Methode ? value->AsMethode() : nullptr;
        if (method != nullptr && method->Category == TMethodCategory::UserMethod) {
            // Jumps over the parameter list, which the declaration pass has already checked.
            scanner_.SetPosition(method->BodyPosition);
            for (const TParameter& parameter : method->Parameters) {
                auto argument = parameter.Kind == ValueKind::Objekt
                                    ? TVariant::CreateObject(classes_.FindPrototypeById(parameter.ClassId))
                                    : FreshValue(parameter.Kind);
                // The parameters become ordinary variables of the scope, with an empty value of
                // their kind or the prototype of their class, so the body's rules need no special
                // case for them.
                space_->Declare(parameter.Name, std::move(argument), false, true);
            }
            CheckBlock();
        }
    }
    space_->CloseScope();
    // CheckBlock put Ende back, so it is consumed here and the enclosing block goes on behind the
    // method.
    if (!Stopped()) Expect(K::KEnde, msg::MethodEndExpected);
}

} // namespace qor
