/*
 * Holds the wording that the check rules report: fixed texts as compile-time views, texts with an
 * inserted name or number as functions that return a new string. The rules hand either sort to
 * ReportError, which copies it into the error object together with the line and column. Some fixed
 * texts are only endings that a rule appends to the token at fault. One text is also compared
 * against later, so its wording does more than inform the user.
 */
#pragma once
// The hints of the syntax check, in code page 1252. They differ from the interpreter's run-time
// messages on purpose (the check names "+" where the interpreter says "Plus/Minus"), and the missing
// blanks and full stops are part of them.

#include "base/UCp1252.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qor::checkmsg {

// Declarations of methods and their parameters.
inline constexpr std::string_view MethodNameExpected = "Nach Methode wird der Name der Methode erwartet.";
// Reported when a parameter group is followed by neither a semicolon nor the closing bracket. It
// stands alone despite its leading blank.
inline constexpr std::string_view ParameterListClose = " ) erwartet";
inline constexpr std::string_view NameExpected = "Bezeichner erwartet.";
inline constexpr std::string_view NameAfterCommaExpected = "Bezeichner erwartet";
inline constexpr std::string_view CommaOrColonExpected = "Komma oder Doppelpunkt erwartet.";
inline constexpr std::string_view ParameterTypeExpected = "Parametertyp erwartet";
// Reported for a class name as the type of a parameter group without var. The rule tests this
// before it looks the class up, so an unknown class without var gets this hint too.
inline constexpr std::string_view ObjectsOnlyByReference =
    "Objekte sind nur als Variablenparameter, nicht als Werteparameter zulässig."_cp;

// Blocks and statements.
inline constexpr std::string_view BlockEndExpected = "*wiederhole, *solange, *wenn oder *für erwartet."_cp;
// An ending: EndBlock puts the token's text before it, which is why it starts with a blank.
inline constexpr std::string_view NotAllowedHere = " ist hier nicht zulässig."_cp;
// Reported only while KeineZuweisungZuAttributen() is on; otherwise assignments to attributes go
// on to the type check.
inline constexpr std::string_view NoAssignmentToAttribute =
    "Einem Attribut darf kein Wert zugewiesen werden!";
inline constexpr std::string_view AssignExpected = ":= erwartet.";
// Reported at any nesting depth from 1 on, so in the branches of a wenn and in a für block as well
// as in loops.
inline constexpr std::string_view DeclarationInBlock =
    "Variablendeklaration ist innerhalb von Wiederholungen (wiederhole/solange) nicht zulässig."_cp;
inline constexpr std::string_view VariableTypeExpected = "Variablentyp erwartet";

// Designators and calls.
inline constexpr std::string_view MemberNameExpected =
    "Nach dem Punkt wird der Name einer Eigenschaft/Methode erwartet.";
inline constexpr std::string_view OpenParenExpected = "( erwartet.";
inline constexpr std::string_view CommaExpected = ", erwartet.";
inline constexpr std::string_view ArgumentsClose = ") erwartet";

// Expressions.
inline constexpr std::string_view CharExpected = "Typ Char erwartet";
inline constexpr std::string_view IntegerExpected = "Typ Integer erwartet";
inline constexpr std::string_view DoubleExpected = "Typ Double erwartet";
// Numbers and Booleans are accepted where a String is expected, so this hint is left for kinds
// such as Char or an object.
inline constexpr std::string_view StringExpected = "Typ String erwartet.";
inline constexpr std::string_view BeforeAndOr = "Vor And/Or wird ein boolescher Wert erwartet.";
inline constexpr std::string_view AfterAndOr = "Nach And/Or wird ein boolescher Wert erwartet.";
inline constexpr std::string_view BeforeComparison =
    "Vor <,>,<=,>=,<>,= wird ein Integer- oder Double-Wert erwartet.";
inline constexpr std::string_view AfterComparison =
    "Nach <,>,<=,>=,<>,= wird ein Integer- oder Double-Wert erwartet.";
inline constexpr std::string_view BeforePlus = "Vor + wird ein Integer-, Double- oder String- Wert erwartet.";
inline constexpr std::string_view AfterPlus = "Nach + wird ein Integer-, Double- oder String- Wert erwartet.";
inline constexpr std::string_view BeforeMinus = "Vor + wird ein Integer-, Double-Wert erwartet.";
inline constexpr std::string_view AfterMinus = "Nach + wird ein Integer-, Double-Wert erwartet.";
inline constexpr std::string_view BeforeTimes = "Vor *,/ wird ein Integer- oder Double-Wert erwartet.";
inline constexpr std::string_view AfterTimes = "Nach *,/ wird ein Integer- oder Double-Wert erwartet.";
inline constexpr std::string_view AfterPrefixMinus =
    "Nach \"-\" wird ein Integer- oder Double-Termwert erwartet.";
inline constexpr std::string_view AfterNot = "Nach not wird ein boolescher Wert erwartet.";
// For a bracketed part of an expression; the closing bracket of a call has ArgumentsClose instead.
inline constexpr std::string_view FactorClose = " ) erwartet.";
// An ending for the raw text of a malformed number.
inline constexpr std::string_view NotANumber = " ist keine zulässige Zahl."_cp;
// CheckArgument compares a finished hint with this text to replace it by ParameterExpected, so no
// other hint may have the same wording.
inline constexpr std::string_view FactorExpected = "Bezeichner oder Funktionsaufruf erwartet.";
// An ending for FactorExpected plus the raw token. The pieces follow each other directly: with the
// raw text "x" the hint ends in "erwartet.x macht hier keinen Sinn."
inline constexpr std::string_view MakesNoSense = " macht hier keinen Sinn.";

// Loops, conditions, "für" blocks and method bodies.
inline constexpr std::string_view CloseParenExpected = ") erwartet.";
inline constexpr std::string_view MalExpected = "mal erwartet.";
inline constexpr std::string_view EndWiederholeExpected = "*wiederhole erwartet.";
inline constexpr std::string_view BisOrSolangeExpected = "bis oder solange erwartet.";
inline constexpr std::string_view TueExpected = "tue erwartet.";
inline constexpr std::string_view EndSolangeExpected = "*solange erwartet.";
inline constexpr std::string_view DannExpected = "dann erwartet.";
inline constexpr std::string_view EndWennExpected = "*wenn erwartet.";
inline constexpr std::string_view NestedFuer = "Für - Blöcke können nicht geschachtelt werden!"_cp;
inline constexpr std::string_view ObjectAfterFuer = "Nach für wird ein Objekt erwartet."_cp;
inline constexpr std::string_view EndFuerExpected = "*Für erwartet"_cp;
// Comes from checking a method's body; a method whose Ende is not found in the declaration pass
// gets MethodWithoutEnde.
inline constexpr std::string_view MethodEndExpected = "Eine Methode wurde nicht mit Ende abgeschlossen";

// Messages with a name or number in them.
std::string MethodWithoutEnde(std::string_view method);
std::string DuplicateParameter(std::string_view name);
// Used for the types of parameters and of variables alike.
std::string UnknownClass(std::string_view className);
// For an identifier that is the last token of the program: the block stops there before the
// identifier is taken as a statement.
std::string UnknownAtEnd(std::string_view name);
std::string DuplicateVariable(std::string_view name);
std::string UnknownName(std::string_view name);
// firstName is the first name of the whole chain, even when a later member is the plain value: in
// a.b.c with b an Integer the hint names a.
std::string NoMembers(std::string_view firstName);
std::string NotAMember(std::string_view member, std::string_view firstName);
std::string ReturnsNothing(std::string_view method);
std::string ParameterTypeMismatch(std::string_view parameter, std::string_view method);
std::string ParameterExpected(std::string_view parameter);
std::string ClassExpected(std::int32_t classId);

} // namespace qor::checkmsg
