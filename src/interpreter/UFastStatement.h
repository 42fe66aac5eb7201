#pragma once
// The decoded form of a statement, remembered by the position it starts at: the tokens of the usual
// statement shapes read once, with its expressions as a small tree. The interpreter owns these and
// drops them whenever the scanner's text changes. A decoded statement holds no values of the run:
// every name is looked up again when it runs, so scopes, recursion and parameter binding stay the
// plain path's.

#include "frontend/UConstants.h"
#include "runtime/UDaten.h"
#include "runtime/UVariablen.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

class TAttribut;
class TMethode;
class TObjekt;

// A value computed on the fast path: numbers and truth values in place, a text by the string that
// holds it (a variable's, a literal's or a node's buffer), valid while the statement runs. Only the
// member that Kind names is read (two words: every operand of an expression is one).
struct TFastValue {
    ValueKind Kind = ValueKind::NoValue;
    bool Boolean = false;
    union {
        std::int32_t Integer = 0;
        double Real;
        const std::string* Text;
    };
};

enum class TFastNodeKind : std::uint8_t {
    Constant,
    Variable,  // a name without "."
    Attribute, // name.member, read
    Function,  // a built-in function of the variable space with its arguments
    Negate,
    Not,
    Sum,        // operands joined by + and -
    Product,    // operands joined by * and /
    Comparison, // two operands
    AndOr,      // operands joined by und and oder
};

// A name's lookup as some node or statement found it last, while the variable space's generation
// (twice, plus ParameterBinding) stays what it was then. One per name (letters folded), shared by
// every decoded statement, so that the statements of a method body find a name that an earlier
// one looked up since the last declaration without looking again.
// Across changes of the generation, Remembered tells while the change did not touch the name.
struct TFastLookup {
    std::uint64_t Generation = ~std::uint64_t{0};
    TVariant* Value = nullptr;
    TVarSpace::TRememberedLookup Remembered;
};

// What an object's FindAttribute and FindMethod gave for a member, while that object lives.
struct TFastMember {
    const TObjekt* Objekt = nullptr;
    std::weak_ptr<const void> Life;
    TAttribut* Attribute = nullptr;
    TMethode* Methode = nullptr;
};
// A few of them: a statement in a method meets the objects that its calls pass in turn.
struct TFastMembers {
    std::array<TFastMember, 4> Entries;
    std::uint8_t Next = 0; // the entry to replace next
};

struct TFastNode {
    TFastNodeKind Kind = TFastNodeKind::Constant;
    TFastMembers Of;                // of Member
    TFastLookup* Found = nullptr;   // of Name
    TokenKind Op = TokenKind::OEOF; // the comparison's operator; a compact sum's + or -
    // A variable and an Integer constant joined by one operator (`tiefe - 1`, `i > 0`): computed
    // in place while the variable holds an Integer, with Constant as the right operand; any other
    // value takes the node's general way.
    bool VariableAndInteger = false;
    // Two operands, the right one an Integer constant (kept in Constant, the operator in Op): a sum
    // or product whose left operand gives an Integer is computed without the general loop.
    bool IntegerRight = false;
    std::string_view Name; // views of the scanner's text, as the plain path looks them up
    std::string_view Member;
    TFastValue Constant;
    std::string Literal;                // a text constant
    std::vector<std::int32_t> Operands; // node indices
    std::vector<TokenKind> Ops;         // Ops[i - 1] stands between Operands[i - 1] and Operands[i]
    std::string Buffer;                 // a sum's text
};

enum class TFastStatementKind : std::uint8_t {
    None,         // a shape the fast path does not know: always the plain path
    Assignment,   // name := expression
    UserCall,     // name(arguments), a method of the program
    ObjectCall,   // name.member(arguments), a method or setter of an object
    Condition,    // wenn expression dann
    ConditionEnd, // *wenn
    Return,       // ende
    LoopEnd,      // *wiederhole of a counted loop with passes left, or of "wiederhole immer"
    CountedLoop,  // wiederhole count mal, with a count above 0
    ForeverLoop,  // wiederhole immer
    HeadLoop,     // wiederhole solange expression, entered
    FootLoop,     // wiederhole, its condition at its end
    WhileHead,    // solange expression tue, entered
    WhileEnd,     // *solange
};

// A user call's argument as its parameter takes it (fixed once the call is decoded: a program's
// methods and their parameter lists live as long as the run).
struct TFastArgument {
    std::int32_t Node = -1; // the argument's root node
    ValueKind Kind = ValueKind::NoValue;
    bool ByReference = false;
    std::int32_t ClassId = 0;
};

struct TFastStatement {
    TFastStatementKind Kind = TFastStatementKind::None;
    TokenKind First = TokenKind::OEOF; // the statement's first token
    std::vector<TFastNode> Nodes;
    std::string_view Name;
    std::string_view Member;
    TFastLookup* Found = nullptr;        // of Name
    TFastMembers Of;                     // of Member
    std::int32_t Expression = -1;        // the assignment's value, the condition
    std::vector<std::int32_t> Arguments; // the root node of each argument
    // Scratch of one run: the arguments' values (converted for their parameters), their texts, and
    // a variable parameter's value object.
    std::vector<TFastValue> Values;
    std::vector<std::string> Texts;
    std::vector<TVariant*> References;
    std::vector<TVariant*> Owned; // a value parameter's value object, once its scope is open
    // A user call: its arguments, and the parameters' entries in the variable space's index.
    std::vector<TFastArgument> Plan;
    std::vector<void*> Handles;
    // Where the plain path leaves the scanner after the statement: the end of a call (where its
    // method returns to), and the next statement, blanks passed.
    std::int32_t End = 0;
    std::int32_t Next = 0;
    bool NextAtEnd = false;
    // Where the scan of a call's ")" began: a fault of the called method points there.
    std::int32_t CloseParen = 0;
    const TMethode* Methode = nullptr; // a user call: the method whose body was checked
    // A false condition: where the skipped branch ends, and whether a "sonst" part follows.
    bool FalseKnown = false;
    bool FalseElse = false;
    std::int32_t FalseNext = 0;
    bool FalseNextAtEnd = false;
    // A "solange" loop: where its condition starts; for "*solange" the condition decoded from there,
    // and the next statement after its "tue".
    std::int32_t Condition = 0;
    std::int32_t ConditionNext = 0;
    bool ConditionNextAtEnd = false;
    // "*wiederhole": the loop whose condition Condition, Expression and ConditionNext hold (a head
    // test's by the position of its condition, a foot test's, which follows this statement), and
    // for a foot test whether it is "solange" (otherwise "bis").
    TAblaufsteuerung ConditionOf = TAblaufsteuerung::NoControl;
    bool FootWhile = false;
    // A jump of "ende" or "*wiederhole": the last position jumped to, and the next statement there.
    std::int32_t Jump = 0;
    std::int32_t JumpNext = 0;
    bool JumpNextAtEnd = false;
};

struct TFastSlot {
    std::int32_t Position = 0; // 0: empty
    std::unique_ptr<TFastStatement> Statement;
};

} // namespace qor
