// The fast path of the statement step: the usual statements decoded once by their position and run
// from that form. It commits nothing until it knows the statement succeeds the plain way: anything
// unusual (an error the plain path would report, a numeric fault, an open "für" block, an unknown
// name, a shape it does not know) makes it give up before any effect, and the plain path runs the
// statement from its start, with its own errors, positions and steps.

#include "base/UNesting.h"
#include "base/UNumericFault.h"
#include "interpreter/UInterpreter.h"
#include "interpreter/UOperators.h"
#include "runtime/UNameFolding.h"

#include <cmath>
#include <new>
#include <stdexcept>

namespace qor {

namespace {

using K = TokenKind;
using N = TFastNodeKind;
using S = TFastStatementKind;

// Brackets deeper than this are left to the plain path, which counts them against its own bound.
constexpr int kMaxFastDepth = 32;

[[gnu::always_inline]] inline double AsDouble(const TFastValue& value) {
    return value.Kind == ValueKind::Real ? value.Real : static_cast<double>(value.Integer);
}

// A number or text as "+" and String destinations write it.
void AppendText(std::string& out, const TFastValue& value) {
    switch (value.Kind) {
    case ValueKind::String: out += *value.Text; break;
    case ValueKind::Integer: AppendIntegerText(out, value.Integer); break;
    case ValueKind::Real: AppendRealText(out, value.Real); break;
    default: break;
    }
}

// A value of the variable space, as far as the fast path computes with it.
[[gnu::always_inline]] inline bool Read(const TVariant& variable, TFastValue& out) {
    out.Kind = variable.Kind();
    switch (out.Kind) {
    case ValueKind::Integer: out.Integer = variable.AsInteger(); return true;
    case ValueKind::Real: out.Real = variable.AsReal(); return true;
    case ValueKind::Boolean: out.Boolean = variable.AsBoolean(); return true;
    case ValueKind::String: out.Text = &variable.AsString(); return true;
    default: return false;
    }
}

[[gnu::always_inline]] inline bool RealResult(double x, TFastValue& out) {
    if (!std::isfinite(x)) return false;
    out.Kind = ValueKind::Real;
    out.Real = x;
    return true;
}

// The value made fit for a destination of that kind the way the plain path converts, when the
// conversion is one of the usual ones; text is where a number's text goes.
[[gnu::always_inline]] inline bool ConvertFor(ValueKind kind, TFastValue& value, std::string& text) {
    switch (kind) {
    case ValueKind::Integer: return value.Kind == ValueKind::Integer;
    case ValueKind::Boolean: return value.Kind == ValueKind::Boolean;
    case ValueKind::Real:
        if (value.Kind == ValueKind::Integer) {
            const double real = value.Integer;
            value.Real = real;
            value.Kind = ValueKind::Real;
        }
        return value.Kind == ValueKind::Real;
    case ValueKind::String:
        if (value.Kind == ValueKind::String) return true;
        text.clear();
        if (value.Kind == ValueKind::Boolean)
            text = value.Boolean ? "true" : "false";
        else if (IsNumber(value.Kind))
            AppendText(text, value);
        else
            return false;
        value.Kind = ValueKind::String;
        value.Text = &text;
        return true;
    default: return false;
    }
}

[[gnu::always_inline]] inline void Store(TVariant& target, const TFastValue& value) {
    switch (value.Kind) {
    case ValueKind::Integer: target.SetInteger(value.Integer); break;
    case ValueKind::Real: target.SetReal(value.Real); break;
    case ValueKind::Boolean: target.SetBoolean(value.Boolean); break;
    case ValueKind::String: target.SetString(std::string_view(*value.Text)); break;
    default: break;
    }
}

void Push(TStack& stack, const TFastValue& value) {
    switch (value.Kind) {
    case ValueKind::Integer: stack.PushInteger(value.Integer); break;
    case ValueKind::Real: stack.PushReal(value.Real); break;
    case ValueKind::Boolean: stack.PushBoolean(value.Boolean); break;
    case ValueKind::String: stack.PushString(std::string_view(*value.Text)); break;
    default: break;
    }
}

// Runs the part of a statement that must succeed before anything is committed: a fault or a failed
// allocation in it means the plain path is to run the statement and meet it at its own place.
template <typename Part> bool Attempt(Part&& part) {
    try {
        return part();
    } catch (const TNumericFault&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

// A node of two operands whose right one is an Integer constant, and whether its left one is a
// variable.
void MarkVariableAndInteger(TFastStatement& s, TFastNode& node, TokenKind op) {
    if (node.Operands.size() != 2) return;
    const TFastNode& left = s.Nodes[static_cast<std::size_t>(node.Operands[0])];
    const TFastNode& right = s.Nodes[static_cast<std::size_t>(node.Operands[1])];
    if (right.Kind != N::Constant || right.Constant.Kind != ValueKind::Integer) return;
    node.IntegerRight = true;
    node.VariableAndInteger = left.Kind == N::Variable;
    node.Op = op;
    node.Constant = right.Constant;
}

std::int32_t AddNode(TFastStatement& s, TFastNodeKind kind) {
    s.Nodes.emplace_back();
    s.Nodes.back().Kind = kind;
    return static_cast<std::int32_t>(s.Nodes.size()) - 1;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The slots

// An object's lists of attributes and methods are made with the object and stay as they are, so
// what its FindAttribute and FindMethod give for a member holds while the object lives.
const TFastMember& TInterpreter::MemberOf(const TObjekt& objekt, std::string_view member,
                                          TFastMembers& memo) {
    for (const TFastMember& entry : memo.Entries)
        if (entry.Objekt == &objekt && !entry.Life.expired()) return entry;
    TFastMember& entry = memo.Entries[memo.Next];
    memo.Next = static_cast<std::uint8_t>((memo.Next + 1) % memo.Entries.size());
    entry.Objekt = &objekt;
    entry.Life = objekt.LifeToken();
    entry.Attribute = objekt.FindAttribute(member);
    entry.Methode = entry.Attribute ? nullptr : objekt.FindMethod(member);
    return entry;
}

// A loop entered at its head: its record with the body's position, the body next.
[[gnu::always_inline]] inline void TInterpreter::EnterLoop(const TFastStatement& s, TAblaufsteuerung loop) {
    stack_->PushRecord(loop, s.Condition);
    ++loopDepth_;
    scanner_.ResumeAt(s.Next, s.NextAtEnd);
}

[[gnu::always_inline]] inline bool TInterpreter::RunDecoded(TFastStatement& s) {
    switch (s.Kind) {
    case S::None: return false;
    case S::Assignment: return RunFastAssignment(s);
    case S::UserCall: return RunFastUserCall(s);
    case S::ObjectCall: return RunFastObjectCall(s);
    case S::Condition: return RunFastCondition(s);
    case S::ConditionEnd: return RunFastConditionEnd(s);
    case S::WhileHead: return RunFastWhileHead(s, TAblaufsteuerung::WhileLoop);
    case S::HeadLoop: return RunFastWhileHead(s, TAblaufsteuerung::LoopHeadTest);
    case S::FootLoop: EnterLoop(s, TAblaufsteuerung::LoopFootTest); return true;
    case S::WhileEnd: return RunFastWhileEnd(s);
    case S::Return: return RunFastReturn(s);
    case S::LoopEnd: return RunFastLoopEnd(s);
    case S::CountedLoop: return RunFastCountedLoop(s);
    case S::ForeverLoop: EnterLoop(s, TAblaufsteuerung::LoopForever); return true;
    }
    return false;
}

bool TInterpreter::RunFast(std::int32_t position, TokenKind& token) {
    if (fastSlots_.empty() || withObject_ || scanner_.AtEnd()) return false;
    TFastStatement& s = DecodedAt(position);
    // Set first: a fault of a method called on the way ends the step as the plain path's does.
    token = s.First;
    const bool ran = RunDecoded(s);
    if (!ran) token = K::OEOF;
    return ran;
}

// Statements one step each, as long as each is a decoded one that runs and nothing would refresh
// after it: true when the statement at the scanner's position is one for the plain step, false when
// the limit, the end or an error stops. A statement that throws is counted.
bool TInterpreter::RunFastSteps(std::int64_t& steps, std::int64_t limit) {
    // A decoded statement neither opens a "für" block nor declares a window (a return may forget
    // one), so what is true here holds for the whole loop.
    if (fastSlots_.empty() || withObject_ || !windows_.empty()) return true;
    while (steps < limit) {
        if (scanner_.AtEnd() || hasError_) return false;
        TFastStatement& s = DecodedAt(scanner_.GetPosition());
        ++steps;
        if (!RunDecoded(s)) {
            --steps;
            return true;
        }
    }
    return false;
}

TFastLookup& TInterpreter::SharedLookup(std::string_view name) {
    std::unique_ptr<TFastLookup>& lookup = fastLookups_[FoldName(name)];
    if (!lookup) lookup = std::make_unique<TFastLookup>();
    return *lookup;
}

inline TFastStatement& TInterpreter::DecodedAt(std::int32_t position) {
    const TFastSlot& slot = fastSlots_[static_cast<std::uint32_t>(position) % kFastSlots];
    if (slot.Position == position && fastTextGeneration_ == scanner_.TextGeneration()) return *slot.Statement;
    return DecodeInto(position);
}

TFastStatement& TInterpreter::DecodeInto(std::int32_t position) {
    if (fastTextGeneration_ != scanner_.TextGeneration()) {
        for (TFastSlot& slot : fastSlots_)
            slot = TFastSlot{};
        fastTextGeneration_ = scanner_.TextGeneration();
    }
    TFastSlot& slot = fastSlots_[static_cast<std::uint32_t>(position) % kFastSlots];
    if (slot.Position == position) return *slot.Statement;
    auto statement = std::make_unique<TFastStatement>();
    // Decoding reads ahead; the scanner comes back to where the step begins.
    const TScanner::TPlace place = scanner_.Place();
    Decode(*statement);
    scanner_.Restore(place);
    // Reading ahead cannot change the text, so the slot stays valid.
    slot.Position = position;
    slot.Statement = std::move(statement);
    return *slot.Statement;
}

// ---------------------------------------------------------------------------------------------
// Decoding: the same tokens the plain path reads for the statement, in the same order. A shape
// left undecoded stays None.

void TInterpreter::Decode(TFastStatement& s) {
    const TokenKind first = Next();
    s.First = first;
    TokenKind next = K::OEOF;
    if (first == K::KSternWenn || first == K::KEnde || first == K::KSternWiederhole ||
        first == K::KSternSolange) {
        s.End = scanner_.GetPosition();
        s.Next = BlanksPassed(s.End, s.NextAtEnd);
        s.Kind = first == K::KSternWenn      ? S::ConditionEnd
                 : first == K::KEnde         ? S::Return
                 : first == K::KSternSolange ? S::WhileEnd
                                             : S::LoopEnd;
        return;
    }
    if (first == K::KWiederhole) {
        // As ExecWiederhole reads the head: a count only after a number or a bracket.
        const std::int32_t head = scanner_.GetPosition();
        next = Next();
        if (next == K::KSolange) {
            s.Condition = scanner_.GetPosition();
            s.Expression = DecodeAndOr(s, next, 0);
            if (s.Expression < 0) return;
            // The token after the condition is given back: the body starts there.
            s.Next = BlanksPassed(scanner_.TokenStart(), s.NextAtEnd);
            s.Kind = S::HeadLoop;
            return;
        }
        if (next != K::KImmer && next != K::OIntegerconst && next != K::KlammerAuf) {
            s.Condition = head;
            s.Next = BlanksPassed(head, s.NextAtEnd);
            s.Kind = S::FootLoop;
            return;
        }
        if (next == K::KImmer) {
            s.Condition = scanner_.GetPosition();
            s.Next = BlanksPassed(s.Condition, s.NextAtEnd);
            s.Kind = S::ForeverLoop;
            return;
        }
        scanner_.PutBack();
        s.Expression = DecodeAndOr(s, next, 0);
        if (s.Expression < 0 || next != K::KMal) return;
        s.Condition = scanner_.GetPosition(); // the body's start
        s.Next = BlanksPassed(s.Condition, s.NextAtEnd);
        s.Kind = S::CountedLoop;
        return;
    }
    if (first == K::KSolange) {
        s.Condition = scanner_.GetPosition();
        s.Expression = DecodeLoopCondition(s, s.Next, s.NextAtEnd);
        if (s.Expression >= 0) s.Kind = S::WhileHead;
        return;
    }
    if (first == K::KWenn) {
        s.Expression = DecodeAndOr(s, next, 0);
        if (s.Expression < 0 || next != K::KDann) return;
        s.End = scanner_.GetPosition();
        s.Next = BlanksPassed(s.End, s.NextAtEnd);
        s.Kind = S::Condition;
        return;
    }
    if (first != K::OIdentifier) return;
    s.Name = scanner_.TokenView();
    s.Found = &SharedLookup(s.Name);
    const TokenKind after = Next();
    if (after == K::Doppelpunktgleich) {
        s.Expression = DecodeAndOr(s, next, 0);
        if (s.Expression < 0) return;
        s.Next =
            BlanksPassed(scanner_.TokenStart(), s.NextAtEnd); // the token after the expression is given back
        s.Kind = S::Assignment;
        return;
    }
    if (after == K::KlammerAuf) {
        if (DecodeArguments(s, s.Arguments, 0) < 0) return;
        s.End = scanner_.GetPosition();
        // The plain path reads the first token of the body for a "." chain on the call.
        const TVariant* value = LookupFound(s.Name, *s.Found);
        const TMethode* methode = value && value->Kind() == ValueKind::Methode ? value->AsMethode() : nullptr;
        if (!methode || methode->Category != TMethodCategory::UserMethod) return;
        s.Next = BlanksPassed(methode->BodyPosition, s.NextAtEnd);
        scanner_.SetPosition(methode->BodyPosition);
        if (Next() == K::Punkt) return;
        // A call the plain path refuses (the wrong number of arguments, an expression for a
        // variable parameter) always gives up: it stays undecoded.
        const std::size_t count = methode->Parameters.size();
        if (s.Arguments.size() != count) return;
        for (std::size_t i = 0; i < count; ++i) {
            const TParameter& parameter = methode->Parameters[i];
            const std::int32_t node = s.Arguments[i];
            if (parameter.ByReference && s.Nodes[static_cast<std::size_t>(node)].Kind != N::Variable) return;
            s.Plan.push_back({node, parameter.Kind, parameter.ByReference, parameter.ClassId});
            s.Handles.push_back(varSpace_->HandleOf(parameter.Name));
        }
        s.Values.resize(count);
        s.Texts.resize(count);
        s.References.resize(count);
        s.Owned.resize(count);
        s.Methode = methode;
        s.Kind = S::UserCall;
        return;
    }
    if (after != K::Punkt || Next() != K::OIdentifier) return;
    s.Member = scanner_.TokenView();
    if (Next() != K::KlammerAuf || DecodeArguments(s, s.Arguments, 0) < 0) return;
    if (Next() == K::Punkt) return;
    s.Next = BlanksPassed(scanner_.TokenStart(), s.NextAtEnd);
    s.Kind = S::ObjectCall;
}

// A "solange" condition from the scanner's position on, up to and with its "tue": its root node, and
// the next statement after it; -1 when it is not one the fast path evaluates.
std::int32_t TInterpreter::DecodeLoopCondition(TFastStatement& s, std::int32_t& next, bool& atEnd) {
    TokenKind after = K::OEOF;
    const std::int32_t root = DecodeAndOr(s, after, 0);
    if (root < 0 || after != K::KTue) return -1;
    next = BlanksPassed(scanner_.GetPosition(), atEnd);
    return root;
}

// Where the next statement begins when this one ends at position: its blanks and comments passed,
// as the statement step passes them.
std::int32_t TInterpreter::BlanksPassed(std::int32_t position, bool& atEnd) {
    scanner_.SetPosition(position);
    scanner_.SkipBlanks();
    atEnd = scanner_.AtEnd();
    return scanner_.GetPosition();
}

// The arguments after "(" up to ")": CloseParen is set to where the scan of ")" began. -1 when
// the list is not a plain list of expressions.
std::int32_t TInterpreter::DecodeArguments(TFastStatement& s, std::vector<std::int32_t>& arguments,
                                           int depth) {
    if (Next() == K::KlammerZu) {
        s.CloseParen = scanner_.TokenStart();
        return 0;
    }
    scanner_.PutBack();
    for (;;) {
        TokenKind next = K::OEOF;
        const std::int32_t argument = DecodeAndOr(s, next, depth);
        if (argument < 0) return -1;
        arguments.push_back(argument);
        if (next == K::KlammerZu) {
            s.CloseParen = scanner_.TokenStart();
            return 0;
        }
        if (next != K::Komma) return -1;
    }
}

std::int32_t TInterpreter::DecodeAndOr(TFastStatement& s, TokenKind& next, int depth) {
    return DecodeJoined(s, next, depth, N::AndOr, K::KUnd, K::KOder, &TInterpreter::DecodeComparison);
}

// Operands of the lower level joined by either of two operators, left to right.
std::int32_t TInterpreter::DecodeJoined(TFastStatement& s, TokenKind& next, int depth, TFastNodeKind kind,
                                        TokenKind op1, TokenKind op2, TDecodeLevel lower) {
    const std::int32_t first = (this->*lower)(s, next, depth);
    if (first < 0 || (next != op1 && next != op2)) return first;
    const std::int32_t node = AddNode(s, kind);
    s.Nodes[node].Operands.push_back(first);
    while (next == op1 || next == op2) {
        const TokenKind op = next;
        const std::int32_t right = (this->*lower)(s, next, depth);
        if (right < 0) return -1;
        s.Nodes[node].Ops.push_back(op);
        s.Nodes[node].Operands.push_back(right);
    }
    return node;
}

std::int32_t TInterpreter::DecodeComparison(TFastStatement& s, TokenKind& next, int depth) {
    const std::int32_t left = DecodeSum(s, next, depth);
    if (left < 0 || !IsComparison(next)) return left;
    const TokenKind op = next;
    const std::int32_t right = DecodeSum(s, next, depth);
    if (right < 0) return -1;
    const std::int32_t node = AddNode(s, N::Comparison);
    s.Nodes[node].Op = op;
    s.Nodes[node].Operands = {left, right};
    MarkVariableAndInteger(s, s.Nodes[node], op);
    return node;
}

std::int32_t TInterpreter::DecodeSum(TFastStatement& s, TokenKind& next, int depth) {
    const std::int32_t node =
        DecodeJoined(s, next, depth, N::Sum, K::OPlus, K::OMinus, &TInterpreter::DecodeTerm);
    if (node >= 0 && s.Nodes[node].Kind == N::Sum && s.Nodes[node].Ops.size() == 1)
        MarkVariableAndInteger(s, s.Nodes[node], s.Nodes[node].Ops[0]);
    return node;
}

std::int32_t TInterpreter::DecodeTerm(TFastStatement& s, TokenKind& next, int depth) {
    TokenKind after = K::OSpace;
    const std::int32_t first = DecodeSigned(s, after, depth);
    if (first < 0) return -1;
    next = after != K::OSpace ? after : Next();
    if (next != K::OMal && next != K::OGeteilt) return first;
    const std::int32_t node = AddNode(s, N::Product);
    s.Nodes[node].Operands.push_back(first);
    while (next == K::OMal || next == K::OGeteilt) {
        const TokenKind op = next;
        after = K::OSpace;
        const std::int32_t right = DecodeSigned(s, after, depth);
        if (right < 0) return -1;
        s.Nodes[node].Ops.push_back(op);
        s.Nodes[node].Operands.push_back(right);
        next = after != K::OSpace ? after : Next();
    }
    // Not computed in place as a sum is: only its Integer case with the constant (FastProduct).
    if (s.Nodes[node].Ops.size() == 1) {
        MarkVariableAndInteger(s, s.Nodes[node], s.Nodes[node].Ops[0]);
        s.Nodes[node].VariableAndInteger = false;
    }
    return node;
}

std::int32_t TInterpreter::DecodeSigned(TFastStatement& s, TokenKind& after, int depth) {
    const TokenKind token = Next();
    const bool sign = token == K::OMinus || token == K::KNicht;
    const std::int32_t operand = DecodePrimary(s, sign ? Next() : token, after, depth);
    if (!sign || operand < 0) return operand;
    const std::int32_t node = AddNode(s, token == K::OMinus ? N::Negate : N::Not);
    s.Nodes[node].Operands.push_back(operand);
    return node;
}

// As EvalPrimary: after is the token read after a name, OSpace when the next one is still unread.
std::int32_t TInterpreter::DecodePrimary(TFastStatement& s, TokenKind token, TokenKind& after, int depth) {
    after = K::OSpace;
    std::int32_t node = -1;
    switch (token) {
    case K::KlammerAuf: {
        if (depth + 1 > kMaxFastDepth) return -1;
        TokenKind next = K::OEOF;
        node = DecodeAndOr(s, next, depth + 1);
        return next == K::KlammerZu ? node : -1;
    }
    case K::KWahr:
    case K::KFalsch:
        node = AddNode(s, N::Constant);
        s.Nodes[node].Constant.Kind = ValueKind::Boolean;
        s.Nodes[node].Constant.Boolean = token == K::KWahr;
        return node;
    case K::OIntegerconst:
        node = AddNode(s, N::Constant);
        s.Nodes[node].Constant.Kind = ValueKind::Integer;
        s.Nodes[node].Constant.Integer = scanner_.IntValue();
        return node;
    case K::ORealConst:
        if (!std::isfinite(scanner_.RealValue())) return -1;
        node = AddNode(s, N::Constant);
        s.Nodes[node].Constant.Kind = ValueKind::Real;
        s.Nodes[node].Constant.Real = scanner_.RealValue();
        return node;
    case K::OStringConst:
        node = AddNode(s, N::Constant);
        s.Nodes[node].Constant.Kind = ValueKind::String;
        s.Nodes[node].Literal = scanner_.TokenText();
        return node;
    case K::OIdentifier: break;
    default: return -1;
    }
    const std::string_view name = scanner_.TokenView();
    const TokenKind next = Next();
    if (next == K::Punkt) {
        if (Next() != K::OIdentifier) return -1;
        const std::string_view member = scanner_.TokenView();
        after = Next();
        if (after == K::Punkt) return -1;
        node = AddNode(s, N::Attribute);
        s.Nodes[node].Name = name;
        s.Nodes[node].Found = &SharedLookup(name);
        s.Nodes[node].Member = member;
        return node;
    }
    if (next == K::KlammerAuf) {
        // An argument list counts as a bracket.
        if (depth + 1 > kMaxFastDepth) return -1;
        std::vector<std::int32_t> arguments;
        if (DecodeArguments(s, arguments, depth + 1) < 0) return -1;
        after = Next();
        if (after == K::Punkt) return -1;
        node = AddNode(s, N::Function);
        s.Nodes[node].Name = name;
        s.Nodes[node].Found = &SharedLookup(name);
        s.Nodes[node].Operands = std::move(arguments);
        return node;
    }
    after = next;
    node = AddNode(s, N::Variable);
    s.Nodes[node].Name = name;
    s.Nodes[node].Found = &SharedLookup(name);
    return node;
}

// ---------------------------------------------------------------------------------------------
// Evaluation: false for anything the plain path would not compute the usual way. Numeric faults
// of the checked operations arrive as TNumericFault, which the statement's runner turns into false.

// Variables and numbers in place, anything else by FastEval.
inline bool TInterpreter::FastOperand(TFastStatement& s, std::int32_t index, TFastValue& out) {
    TFastNode& node = s.Nodes[static_cast<std::size_t>(index)];
    if (node.VariableAndInteger) {
        // Not that case, or an overflow: the general way, which meets the overflow as the plain
        // path does.
        std::int32_t result = 0;
        if (!VariableAndInteger(s, node, result)) return FastEval(s, index, out);
        if (node.Kind == N::Comparison) {
            out.Kind = ValueKind::Boolean;
            out.Boolean = result != 0;
        } else {
            out.Kind = ValueKind::Integer;
            out.Integer = result;
        }
        return true;
    }
    if (node.Kind == N::Variable) {
        const TVariant* value = LookupFound(node.Name, *node.Found);
        return value && Read(*value, out);
    }
    if (node.Kind == N::Constant && node.Constant.Kind != ValueKind::String) {
        out = node.Constant;
        return true;
    }
    return FastEval(s, index, out);
}

bool TInterpreter::FastEval(TFastStatement& s, std::int32_t index, TFastValue& out) {
    TFastNode& node = s.Nodes[static_cast<std::size_t>(index)];
    // Each kind in a function of its own: the recursion through small functions saves and restores
    // only what each needs, and this one only passes on.
    switch (node.Kind) {
    case N::Constant: return FastConstant(node, out);
    case N::Variable: return FastVariable(node, out);
    case N::Attribute: return FastAttribute(node, out);
    case N::Function: return FastFunction(s, node, out);
    case N::Negate: return FastNegate(s, node, out);
    case N::Not: return FastNot(s, node, out);
    case N::Comparison: return FastComparison(s, node, out);
    case N::AndOr: return FastAndOr(s, node, out);
    case N::Product: return FastProduct(s, node, out);
    case N::Sum: return FastSum(s, node, out);
    }
    return false;
}

bool TInterpreter::FastConstant(TFastNode& node, TFastValue& out) {
    out = node.Constant;
    if (out.Kind == ValueKind::String) out.Text = &node.Literal;
    return true;
}

bool TInterpreter::FastVariable(TFastNode& node, TFastValue& out) {
    const TVariant* value = LookupFound(node.Name, *node.Found);
    return value && Read(*value, out);
}

bool TInterpreter::FastNot(TFastStatement& s, TFastNode& node, TFastValue& out) {
    if (!FastOperand(s, node.Operands[0], out) || out.Kind != ValueKind::Boolean) return false;
    out.Boolean = !out.Boolean;
    return true;
}

bool TInterpreter::FastAttribute(TFastNode& node, TFastValue& out) {
    const TVariant* value = LookupFound(node.Name, *node.Found);
    const TObjekt* objekt = value && value->Kind() == ValueKind::Objekt ? value->AsObject() : nullptr;
    const TAttribut* attribute = objekt ? MemberOf(*objekt, node.Member, node.Of).Attribute : nullptr;
    return attribute && Read(attribute->Value, out);
}

bool TInterpreter::FastNegate(TFastStatement& s, TFastNode& node, TFastValue& out) {
    if (!FastOperand(s, node.Operands[0], out)) return false;
    if (out.Kind == ValueKind::Integer) {
        out.Integer = CheckedNeg(out.Integer);
        return true;
    }
    if (out.Kind != ValueKind::Real) return false;
    out.Real = -out.Real;
    return true;
}

bool TInterpreter::FastComparison(TFastStatement& s, TFastNode& node, TFastValue& out) {
    TFastValue right;
    if (!FastOperand(s, node.Operands[0], out) || !IsNumber(out.Kind) ||
        !FastOperand(s, node.Operands[1], right) || !IsNumber(right.Kind))
        return false;
    // Two Integers compare as 32-bit numbers, anything else as doubles.
    out.Boolean = out.Kind == ValueKind::Integer && right.Kind == ValueKind::Integer
                      ? Compare(node.Op, out.Integer, right.Integer)
                      : Compare(node.Op, AsDouble(out), AsDouble(right));
    out.Kind = ValueKind::Boolean;
    return true;
}

bool TInterpreter::FastAndOr(TFastStatement& s, TFastNode& node, TFastValue& out) {
    if (!FastOperand(s, node.Operands[0], out) || out.Kind != ValueKind::Boolean) return false;
    TFastValue right;
    for (std::size_t i = 1; i < node.Operands.size(); ++i) {
        if (!FastOperand(s, node.Operands[i], right) || right.Kind != ValueKind::Boolean) return false;
        out.Boolean =
            node.Ops[i - 1] == K::KUnd ? out.Boolean && right.Boolean : out.Boolean || right.Boolean;
    }
    return true;
}

bool TInterpreter::FastProduct(TFastStatement& s, TFastNode& node, TFastValue& out) {
    if (!FastOperand(s, node.Operands[0], out) || !IsNumber(out.Kind)) return false;
    if (node.IntegerRight && out.Kind == ValueKind::Integer) {
        out.Integer = node.Op == K::OMal ? CheckedMul(out.Integer, node.Constant.Integer)
                                         : CheckedDiv(out.Integer, node.Constant.Integer);
        return true;
    }
    TFastValue right;
    for (std::size_t i = 1; i < node.Operands.size(); ++i) {
        if (!FastOperand(s, node.Operands[i], right) || !IsNumber(right.Kind)) return false;
        const bool times = node.Ops[i - 1] == K::OMal;
        if (out.Kind == ValueKind::Real || right.Kind == ValueKind::Real) {
            const double a = AsDouble(out);
            const double b = AsDouble(right);
            if (!RealResult(times ? a * b : CheckedRealDiv(a, b), out)) return false;
        } else {
            out.Integer =
                times ? CheckedMul(out.Integer, right.Integer) : CheckedDiv(out.Integer, right.Integer);
        }
    }
    return true;
}

bool TInterpreter::FastSum(TFastStatement& s, TFastNode& node, TFastValue& out) {
    if (!FastOperand(s, node.Operands[0], out)) return false;
    if (node.IntegerRight && out.Kind == ValueKind::Integer) {
        out.Integer = node.Op == K::OPlus ? CheckedAdd(out.Integer, node.Constant.Integer)
                                          : CheckedSub(out.Integer, node.Constant.Integer);
        return true;
    }
    TFastValue right;
    for (std::size_t i = 1; i < node.Operands.size(); ++i) {
        if (!IsNumber(out.Kind) && out.Kind != ValueKind::String) return false;
        if (!FastOperand(s, node.Operands[i], right)) return false;
        if (!IsNumber(right.Kind) && right.Kind != ValueKind::String) return false;
        const bool plus = node.Ops[i - 1] == K::OPlus;
        if (out.Kind == ValueKind::String || right.Kind == ValueKind::String) {
            if (!plus) return false;
            if (out.Kind != ValueKind::String || out.Text != &node.Buffer) {
                // The first text of this sum: the left value becomes the start of its buffer.
                node.Buffer.clear();
                AppendText(node.Buffer, out);
            }
            AppendText(node.Buffer, right);
            if (node.Buffer.size() > kMaxTextLength) return false;
            out.Kind = ValueKind::String;
            out.Text = &node.Buffer;
        } else if (out.Kind == ValueKind::Real || right.Kind == ValueKind::Real) {
            const double a = AsDouble(out);
            const double b = AsDouble(right);
            if (!RealResult(plus ? a + b : a - b, out)) return false;
        } else {
            out.Integer =
                plus ? CheckedAdd(out.Integer, right.Integer) : CheckedSub(out.Integer, right.Integer);
        }
    }
    return true;
}

// A built-in function with one parameter (the mathematical ones; "zufall" draws from the process's
// generator, an effect, and stays on the plain path). It computes on a stack of its own.
bool TInterpreter::FastFunction(TFastStatement& s, TFastNode& node, TFastValue& out) {
    const TVariant* value = LookupFound(node.Name, *node.Found);
    if (!value || value->Kind() != ValueKind::Methode) return false;
    const TMethode* methode = value->AsMethode();
    if (!methode || methode->Category != TMethodCategory::Function || methode->Parameters.size() != 1 ||
        node.Operands.size() != 1 || !methode->Result)
        return false;
    if (methode->RealFunction) {
        // A result the stack's Real refuses (NaN, infinite) is the plain path's fault to raise.
        return FastOperand(s, node.Operands[0], out) && IsNumber(out.Kind) &&
               RealResult(methode->RealFunction(AsDouble(out)), out);
    }
    std::string unused;
    if (!FastOperand(s, node.Operands[0], out) || !IsNumber(out.Kind) ||
        !ConvertFor(methode->Parameters[0].Kind, out, unused))
        return false;
    TStack& stack = *fastStack_;
    while (stack.Top() > 0)
        stack.Drop();
    Push(stack, out);
    methode->Function(*methode->Space, stack);
    if (stack.Top() != 1) return false;
    const TVariant& result = *stack.Peek();
    if (result.Kind() != methode->Result->Kind || !IsNumber(result.Kind())) return false;
    return Read(result, out);
}

// An argument for a value parameter of that kind, in bound (a text in text).
[[gnu::always_inline]] inline bool TInterpreter::FastValueArgument(TFastStatement& s, std::int32_t node,
                                                                   ValueKind kind, TFastValue& bound,
                                                                   std::string& text) {
    if (!FastOperand(s, node, bound) || !ConvertFor(kind, bound, text)) return false;
    // A text is copied here, where a failed allocation still leaves the plain path to run: the
    // commit only moves it.
    if (bound.Kind == ValueKind::String && bound.Text != &text) {
        text = *bound.Text;
        bound.Text = &text;
    }
    return true;
}

// The arguments of a built-in method's call, each converted for its parameter into Values (only a
// user method binds variable parameters).
bool TInterpreter::FastArguments(TFastStatement& s, const TMethode& methode) {
    const std::size_t count = methode.Parameters.size();
    if (s.Arguments.size() != count) return false;
    if (s.Values.size() != count) {
        s.Values.resize(count);
        s.Texts.resize(count);
    }
    for (std::size_t i = 0; i < count; ++i)
        if (!FastValueArgument(s, s.Arguments[i], methode.Parameters[i].Kind, s.Values[i], s.Texts[i]))
            return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// The statements

bool TInterpreter::RunFastAssignment(TFastStatement& s) {
    TVariant* target = LookupFound(s.Name, *s.Found);
    // An attribute reached through a variable parameter asks whether it may be written: plain path.
    if (!target || target->Kind() == ValueKind::Methode || target->Attribut) return false;
    const TFastNode& root = s.Nodes[static_cast<std::size_t>(s.Expression)];
    if (root.VariableAndInteger && root.Kind == N::Sum && target->Kind() == ValueKind::Integer) {
        // The usual counter, `i := i + 1`: an Integer into an Integer needs no conversion.
        std::int32_t result = 0;
        if (VariableAndInteger(s, root, result)) {
            target->SetInteger(result);
            scanner_.ResumeAt(s.Next, s.NextAtEnd);
            return true;
        }
    }
    TFastValue value;
    std::string* owned = nullptr;
    const bool usual = Attempt([&] {
        std::string& text = s.Texts.empty() ? s.Texts.emplace_back() : s.Texts[0];
        if (!FastOperand(s, s.Expression, value) || !ConvertFor(target->Kind(), value, text)) return false;
        if (value.Kind != ValueKind::String) return true;
        // The text to store, in a string of this statement that the commit may take over: a sum's
        // buffer, or a copy made here, where a failed allocation still leaves the plain path to run.
        std::string& buffer = s.Nodes[static_cast<std::size_t>(s.Expression)].Buffer;
        if (value.Text == &buffer) {
            owned = &buffer;
        } else {
            if (value.Text != &text) text = *value.Text;
            owned = &text;
        }
        return true;
    });
    if (!usual) return false;
    if (owned)
        target->SetString(std::move(*owned));
    else
        Store(*target, value);
    scanner_.ResumeAt(s.Next, s.NextAtEnd);
    return true;
}

bool TInterpreter::RunFastUserCall(TFastStatement& s) {
    const TVariant* value = LookupFound(s.Name, *s.Found);
    if (!value || value->Kind() != ValueKind::Methode || value->AsMethode() != s.Methode) return false;
    if (CallRefused(*s.Methode)) return false;
    // The lists' storage in locals: the stores below could otherwise stand for a change of them.
    const std::size_t count = s.Plan.size();
    const TFastArgument* const plan = s.Plan.data();
    TFastValue* const values = s.Values.data();
    std::string* const texts = s.Texts.data();
    TVariant** const references = s.References.data();
    TVariant** const owned = s.Owned.data();
    // The arguments are read among the caller's names, as the plain path's binding does with the
    // new scope hidden.
    const bool usual = Attempt([&] {
        for (std::size_t i = 0; i < count; ++i) {
            const TFastArgument& argument = plan[i];
            if (argument.ByReference) {
                // A variable given by its name alone: the plain path's designator, without a chain.
                TFastNode& node = s.Nodes[static_cast<std::size_t>(argument.Node)];
                TVariant* variable = LookupFound(node.Name, *node.Found);
                if (!variable || variable->Kind() != argument.Kind) return false;
                if (argument.Kind == ValueKind::Objekt &&
                    (!variable->AsObject() || variable->AsObject()->ClassId() != argument.ClassId))
                    return false;
                references[i] = variable;
                continue;
            }
            references[i] = nullptr;
            if (!FastValueArgument(s, argument.Node, argument.Kind, values[i], texts[i])) return false;
        }
        return true;
    });
    if (!usual) return false;
    varSpace_->OpenCallScope(s.Handles.data(), references, owned, count);
    for (std::size_t i = 0; i < count; ++i) {
        if (references[i]) continue;
        if (values[i].Kind == ValueKind::String)
            owned[i]->SetString(std::move(texts[i]));
        else
            Store(*owned[i], values[i]);
    }
    stack_->PushRecord(TAblaufsteuerung::MethodReturn, s.End);
    ++pendingCalls_;
    scanner_.ResumeAt(s.Next, s.NextAtEnd);
    return true;
}

bool TInterpreter::RunFastObjectCall(TFastStatement& s) {
    const TVariant* value = LookupFound(s.Name, *s.Found);
    TObjekt* objekt = value && value->Kind() == ValueKind::Objekt ? value->AsObject() : nullptr;
    if (!objekt) return false;
    const TFastMember& member = MemberOf(*objekt, s.Member, s.Of);
    TMethode* methode = member.Attribute ? nullptr : member.Methode;
    if (!methode || methode->Result ||
        (methode->Category != TMethodCategory::ClassMethod && methode->Category != TMethodCategory::Setter))
        return false;
    if (!Attempt([&] { return FastArguments(s, *methode); })) return false;
    for (std::size_t i = 0; i < s.Values.size(); ++i) {
        if (s.Values[i].Kind == ValueKind::String)
            stack_->PushString(std::move(s.Texts[i]));
        else
            Push(*stack_, s.Values[i]);
    }
    try {
        if (methode->Category == TMethodCategory::Setter)
            methode->CallSetter(*stack_);
        else if (methode->OwnerObject)
            methode->OwnerObject->CallMethod(methode->Number, *stack_);
    } catch (...) {
        // The method's fault points where the plain path stands then: at the ")" just read.
        scanner_.SetPosition(s.CloseParen);
        Next();
        throw;
    }
    scanner_.ResumeAt(s.Next, s.NextAtEnd);
    return true;
}

// A variable and an Integer constant joined by one operator, while the variable holds an Integer:
// the result without the general evaluation, false when it is not that case or overflows (the plain
// path then meets the overflow).
[[gnu::always_inline]] inline bool
TInterpreter::VariableAndInteger(const TFastStatement& s, const TFastNode& node, std::int32_t& result) {
    const TFastNode& left = s.Nodes[static_cast<std::size_t>(node.Operands[0])];
    const TVariant* value = LookupFound(left.Name, *left.Found);
    if (!value || value->Kind() != ValueKind::Integer) return false;
    const std::int32_t a = value->AsInteger();
    const std::int32_t b = node.Constant.Integer;
    if (node.Kind == N::Comparison) {
        result = Compare(node.Op, a, b) ? 1 : 0;
        return true;
    }
    return node.Op == K::OPlus ? !__builtin_add_overflow(a, b, &result)
                               : !__builtin_sub_overflow(a, b, &result);
}

// The statement's expression as a condition: false unless it is a truth value computed the usual way.
bool TInterpreter::FastCondition(TFastStatement& s, bool& holds) {
    const TFastNode& root = s.Nodes[static_cast<std::size_t>(s.Expression)];
    std::int32_t truth = 0;
    if (root.VariableAndInteger && root.Kind == N::Comparison && VariableAndInteger(s, root, truth)) {
        holds = truth != 0;
        return true;
    }
    TFastValue condition;
    if (!Attempt(
            [&] { return FastOperand(s, s.Expression, condition) && condition.Kind == ValueKind::Boolean; }))
        return false;
    holds = condition.Boolean;
    return true;
}

// The position kept below a control record of that code on top of the stack, or none.
const TVariant* TInterpreter::RecordPosition(TAblaufsteuerung code) const {
    const TVariant* top = stack_->PeekBelow(0);
    const TVariant* position = stack_->PeekBelow(1);
    if (!position || top->Kind() != ValueKind::Ablaufsteuerung || top->AsControl() != code ||
        position->Kind() != ValueKind::Integer)
        return nullptr;
    return position;
}

bool TInterpreter::RunFastCondition(TFastStatement& s) {
    bool holds = false;
    if (!FastCondition(s, holds)) return false;
    if (holds) {
        stack_->PushControl(TAblaufsteuerung::ThenPart);
        scanner_.ResumeAt(s.Next, s.NextAtEnd);
        return true;
    }
    if (!s.FalseKnown) {
        // The branch to skip is read the first time it is skipped, as the plain path reads it.
        const TScanner::TPlace place = scanner_.Place();
        scanner_.SetPosition(s.End);
        const TokenKind stop = ReadFalseBranch();
        s.FalseNext = BlanksPassed(scanner_.GetPosition(), s.FalseNextAtEnd);
        scanner_.Restore(place);
        // A branch without "*wenn" ends the program: that stays the plain path's.
        if (stop == K::OEOF) return false;
        s.FalseKnown = true;
        s.FalseElse = stop == K::KSonst;
    }
    if (s.FalseElse) stack_->PushControl(TAblaufsteuerung::ElsePart);
    scanner_.ResumeAt(s.FalseNext, s.FalseNextAtEnd);
    return true;
}

// "wiederhole count mal" with passes to make: ExecCountedLoop's record. A count of 0 or less skips
// the loop, which the plain path does.
bool TInterpreter::RunFastCountedLoop(TFastStatement& s) {
    TFastValue count;
    if (!Attempt([&] { return FastOperand(s, s.Expression, count) && count.Kind == ValueKind::Integer; }) ||
        count.Integer <= 0)
        return false;
    stack_->PushCountedLoop(s.Condition, count.Integer);
    ++loopDepth_;
    scanner_.ResumeAt(s.Next, s.NextAtEnd);
    return true;
}

// "*wiederhole" of a counted loop with passes left, or of "wiederhole immer", whose record stays as it
// is (ExecWiederholeEnd pops it and pushes the same again).
bool TInterpreter::RunFastLoopEnd(TFastStatement& s) {
    if (RepeatCountedInPlace()) {
        ResumeAfterJump(s, scanner_.GetPosition());
        return true;
    }
    const TVariant* top = stack_->Peek();
    if (!top || top->Kind() != ValueKind::Ablaufsteuerung) return false;
    const TAblaufsteuerung loop = top->AsControl();
    const TVariant* position = RecordPosition(loop);
    if (!position) return false;
    switch (loop) {
    case TAblaufsteuerung::LoopForever: ResumeAfterJump(s, position->AsInteger()); return true;
    case TAblaufsteuerung::LoopHeadTest: return RepeatHeadTestFast(s, position->AsInteger());
    case TAblaufsteuerung::LoopFootTest: return RepeatFootTestFast(s, position->AsInteger());
    default: return false;
    }
}

// The condition a "*wiederhole" tests for the loop on top of the stack, read the first time it tests
// it there: a head test's at position, a foot test's after this statement (position 0). False when
// it is not a condition the fast path evaluates.
bool TInterpreter::LoopConditionAt(TFastStatement& s, TAblaufsteuerung loop, std::int32_t position) {
    if (s.ConditionOf == loop && s.Condition == position) return s.Expression >= 0;
    s.Nodes.clear();
    s.ConditionOf = loop;
    s.Condition = position;
    const TScanner::TPlace place = scanner_.Place();
    scanner_.SetPosition(loop == TAblaufsteuerung::LoopHeadTest ? position : s.End);
    TokenKind after = K::OEOF;
    s.Expression = -1;
    const TokenKind word = loop == TAblaufsteuerung::LoopHeadTest ? K::KSolange : Next();
    if (word == K::KSolange || word == K::KBis) {
        s.FootWhile = word == K::KSolange;
        s.Expression = DecodeAndOr(s, after, 0);
        // The token after the condition is given back: the next statement starts there.
        if (s.Expression >= 0) s.ConditionNext = BlanksPassed(scanner_.TokenStart(), s.ConditionNextAtEnd);
    }
    scanner_.Restore(place);
    return s.Expression >= 0;
}

// RepeatHeadTest: while the condition holds, the record stays as it is (popped and pushed again) and
// the body runs again from after the condition; otherwise the loop is left after "*wiederhole".
bool TInterpreter::RepeatHeadTestFast(TFastStatement& s, std::int32_t condition) {
    bool holds = false;
    if (!LoopConditionAt(s, TAblaufsteuerung::LoopHeadTest, condition) || !FastCondition(s, holds))
        return false;
    GoOnOrLeaveHeadTest(s, holds);
    return true;
}

// A tested head's outcome: the body again after the condition, or out of the loop with its record.
void TInterpreter::GoOnOrLeaveHeadTest(TFastStatement& s, bool holds) {
    if (holds) {
        scanner_.ResumeAt(s.ConditionNext, s.ConditionNextAtEnd);
        return;
    }
    stack_->DropKnown(2);
    LeaveLoop();
    scanner_.ResumeAt(s.Next, s.NextAtEnd);
}

// RepeatFootTest: "solange" goes on while the condition holds, "bis" until it holds; going on keeps the
// record and jumps to the body, leaving goes on after the condition.
bool TInterpreter::RepeatFootTestFast(TFastStatement& s, std::int32_t body) {
    bool holds = false;
    if (!LoopConditionAt(s, TAblaufsteuerung::LoopFootTest, 0) || !FastCondition(s, holds)) return false;
    if (holds == s.FootWhile) {
        ResumeAfterJump(s, body);
        return true;
    }
    stack_->DropKnown(2);
    LeaveLoop();
    scanner_.ResumeAt(s.ConditionNext, s.ConditionNextAtEnd);
    return true;
}

// "*wenn" closing a part that is open.
bool TInterpreter::RunFastConditionEnd(const TFastStatement& s) {
    const TVariant* top = stack_->Peek();
    if (!top || top->Kind() != ValueKind::Ablaufsteuerung) return false;
    const TAblaufsteuerung code = top->AsControl();
    if (code != TAblaufsteuerung::ThenPart && code != TAblaufsteuerung::ElsePart) return false;
    stack_->DropKnown(1);
    scanner_.ResumeAt(s.Next, s.NextAtEnd);
    return true;
}

// "ende" of a method whose call is pending: ReturnFromMethod, once its record is known to be there.
bool TInterpreter::RunFastReturn(TFastStatement& s) {
    const TVariant* position = RecordPosition(TAblaufsteuerung::MethodReturn);
    if (!position) return false;
    const std::int32_t back = position->AsInteger();
    stack_->DropKnown(2);
    --pendingCalls_;
    ForgetWindowsOfInnermostScope();
    varSpace_->CloseScope();
    ResumeAfterJump(s, back);
    return true;
}

// The scanner at a position jumped to, its blanks passed: remembered for the position jumped to last.
void TInterpreter::ResumeAfterJump(TFastStatement& s, std::int32_t position) {
    if (position == s.Jump) return scanner_.ResumeAt(s.JumpNext, s.JumpNextAtEnd);
    // A jump stays inside the text: AtEnd was false at the start of the step and stays so.
    scanner_.ResumeAt(position, false);
    scanner_.SkipBlanks();
    s.Jump = position;
    s.JumpNext = scanner_.GetPosition();
    s.JumpNextAtEnd = scanner_.AtEnd();
}

// "solange" whose condition holds: the loop is entered as ExecSolange enters it. A false condition
// skips the loop, which the plain path does.
bool TInterpreter::RunFastWhileHead(TFastStatement& s, TAblaufsteuerung loop) {
    bool holds = false;
    if (!FastCondition(s, holds) || !holds) return false;
    EnterLoop(s, loop);
    return true;
}

// "*solange" of the loop on top of the stack: its condition again, as ExecSolangeEnd evaluates it. While
// it holds, the loop's record stays as it is (ExecSolangeEnd pops it and pushes the same again).
bool TInterpreter::RunFastWhileEnd(TFastStatement& s) {
    const TVariant* position = RecordPosition(TAblaufsteuerung::WhileLoop);
    if (!position) return false;
    if (s.Condition != position->AsInteger() || s.Expression < 0) {
        if (s.Condition == position->AsInteger()) return false; // decoded already: not a usual condition
        // The condition of this loop, read the first time it is tested here.
        s.Nodes.clear();
        s.Condition = position->AsInteger();
        const TScanner::TPlace place = scanner_.Place();
        scanner_.SetPosition(s.Condition);
        s.Expression = DecodeLoopCondition(s, s.ConditionNext, s.ConditionNextAtEnd);
        scanner_.Restore(place);
        if (s.Expression < 0) return false;
    }
    bool holds = false;
    if (!FastCondition(s, holds)) return false;
    GoOnOrLeaveHeadTest(s, holds);
    return true;
}

} // namespace qor
