// The check rules, one table per rule: each hint with the place the check gives it (the place of the
// token the failed rule read last, put back), and the programs that must pass.

#include "../support/Repeated.h"
#include "../support/StackUse.h"
#include "CheckTestSupport.h"
#include "base/UNesting.h"
#include "syntaxcheck/UCheckMessages.h"
#include "syntaxcheck/UStackThread.h"

#include <cstdio>

using namespace qor;
using namespace qor::test;

// How to read the places: "Z." counts lines from 0 and "Sp." columns from 1. Within a line the
// place is usually directly behind the last accepted token, before any blanks. In "methode 5" the
// keyword fills columns 1 to 7, so the hint says 8 although the 5 stands in column 9.
TEST(DeclareMethods, HintsAndPlaces) {
    // Each entry pairs a program with its hint; an empty hint means the program passes. A method
    // without its "Ende" is noticed at the end of the text: "x: Integer" has 10 characters, hence
    // Sp.11. The last two entries show that a method declared with or without parentheses is
    // called with them.
    ExpectHints({
        {{"methode 5", "ende"}, "Tipp: (Z.0 Sp.8)    Nach Methode wird der Name der Methode erwartet."},
        {{"methode m(a: Integer", "ende"}, "Tipp: (Z.0 Sp.21)     ) erwartet"},
        {{"methode m", "x: Integer"},
         "Tipp: (Z.1 Sp.11)    Die Methode m muss mit Ende abgechlossen werden."},
        // The body of one method does not end another one's search for its "Ende".
        {{"methode a(x: Integer) ende", "methode b", "x: Real"},
         "Tipp: (Z.2 Sp.8)    Die Methode b muss mit Ende abgechlossen werden."},
        {{"methode leer", "ende", "leer()"}, ""},
        {{"methode m()", "ende", "m()"}, ""},
    });
}

// A group is a list of names with one type; commas separate names and semicolons separate groups.
// The type is judged after its colon: in "methode m(f: FARBE)" the colon is in column 12, so the
// hint says 13. An object type is refused there for lack of "var", while an unknown class behind
// "var" gets a hint of its own.
TEST(CheckParameterGroup, HintsAndPlaces) {
    // An umlaut takes one column, so the "ä, Ä" entry has the same place as "a, A". In the last
    // entry the group "n, k" counts as two parameters, which is why three groups are called with
    // four arguments.
    ExpectHints({
        {{"methode m(5)", "ende"}, "Tipp: (Z.0 Sp.11)    Bezeichner erwartet."},
        {{"methode m(var 5: Integer)", "ende"}, "Tipp: (Z.0 Sp.14)    Bezeichner erwartet."},
        {{"methode m(a, A: Integer)", "ende"},
         "Tipp: (Z.0 Sp.13)    Einen Parameter mit dem Namen A gibt es schon."},
        {{"methode m(ä, Ä: Integer)", "ende"},
         "Tipp: (Z.0 Sp.13)    Einen Parameter mit dem Namen Ä gibt es schon."},
        {{"methode m(a: Integer; a: Real)", "ende"},
         "Tipp: (Z.0 Sp.22)    Einen Parameter mit dem Namen a gibt es schon."},
        {{"methode m(a; b: Integer)", "ende"}, "Tipp: (Z.0 Sp.12)    Komma oder Doppelpunkt erwartet."},
        {{"methode m(a, 5: Integer)", "ende"}, "Tipp: (Z.0 Sp.13)    Bezeichner erwartet"},
        {{"methode m(a: 5)", "ende"}, "Tipp: (Z.0 Sp.13)    Parametertyp erwartet"},
        {{"methode m(f: FARBE)", "ende"},
         "Tipp: (Z.0 Sp.13)    Objekte sind nur als Variablenparameter, nicht als Werteparameter zulässig."},
        {{"methode m(var f: NIX)", "ende"},
         "Tipp: (Z.0 Sp.17)    Den Variablentyp/die Klasse NIX gibt es nicht."},
        // Only the same group compares in German capitals; across groups the spelling must match.
        {{"methode m(a: Integer; A: Integer)", "ende", "m(1, 2)"}, ""},
        {{"methode m(var f: farbe; n, k: Integer; var s: String)", "  f.rot := n + k", "  s := 'x'", "ende",
          "g: FARBE", "t: String", "m(g, 3, 4, t)"},
         ""},
    });
}

// What a block does with a token that starts no statement. Here the place is the token's own first
// column, because leading blanks are skipped before a statement. A number has no text to show, so
// the hint for "5" starts with a blank instead of a name.
TEST(CheckBlock, HowBlocksEnd) {
    // "ende" is judged by its level: inside a loop it is refused, while at the outermost level it
    // stops the pass and the text after it is not checked. An empty program and one of blanks and
    // comments pass.
    ExpectHints({
        {{"*wiederhole"}, "Tipp: (Z.0 Sp.1)    *wiederhole ist hier nicht zulässig."},
        {{"sonst"}, "Tipp: (Z.0 Sp.1)    sonst ist hier nicht zulässig."},
        {{"5"}, "Tipp: (Z.0 Sp.1)     ist hier nicht zulässig."},
        {{"wiederhole immer", "  rot.rot := 1"},
         "Tipp: (Z.1 Sp.16)    *wiederhole, *solange, *wenn oder *für erwartet."},
        {{"wiederhole immer", "ende", "*wiederhole"}, "Tipp: (Z.1 Sp.1)    ende ist hier nicht zulässig."},
        // At the outermost level "Ende" ends the program text quietly.
        {{"x: Integer", "ende", "dies ist kein Programm"}, ""},
        {{}, ""},
        {{"", "   ", "{ nur ein Kommentar }", "// und noch einer"}, ""},
    });
}

// A statement that begins with a name is either a call without a result or an assignment. After
// "f.rot", five characters long, the pass looks for ":=" and reports column 6. "sin(30)" yields a
// value, so it is taken for the left side of an assignment and the hint comes behind its bracket,
// in column 8.
TEST(CheckIdentifierStatement, AssignmentsAndCalls) {
    ExpectHints({
        {{"f: FARBE", "f.rot 5"}, "Tipp: (Z.1 Sp.6)    := erwartet."},
        {{"x: Real", "x"}, "Tipp: (Z.1 Sp.2)    := erwartet."},
        // A call whose method has a result is no statement of its own.
        {{"x: Real", "sin(30)"}, "Tipp: (Z.1 Sp.8)    := erwartet."},
        {{"f: FARBE", "f.setzergb(1, 2, 3)", "f.rot := 5", "f.grünSetzen(7)"}, ""},
        {{"x: Integer", "x := 1.5"}, "Tipp: (Z.1 Sp.9)    Typ Integer erwartet"},
    });
}

TEST(CheckIdentifierStatement, AttributeAssignmentWhenForbidden) {
    // The object is not used again; its existence switches the ban on, so it has to be created
    // before the programs are checked. The ban must end with it, because other tests here assign
    // to attributes such as "f.rot" and expect no hint.
    const TNoAttributeAssignment forbidden;
    // Two places for the same hint: after a chain with a dot it is behind the attribute ("f.rot",
    // column 6), but for a bare member name inside "für" it is at the start of that name, column 3
    // of "  links := 5".
    ExpectHints({
        {{"f: FARBE", "f.rot := 5"}, "Tipp: (Z.1 Sp.6)    Einem Attribut darf kein Wert zugewiesen werden!"},
        {{"r: RECHTECK", "für r", "  links := 5", "*für"},
         "Tipp: (Z.2 Sp.3)    Einem Attribut darf kein Wert zugewiesen werden!"},
        // Setters and variables stay allowed; a chain that ends on a method is no attribute.
        {{"f: FARBE", "f.rotSetzen(5)", "x: Integer", "x := f.rot", "r: RECHTECK",
          "r.kopie().verschieben(1, 2)"},
         ""},
    });
}

TEST(CheckDeclaration, HintsAndPlaces) {
    // The first two entries show that a condition forbids declarations just as a loop does, with
    // the same text. The place is behind the first name, where the comma or colon reveals a
    // declaration: "  x: Integer" has its x in column 3, so the hint says 4.
    ExpectHints({
        {{"wiederhole 3 mal", "  x: Integer", "*wiederhole"},
         "Tipp: (Z.1 Sp.4)    Variablendeklaration ist innerhalb von Wiederholungen (wiederhole/solange) "
         "nicht zulässig."},
        {{"wenn wahr dann", " y, z: Real", "*wenn"},
         "Tipp: (Z.1 Sp.3)    Variablendeklaration ist innerhalb von Wiederholungen (wiederhole/solange) "
         "nicht zulässig."},
        {{"x, 5: Integer"}, "Tipp: (Z.0 Sp.3)    Bezeichner erwartet"},
        {{"x, y z: Integer"}, "Tipp: (Z.0 Sp.5)    Komma oder Doppelpunkt erwartet."},
        {{"x: 5"}, "Tipp: (Z.0 Sp.3)    Variablentyp erwartet"},
        {{"x: NIX"}, "Tipp: (Z.0 Sp.3)    Den Variablentyp/die Klasse NIX gibt es nicht."},
        {{"r: RECHTECK", "r: Integer"},
         "Tipp: (Z.1 Sp.1)    Eine Variable/ein Objekt mit dem Namen r gibt es schon."},
        {{"a: Integer", "b, A: Real"},
         "Tipp: (Z.1 Sp.3)    Eine Variable/ein Objekt mit dem Namen A gibt es schon."},
        {{"rot: Integer"}, "Tipp: (Z.0 Sp.1)    Eine Variable/ein Objekt mit dem Namen rot gibt es schon."},
        {{"Sin: Real"}, "Tipp: (Z.0 Sp.1)    Eine Variable/ein Objekt mit dem Namen Sin gibt es schon."},
        {{"m: Integer", "methode m", "ende"},
         "Tipp: (Z.0 Sp.1)    Eine Variable/ein Objekt mit dem Namen m gibt es schon."},
        {{"x: Integer", "methode m", "  x: Real", "ende"},
         "Tipp: (Z.2 Sp.3)    Eine Variable/ein Objekt mit dem Namen x gibt es schon."},
        // Umlauts are not folded, and a name repeated in one list is not noticed.
        {{"grÜn: Integer", "a, a: Integer"}, ""},
        {{"b: Boolean", "c: Char", "i: Integer", "x: Real", "s: String", "f, g: farbe", "k: Kreis"}, ""},
    });
}

// A chain is followed dot by dot, and each member must belong to the type reached so far. In "x :=
// rot.rot.blau" the second "rot" is a plain number, so the next member fails behind the second
// dot: that dot is in column 13, the hint in 14. A method without a result is refused as soon as a
// value is wanted.
TEST(CheckDesignator, HintsAndPlaces) {
    // An unknown name is reported before the blanks in front of it: in "x := y" the ":=" ends in
    // column 4, so the hint says 5.
    ExpectHints({
        {{"x := 1"}, "Tipp: (Z.0 Sp.1)    Den Bezeichner x gibt es nicht."},
        {{"x: Integer", "x := y"}, "Tipp: (Z.1 Sp.5)    Den Bezeichner y gibt es nicht."},
        {{"x: Integer", "x := rot.rot.blau"}, "Tipp: (Z.1 Sp.14)    rot hat keine Eigenschaften/Methoden"},
        {{"x: Integer", "x := rot.gelb"},
         "Tipp: (Z.1 Sp.10)    gelb ist nicht der Name eines Attributs/einer Methode von rot"},
        // The message names the chain's first name, not the member before the unknown one.
        {{"r: RECHTECK", "r.füllfarbe.dicke := 1"},
         "Tipp: (Z.1 Sp.13)    dicke ist nicht der Name eines Attributs/einer Methode von r"},
        {{"x: Integer", "x := rot.5"},
         "Tipp: (Z.1 Sp.10)    Nach dem Punkt wird der Name einer Eigenschaft/Methode erwartet."},
        {{"methode m", "ende", "x: Integer", "x := m()"},
         "Tipp: (Z.3 Sp.8)    Die Methode m gibt nichts zurück."},
        {{"f: FARBE", "x: Integer", "x := f.setzergb(1, 2, 3)"},
         "Tipp: (Z.2 Sp.25)    Die Methode setzergb gibt nichts zurück."},
        {{"r: RECHTECK", "x: Integer", "x := r.verschieben(1, 2).links"},
         "Tipp: (Z.2 Sp.26)    r hat keine Eigenschaften/Methoden"},
        // A member name folds A-Z only; "GRÜN" is not "grün".
        {{"x: Integer", "x := ROT.GRÜN"},
         "Tipp: (Z.1 Sp.10)    GRÜN ist nicht der Name eines Attributs/einer Methode von ROT"},
        // A non-object with a "." is no chain: the assignment wants its ":=".
        {{"x: Integer", "x.y := 1"}, "Tipp: (Z.1 Sp.2)    := erwartet."},
        {{"r: RECHTECK", "k: KREIS", "x: Real", "x := r.kopie().randfarbe.ROT + r.Fläche() * k.links",
          "r.kopie().füllfarbe.setzergb(1, 2, 3)"},
         ""},
    });
}

// Arguments are checked one by one against the declared parameters, so a missing one shows up as a
// missing comma: "f.setzergb(1, 2)" needs three, and the ")" in column 16 stands where the next
// comma should be. When the text ends inside the brackets, the hint names the awaited parameter
// instead.
TEST(CheckArguments, HintsAndPlaces) {
    // Class hints give an index instead of a name. A built-in method accepts an index that is a
    // multiple of the wanted one: "w.zeichne" wants 2, so KREIS with 52 passes and the colour
    // "rot" with 67 does not. The two indices can be read from the assignment hints in the next
    // test.
    ExpectHints({
        {{"methode m", "ende", "m"}, "Tipp: (Z.2 Sp.2)    ( erwartet."},
        {{"x: Real", "x := sin"}, "Tipp: (Z.1 Sp.9)    ( erwartet."},
        {{"x: Real", "x := sin(1 2)"}, "Tipp: (Z.1 Sp.11)    ) erwartet"},
        {{"f: FARBE", "f.setzergb(1 2, 3)"}, "Tipp: (Z.1 Sp.13)    , erwartet."},
        {{"f: FARBE", "f.setzergb(1, 2)"}, "Tipp: (Z.1 Sp.16)    , erwartet."},
        {{"methode m(var a: Integer)", "ende", "x: Real", "m(x)"},
         "Tipp: (Z.3 Sp.3)    Der Typ des Parameters a der Methode m stimmt nicht."},
        // A variable parameter wants its class exactly; a built-in method takes any multiple.
        {{"methode zeige(var f: FIGUR)", "ende", "r: RECHTECK", "zeige(r)"},
         "Tipp: (Z.3 Sp.8)    Der Typ des Parameters f der Methode zeige stimmt nicht."},
        {{"r: RECHTECK", "k: KREIS", "w: FENSTER", "w.zeichne(r)", "w.zeichne(k.kopie())"}, ""},
        {{"w: FENSTER", "w.zeichne(rot)"}, "Tipp: (Z.1 Sp.14)    Klasse vom Index 2 erwartet."},
        {{"methode m(var a: Integer)", "ende", "m(5)"}, "Tipp: (Z.2 Sp.3)    Bezeichner erwartet."},
        {{"x: Real", "x := sin("}, "Tipp: (Z.1 Sp.10)    Parameter erwartet (Winkel in Grad)."},
        {{"x: Real", "x := sin()"},
         "Tipp: (Z.1 Sp.10)    Bezeichner oder Funktionsaufruf erwartet.) macht hier keinen Sinn."},
        {{"i: Integer", "i := zufall(1, )"},
         "Tipp: (Z.1 Sp.15)    Bezeichner oder Funktionsaufruf erwartet.) macht hier keinen Sinn."},
        {{"i: Integer", "i := zufall(1,"}, "Tipp: (Z.1 Sp.15)    Parameter erwartet (Bis)."},
        {{"r: RECHTECK", "r.strecken(2)", "r.beschriften(3.5)", "r.verschieben(round(2.5), trunc(-1.5))"},
         ""},
    });
}

// The target's type decides what the right side may be. Char takes a Char but not the literal 'a',
// Integer takes no Real, and Real takes an Integer. String takes numbers and Booleans but no Char.
// Boolean lets a number, a string and even an object through, so conditions such as "wenn 5 dann"
// pass as well.
TEST(CheckExpression, WhatEachKindAccepts) {
    // The hints call the type Real "Double". For objects the direction matters: a KREIS may go
    // into a FIGUR variable, but a FIGUR may not go into a KREIS variable.
    ExpectHints({
        {{"c: Char", "c := 'a'"}, "Tipp: (Z.1 Sp.9)    Typ Char erwartet"},
        {{"c, d: Char", "c := d"}, ""},
        {{"x: Integer", "x := 1.5"}, "Tipp: (Z.1 Sp.9)    Typ Integer erwartet"},
        {{"c: Char", "x: Integer", "x := c"}, "Tipp: (Z.2 Sp.7)    Typ Integer erwartet"},
        {{"y: Real", "y := 'a'"}, "Tipp: (Z.1 Sp.9)    Typ Double erwartet"},
        {{"y: Real", "y := 2"}, ""},
        {{"s: String", "c: Char", "s := c"}, "Tipp: (Z.2 Sp.7)    Typ String erwartet."},
        {{"s: String", "s := wahr", "s := 1", "s := 2.5", "s := 'x'"}, ""},
        {{"b: Boolean", "b := 5", "b := 'x'", "b := rot"}, ""},
        {{"f: FARBE", "f := 5"}, "Tipp: (Z.1 Sp.7)    Klasse vom Index 67 erwartet."},
        {{"f: FARBE", "f := rot"}, ""},
        {{"f: FIGUR", "k: KREIS", "f := k", "k := f"}, "Tipp: (Z.3 Sp.7)    Klasse vom Index 52 erwartet."},
    });
}

// The levels from loosest to tightest: und/oder, comparison, plus and minus, times and divide,
// prefix. Each names the operand it cannot use, the left one with "Vor" and the right one with
// "Nach". Minus shares the sign "+" in its texts, so the two differ by the accepted types: plus
// also takes strings.
TEST(ExpressionLevels, OperandRulesAndMessages) {
    // The place of a wrong right operand depends on the level. For und/oder, comparisons, plus and
    // minus it is behind the operand: "x := 1 + wahr" has 13 characters, so 14. For times, divide
    // and the prefixes it is in front: in "x := 2 / wahr" the "/" is in column 8, so 9.
    ExpectHints({
        {{"b: Boolean", "b := 1 und wahr"},
         "Tipp: (Z.1 Sp.7)    Vor And/Or wird ein boolescher Wert erwartet."},
        {{"b: Boolean", "b := wahr oder 1"},
         "Tipp: (Z.1 Sp.17)    Nach And/Or wird ein boolescher Wert erwartet."},
        {{"b: Boolean", "b := 'a' < 1"},
         "Tipp: (Z.1 Sp.9)    Vor <,>,<=,>=,<>,= wird ein Integer- oder Double-Wert erwartet."},
        {{"b: Boolean", "b := 1 >= wahr"},
         "Tipp: (Z.1 Sp.15)    Nach <,>,<=,>=,<>,= wird ein Integer- oder Double-Wert erwartet."},
        {{"s: String", "s := wahr + 'a'"},
         "Tipp: (Z.1 Sp.10)    Vor + wird ein Integer-, Double- oder String- Wert erwartet."},
        {{"x: Integer", "x := 1 + wahr"},
         "Tipp: (Z.1 Sp.14)    Nach + wird ein Integer-, Double- oder String- Wert erwartet."},
        {{"s: String", "s := 'a' - 1"}, "Tipp: (Z.1 Sp.9)    Vor + wird ein Integer-, Double-Wert erwartet."},
        {{"x: Integer", "x := 1 - 'a'"},
         "Tipp: (Z.1 Sp.13)    Nach + wird ein Integer-, Double-Wert erwartet."},
        {{"x: Integer", "x := 'a' * 2"},
         "Tipp: (Z.1 Sp.9)    Vor *,/ wird ein Integer- oder Double-Wert erwartet."},
        {{"x: Integer", "x := 2 / wahr"},
         "Tipp: (Z.1 Sp.9)    Nach *,/ wird ein Integer- oder Double-Wert erwartet."},
        {{"x: Integer", "x := -wahr"},
         "Tipp: (Z.1 Sp.7)    Nach \"-\" wird ein Integer- oder Double-Termwert erwartet."},
        {{"b: Boolean", "b := nicht 1"}, "Tipp: (Z.1 Sp.11)    Nach not wird ein boolescher Wert erwartet."},
        // A prefix takes one factor only, so a second prefix is a factor that makes no sense.
        {{"x: Integer", "x := - -1"},
         "Tipp: (Z.1 Sp.7)    Bezeichner oder Funktionsaufruf erwartet.- macht hier keinen Sinn."},
        // Comparisons do not chain: the second one is left over for the block.
        {{"b: Boolean", "b := 1 < 2 < 3"}, "Tipp: (Z.1 Sp.12)    <  ist hier nicht zulässig."},
    });
}

// The type of an expression grows from left to right: 1 + 2.5 is Real, adding 'x' makes it a
// String, and adding "wahr" to that still fails. Dividing two Integers stays Integer, so "7 / 2 *
// (3 - 1)" fits an Integer variable, while "7 / 2.0" is Real and does not.
TEST(ExpressionLevels, ResultTypes) {
    ExpectHints({
        {{"s: String", "s := 1 + 2.5 + 'x' + wahr"},
         "Tipp: (Z.1 Sp.26)    Nach + wird ein Integer-, Double- oder String- Wert erwartet."},
        {{"s: String", "s := 1 + 2.5 + 'x'"}, ""},
        {{"x: Integer", "x := 1 + 2.5"}, "Tipp: (Z.1 Sp.13)    Typ Integer erwartet"},
        {{"x: Integer", "x := 7 / 2 * (3 - 1)"}, ""},
        {{"x: Integer", "x := 7 / 2.0"}, "Tipp: (Z.1 Sp.13)    Typ Integer erwartet"},
        {{"x: Integer", "x := -1.5"}, "Tipp: (Z.1 Sp.10)    Typ Integer erwartet"},
        {{"x: Integer", "x := 'a' + 1"}, "Tipp: (Z.1 Sp.13)    Typ Integer erwartet"},
        {{"x: Integer", "x := 1 < 2"}, "Tipp: (Z.1 Sp.11)    Typ Integer erwartet"},
        {{"b: Boolean", "b := nicht wahr und 1 < 2 oder (2.5 >= -3) und nicht (falsch)"}, ""},
        // "oder" and "und" take only Booleans, so a comparison inside needs no parentheses.
        {{"b: Boolean", "x: Real", "b := x < 1 oder x > 2"}, ""},
    });
}

// A factor is the smallest part of an expression: a number, a string, a truth value, a designator
// or an expression in parentheses. A malformed number such as "1e" is read as a whole and then
// refused, so the hint stands in front of it, in column 5.
TEST(CheckFactor, HintsAndPlaces) {
    // The rejected token's text is appended directly to the message. At the end of the program
    // there is no token, so the message stands alone. The last entry also shows that a string may
    // run on over a line end.
    ExpectHints({
        {{"x: Integer", "x := (1 + 2"}, "Tipp: (Z.1 Sp.12)     ) erwartet."},
        {{"x: Integer", "x := 12345678901"}, "Tipp: (Z.1 Sp.5)    12345678901  ist keine zulässige Zahl."},
        {{"x: Real", "x := 1e"}, "Tipp: (Z.1 Sp.5)    1e  ist keine zulässige Zahl."},
        {{"x: Integer", "x := )"},
         "Tipp: (Z.1 Sp.5)    Bezeichner oder Funktionsaufruf erwartet.) macht hier keinen Sinn."},
        // A keyword's raw text holds the blank the scanner looked at after it.
        {{"x: Integer", "x := dann"},
         "Tipp: (Z.1 Sp.5)    Bezeichner oder Funktionsaufruf erwartet.dann  macht hier keinen Sinn."},
        {{"x: Integer", "x :="}, "Tipp: (Z.1 Sp.5)    Bezeichner oder Funktionsaufruf erwartet."},
        {{"x: Integer", "x := 1 +"}, "Tipp: (Z.1 Sp.9)    Bezeichner oder Funktionsaufruf erwartet."},
        {{"x: Real", "b: Boolean", "s: String", "x := (1.5e2)", "b := falsch", "s := 'über", "zwei Zeilen'"},
         ""},
    });
}

// The word after "wiederhole" selects the form: a count with "mal", "immer", "solange", or
// nothing, in which case the closing line must bring "bis" or "solange". The first three forms end
// with a plain "*wiederhole".
TEST(Loops, WiederholeForms) {
    // With "wiederhole n mal" the n is read as the first statement of the body. Undeclared, it
    // fails at its own column 12; declared, it lacks a ":=" behind it, in column 13.
    ExpectHints({
        {{"x: Integer", "wiederhole (x mal"}, "Tipp: (Z.1 Sp.14)    ) erwartet."},
        {{"wiederhole (2) x := 1"}, "Tipp: (Z.0 Sp.15)    mal erwartet."},
        {{"wiederhole 3", "*wiederhole"}, "Tipp: (Z.0 Sp.13)    mal erwartet."},
        {{"wiederhole ('a') mal", "*wiederhole"}, "Tipp: (Z.0 Sp.16)    Typ Integer erwartet"},
        {{"wiederhole 3 mal", "*wenn"}, "Tipp: (Z.1 Sp.1)    *wiederhole erwartet."},
        {{"wiederhole immer", "sonst"}, "Tipp: (Z.1 Sp.1)    *wiederhole erwartet."},
        {{"wiederhole solange 1", "*solange"}, "Tipp: (Z.1 Sp.1)    *wiederhole erwartet."},
        {{"wiederhole", "*wiederhole"}, "Tipp: (Z.1 Sp.12)    bis oder solange erwartet."},
        // A count held in a variable needs parentheses; without them the loop tests at its end.
        {{"wiederhole n mal", "*wiederhole"}, "Tipp: (Z.0 Sp.12)    Den Bezeichner n gibt es nicht."},
        {{"n: Integer", "wiederhole n mal", "*wiederhole bis wahr"}, "Tipp: (Z.1 Sp.13)    := erwartet."},
        {{"n: Integer", "wiederhole (n + 1) mal", "  n := n - 1", "*wiederhole", "wiederhole 2 mal",
          "*wiederhole", "wiederhole immer", "*wiederhole", "wiederhole solange n > 0", "  n := n - 1",
          "*wiederhole", "wiederhole", "  n := n + 1", "*wiederhole bis n > 10", "wiederhole",
          "*wiederhole solange 5"},
         ""},
    });
}

// Each block insists on its own closing word, and a second "sonst" is answered with the demand for
// "*wenn". Inside "für" the object's members are written without its name. Such blocks may not be
// nested, even for different objects.
TEST(Loops, SolangeWennFuer) {
    ExpectHints({
        {{"solange wahr", "*solange"}, "Tipp: (Z.0 Sp.13)    tue erwartet."},
        {{"solange wahr tue", "*wenn"}, "Tipp: (Z.1 Sp.1)    *solange erwartet."},
        {{"wenn wahr", "*wenn"}, "Tipp: (Z.0 Sp.10)    dann erwartet."},
        {{"wenn wahr dann", "*solange"}, "Tipp: (Z.1 Sp.1)    *wenn erwartet."},
        {{"wenn wahr dann", "sonst", "sonst", "*wenn"}, "Tipp: (Z.2 Sp.1)    *wenn erwartet."},
        {{"für rot", " blau := 3", " für grün", "*für", "*für"},
         "Tipp: (Z.2 Sp.2)    Für - Blöcke können nicht geschachtelt werden!"},
        {{"x: Integer", "für x", "*für"}, "Tipp: (Z.1 Sp.4)    Nach für wird ein Objekt erwartet."},
        {{"für rot", "*wenn"}, "Tipp: (Z.1 Sp.1)    *Für erwartet"},
        {{"x: Integer", "wenn 5 dann", "  x := 1", "sonst", "  solange x < 3 tue", "    x := x + 1",
          "  *solange", "*wenn", "r: RECHTECK", "für r", "  links := 5", "  verschieben(1, 2)",
          "  füllfarbe.rot := x", "  x := fläche() * 2", "*für", "für r.füllfarbe", "  rot := 1", "*für"},
         "Tipp: (Z.13 Sp.20)    Typ Integer erwartet"},
    });
}

// Calls may come before the declaration, variables may not: a body is checked with the globals
// declared above it. That is why the last but one program may have a local z and, further down, a
// global z, since the local one is gone when the global is declared.
TEST(CheckMethodBody, ScopesAndEnds) {
    ExpectHints({
        {{"methode a", "  methode b", "  ende"},
         "Tipp: (Z.2 Sp.8)    Eine Methode wurde nicht mit Ende abgeschlossen"},
        {{"wiederhole immer", "methode m", "ende", "*wiederhole"},
         "Tipp: (Z.2 Sp.1)    ende ist hier nicht zulässig."},
        // A body sees the globals above it only; parameters and locals end with the body.
        {{"methode m", "  y := 1", "ende", "y: Integer"},
         "Tipp: (Z.1 Sp.3)    Den Bezeichner y gibt es nicht."},
        {{"methode m(a: Integer)", "  a := a + 1", "ende", "a := 1"},
         "Tipp: (Z.3 Sp.1)    Den Bezeichner a gibt es nicht."},
        {{"m(1)", "methode m(a: Integer)", "  z: Real", "  z := a", "ende", "z: Integer", "m(z)"}, ""},
        {{"methode m(var k: KREIS)", "  k.verschieben(k.links, 1)", "  k := k.kopie()", "ende", "k: KREIS",
          "m(k)"},
         ""},
    });
}

// The flag is set when a figure is declared at the outermost level and no FENSTER is, whichever
// comes first. In the last case "x := 1" stops the pass at the unknown x, so the window in the
// next line is not seen and the flag stays set.
TEST(CheckProgram, DefaultWindowFlag) {
    const std::vector<std::pair<std::vector<std::string>, bool>> cases = {
        {{"k: KREIS"}, true},
        {{"k: KREIS", "w: FENSTER"}, false},
        {{"w: FENSTER", "r: RECHTECK"}, false},
        {{"f: FARBE"}, false},
        {{"x: Integer"}, false},
        // Figures known only inside a method body are gone when the pass ends.
        {{"methode m(var k: KREIS)", "  r: RECHTECK", "ende"}, false},
        // What was declared before the first error still counts.
        {{"r: RECHTECK", "x := 1", "w: FENSTER"}, true},
    };
    for (const auto& [program, needed] : cases)
        EXPECT_EQ(CheckProgram(ToCp1252(program), TestClasses()).NeedsDefaultWindow, needed)
            << program.front();
}

// One program that uses the language's constructs together, so that a rule that became too strict
// shows up here. The last line puts a loop inside "FÜR", in capitals, on a single line: keywords
// ignore case, and statements need no line break between them.
TEST(CheckProgram, WholeLanguagePasses) {
    const std::vector<std::string> program = {
        "{ Ein Programm mit allem, was die Sprache kennt }",
        "b: Boolean",
        "c, d: Char",
        "i, n: Integer",
        "x: Real",
        "s: String",
        "r: RECHTECK",
        "k: KREIS",
        "w: FENSTER",
        "f: FARBE",
        "zeichneAlles(r, 3)              // vor der Deklaration aufgerufen",
        "methode zeichneAlles(var q: RECHTECK; anzahl: Integer)",
        "  j: Integer",
        "  j := anzahl",
        "  wiederhole (j) mal",
        "    q.verschieben(j * 2, -j)",
        "    j := j - 1",
        "  *wiederhole",
        "  w.zeichne(q)",
        "ende",
        "methode tausche(var a, b: Integer)",
        "  h: Integer",
        "  h := a",
        "  a := b",
        "  b := h",
        "ende",
        "i := 1",
        "n := zufall(1, 6)",
        "tausche(i, n)",
        "x := sin(30) + cos(i) * tan(2.5) - arctan(1) / sqrt(abs(-2))",
        "i := round(x) + trunc(1.5e2)",
        "c := d",
        "s := 'Wert: ' + x + ' und ' + i",
        "s := wahr",
        "b := nicht (i > 3) und (x <= 2.5) oder (i <> n)",
        "f := rot",
        "f.setzergb(10, 20, 30)",
        "r.füllfarbe := f",
        "r.randfarbe.blauSetzen(255)",
        "r.links := r.links + 10",
        "r.linksSetzen(5)",
        "k := k.kopie()",
        "wiederhole 5 mal",
        "  r.strecken(1.1)",
        "*wiederhole",
        "wiederhole immer",
        "  wenn i > 10 dann",
        "    i := 0",
        "  sonst",
        "    i := i + 1",
        "  *wenn",
        "*wiederhole",
        "wiederhole solange i < 100",
        "  i := i * 2",
        "*wiederhole",
        "wiederhole",
        "  i := i - 1",
        "*wiederhole bis i = 0",
        "wiederhole",
        "  i := i + 1",
        "*wiederhole solange i < 3",
        "solange b tue",
        "  b := falsch",
        "*solange",
        "wenn b dann",
        "  s := 'ja'",
        "*wenn",
        "für k",
        "  links := 3",
        "  verschieben(links, 1)",
        "  randfarbe.rot := gestrichelt",
        "  beschriften(s + 'x')",
        "*für",
        "FÜR r WIEDERHOLE 2 MAL strecken(2) *WIEDERHOLE *FÜR",
    };
    // On failure the comparison prints the hint, whose line number is the index of the offending
    // entry above.
    EXPECT_EQ(HintOf(program), "");
}

TEST(CheckProgram, ClassesOfTheLanguage) {
    // The factory of the language, as "qor check" uses it.
    const auto hint = [](const std::vector<std::string>& program) {
        // Without a second argument the pass uses the built-in classes, not the ones from
        // TestClasses(). The text is converted on the way in and the hint on the way back, so
        // "grün" and "weiß" can be written in UTF-8 here.
        const TCheckResult result = CheckProgram(ToCp1252(program));
        return result.Error ? Cp1252ToUtf8(ErrorLineText(*result.Error)) : std::string();
    };
    EXPECT_EQ(hint({"f: farbe", "f.grün := f.rot + 1", "f.setzergb(1, 2, 3)", "f := weiß"}), "");
    EXPECT_EQ(hint({"f: FARBE", "f.gelb := 1"}),
              "Tipp: (Z.1 Sp.3)    gelb ist nicht der Name eines Attributs/einer Methode von f");
    EXPECT_EQ(hint({"x: NIX"}), "Tipp: (Z.0 Sp.3)    Den Variablentyp/die Klasse NIX gibt es nicht.");
    EXPECT_FALSE(CheckProgram(ToCp1252({"f: FARBE"})).NeedsDefaultWindow);
}

TEST(CheckMessages, AreCodePage1252) {
    // The hints above compare after a 1252-to-UTF-8 conversion; these bytes show it directly.
    EXPECT_EQ(checkmsg::NestedFuer, "F\xFCr - Bl\xF6"
                                    "cke k\xF6nnen nicht geschachtelt werden!");
    EXPECT_EQ(checkmsg::NotAllowedHere, " ist hier nicht zul\xE4ssig.");
    EXPECT_EQ(checkmsg::ReturnsNothing("m"), "Die Methode m gibt nichts zur\xFC"
                                             "ck.");
}

namespace {

// A declaration, then `depth` blocks of one kind nested in each other around one assignment whose
// expression nests `brackets` deep.
std::vector<std::string> NestedProgram(int depth, const char* head, const char* end, int brackets) {
    std::vector<std::string> program = {"x: Real"};
    for (int i = 0; i < depth; ++i)
        program.emplace_back(head);
    // One "abs((" opens two brackets, a call and a parenthesis, hence the halving. For brackets =
    // 4 the line is "x := abs((abs((1))))". An odd number is rounded down, and 0 gives "x := 1".
    program.push_back("x := " + Repeated("abs((", brackets / 2) + "1" + Repeated("))", brackets / 2));
    for (int i = 0; i < depth; ++i)
        program.emplace_back(end);
    return program;
}

// The opening and closing line of one kind of block. The condition may be in either: the bare
// "wiederhole" has it in the closing line.
struct TBlockKind {
    const char* Head;
    const char* End;
};
// The conditions use the variable x, which NestedProgram declares, or in the method test below the
// parameter of the same name.
constexpr TBlockKind kBlockKinds[] = {
    {"wenn x > 0 dann", "*wenn"},
    {"wiederhole 2 mal", "*wiederhole"},
    {"wiederhole solange x < 1", "*wiederhole"},
    {"wiederhole", "*wiederhole bis x > 0"},
    {"solange x < 1 tue", "*solange"},
};

} // namespace

TEST(NestingLimit, BlocksAndBracketsUpToTheBoundPassAndOneMoreIsHintedWhereItOpens) {
    constexpr int kMax = kMaxNestingDepth;
    for (const TBlockKind& kind : kBlockKinds) {
        // Blocks and brackets are counted apart: the deepest block may hold the deepest expression.
        EXPECT_EQ(HintOf(NestedProgram(kMax, kind.Head, kind.End, kMax)), "") << kind.Head;
        EXPECT_EQ(HintOf(NestedProgram(kMax + 1, kind.Head, kind.End, 0)),
                  "Tipp: (Z.1001 Sp.1)    Zu tiefe Schachtelung")
            << kind.Head;
    }
    const std::vector<std::string> parentheses = {"x: Integer", "x := " + Repeated("(", kMax + 1) + "1" +
                                                                    Repeated(")", kMax + 1)};
    // "x := " takes five columns, so parenthesis number 1001 stands in column 5 + 1001 = 1006.
    EXPECT_EQ(HintOf(parentheses), "Tipp: (Z.1 Sp.1006)    Zu tiefe Schachtelung");
    const std::vector<std::string> calls = {"x: Real", "x := " + Repeated("abs(", kMax + 1) + "1" +
                                                           Repeated(")", kMax + 1)};
    // Each "abs(" is four columns wide and its bracket is the last of them, so bracket number 1001
    // stands in column 5 + 4 * 1001 = 4009.
    EXPECT_EQ(HintOf(calls), "Tipp: (Z.1 Sp.4009)    Zu tiefe Schachtelung");
    // A method body is a level of its own: 1 + 999 conditions fit, the 1000th is one too many.
    std::vector<std::string> body = NestedProgram(kMax, "wenn x > 0 dann", "*wenn", 0);
    body.front() = "methode m(x: Real)";
    body.insert(body.begin() + 1, "wenn x > 0 dann");
    // Closes the extra condition and then the method, which leaves the depth as the program's one
    // fault.
    body.emplace_back("*wenn");
    body.emplace_back("ende");
    EXPECT_EQ(HintOf(body), "Tipp: (Z.1000 Sp.1)    Zu tiefe Schachtelung");
}

TEST(NestingLimit, MethodDeclaredInsideItselfEndsAtTheBound) {
    // The inner declaration names the outer method, whose body is checked again from its start, and
    // again: the pass used to recurse until the stack gave out.
    EXPECT_EQ(HintOf({"methode a", "methode a", "ende", "ende"}),
              "Tipp: (Z.1 Sp.1)    Zu tiefe Schachtelung");
}

TEST(NestingLimit, DeepestPassFitsInAQuarterOfTheCheckThreadStack) {
    // Built and converted before the measurement, so this work does not count towards the stack
    // used.
    const std::vector<std::string> program =
        ToCp1252(NestedProgram(kMaxNestingDepth, "wenn x > 0 dann", "*wenn", kMaxNestingDepth));
    // Starts as true, so the test cannot pass unless the pass has run and stored its result.
    bool failed = true;
    // The work runs on another thread but may refer to local variables, because MeasureStackUse
    // joins that thread before it returns. The result is the deepest point reached, in bytes.
    const std::size_t used = MeasureStackUse(
        [&] {
            // Created inside the measured work, so the pass object itself counts as well. The
            // lines have to be loaded before RunPass.
            TCheckPass pass(TestClasses(), nullptr);
            pass.Scanner().LoadLines(program);
            pass.RunPass();
            failed = pass.Failed();
        },
        TStackThread::kDefaultStackSize);
    // Checked together with the size: a pass that stopped at an early error would use little stack
    // and prove nothing about the deepest nesting.
    EXPECT_FALSE(failed);
    EXPECT_LT(used, TStackThread::kDefaultStackSize / 4);
    // Prints the figure for comparison between builds; shifting by 10 bits turns bytes into KiB,
    // so 20480 is shown as 20.
    std::printf("check: %zu KiB of stack for %d blocks and %d brackets\n", used >> 10, kMaxNestingDepth,
                kMaxNestingDepth);
}
