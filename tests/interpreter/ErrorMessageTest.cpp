// Every message of the program's errors with the place the error list shows for it: the start of the
// token being read, more exactly the position just after the token before it.
#include "InterpreterFixture.h"

namespace qor::test {
namespace {

// Runs small faulty programs and compares the whole error line, so kind, place and text are
// checked together. TProgramRun loads the text, builds the interpreter and steps until the end or
// the first error; ErrorLine then gives the recorded error in UTF-8. Lines count from 0 and
// columns from 1, in characters of code page 1252: "für 1" fails at column 4, although ü takes two
// bytes in this source. The single tests at the end cover an error found before the first step and
// the upkeep of the error list.
struct TErrorCase {
    const char* Program;
    const char* Line; // as the error list shows it, UTF-8
};

// GoogleTest finds this overload through the namespace of TErrorCase, so it has to stay beside the
// struct. Without it a failing row would be shown as the raw bytes of its two pointers.
void PrintTo(const TErrorCase& c, std::ostream* os) {
    *os << c.Program;
}

class ErrorMessage : public ::testing::TestWithParam<TErrorCase> {};

TEST_P(ErrorMessage, IsRecordedAtItsPlace) {
    TProgramRun run(GetParam().Program);
    run.Run();
    // A program that ends without an error gives an empty line here, so a fault that goes
    // unnoticed fails the row too.
    EXPECT_EQ(run.ErrorLine(), GetParam().Line);
}

// The column tells how far reading had come when the operand was rejected. In "b := 1 und wahr"
// the 1 stands in column 6 and is refused once it has been read, hence 7. The right side of plus
// is likewise read first: in "x := 1 + wahr" the word fills columns 10 to 13, hence 14. The right
// side of "*" is refused while it is still the current token: in "x := 2 * 'a'" the star is in
// column 8, hence 9.
INSTANTIATE_TEST_SUITE_P(
    Expressions, ErrorMessage,
    ::testing::Values(
        TErrorCase{"b: Boolean\nb := 1 und wahr",
                   "Laufzeitfehler: (Z.1 Sp.7)    Vor And/Or wird ein boolescher Wert erwartet."},
        TErrorCase{"b: Boolean\nb := wahr und 1",
                   "Laufzeitfehler: (Z.1 Sp.16)    Nach And/Or wird ein boolescher Wert erwartet."},
        TErrorCase{
            "b: Boolean\nb := 'a' < 1",
            "Laufzeitfehler: (Z.1 Sp.9)    Vor <,>,<=,>=,<>,= wird ein Integer- oder Double-Wert erwartet."},
        TErrorCase{"b: Boolean\nb := 1 < 'a'", "Laufzeitfehler: (Z.1 Sp.13)    Nach <,>,<=,>=,<>,= wird ein "
                                               "Integer- oder Double-Wert erwartet."},
        TErrorCase{
            "x: Integer\nx := wahr + 1",
            "Laufzeitfehler: (Z.1 Sp.10)    Vor Plus/Minus wird ein Integer-, Double- oder String- Wert "
            "erwartet."},
        TErrorCase{
            "x: Integer\nx := 1 + wahr",
            "Laufzeitfehler: (Z.1 Sp.14)    Nach Plus/Minus wird ein Integer-, Double- oder String- Wert "
            "erwartet."},
        TErrorCase{"x: String\nx := 1 - 'a'",
                   "Laufzeitfehler: (Z.1 Sp.13)    Strings können nicht mit \"-\" verknüpft werden."},
        TErrorCase{
            "x: Integer\nx := 'a' * 2",
            "Laufzeitfehler: (Z.1 Sp.9)    Vor Mal/Geteilt wird ein Integer- oder Double- Wert erwartet."},
        TErrorCase{"x: Integer\nx := 2 * 'a'", "Laufzeitfehler: (Z.1 Sp.9)    Nach Vor Mal/Geteilt wird ein "
                                               "Integer- oder Double- Wert erwartet."},
        TErrorCase{
            "x: Integer\nx := -'a'",
            "Laufzeitfehler: (Z.1 Sp.7)    Nach \"-\" wird ein Integer- oder Double-Termwert erwartet."},
        // A second prefix directly after the first is no primary.
        TErrorCase{"x: Integer\nx := - -1", "Laufzeitfehler: (Z.1 Sp.7)    - macht hier keinen Sinn."},
        TErrorCase{"b: Boolean\nb := nicht 1",
                   "Laufzeitfehler: (Z.1 Sp.11)    Nach not wird ein boolescher Wert erwartet."},
        TErrorCase{"x: Integer\nx := (1 + 2", "Laufzeitfehler: (Z.1 Sp.12)     ) erwartet."},
        TErrorCase{"x: Integer\nx := )", "Laufzeitfehler: (Z.1 Sp.5)    ) macht hier keinen Sinn."},
        TErrorCase{"x: Real\nx := 1e", "Laufzeitfehler: (Z.1 Sp.5)    1e  ist keine zulässige Zahl."}));

// The value's type is compared with the destination after the expression has been read, so the
// place lies behind the value: 1.5 fills columns 6 to 8 and the error is at 9. An Integer refuses
// a real number even though a Real accepts a whole one.
INSTANTIATE_TEST_SUITE_P(
    Destinations, ErrorMessage,
    ::testing::Values(
        TErrorCase{"c: Char\nc := 1", "Laufzeitfehler: (Z.1 Sp.7)    Typ Char erwartet"},
        TErrorCase{"x: Integer\nx := 1.5", "Laufzeitfehler: (Z.1 Sp.9)    Typ Integer erwartet"},
        TErrorCase{"r: Real\nr := 'a'", "Laufzeitfehler: (Z.1 Sp.9)    Typ Double erwartet"},
        TErrorCase{"f: Farbe\ns: String\ns := f", "Laufzeitfehler: (Z.2 Sp.7)    Typ String erwartet."},
        TErrorCase{"f: Farbe\nf := 1", "Laufzeitfehler: (Z.1 Sp.7)    Klasse vom Index 67 erwartet."}));

// A chain is checked link by link, and the place shows which link failed. In "f.rot.x" the second
// dot is in column 6, so the error at 7 belongs to x, while "f.gelb" already fails at 3, right
// after the first dot. After its first argument zufall demands a comma and sin a closing bracket,
// so the same slip gives two messages.
INSTANTIATE_TEST_SUITE_P(
    DesignatorsAndCalls, ErrorMessage,
    ::testing::Values(
        TErrorCase{"für 1", "Laufzeitfehler: (Z.0 Sp.4)    Bezeichner erwartet."},
        TErrorCase{"x := 1", "Laufzeitfehler: (Z.0 Sp.1)    Den Bezeichner x gibt es nicht."},
        TErrorCase{"f: Farbe\nf.rotSetzen(1).x := 1",
                   "Laufzeitfehler: (Z.1 Sp.15)    Die Methode rotSetzengibt kein Objekt zurück"},
        // The message names the first name of the chain, however long it is.
        TErrorCase{"f: Farbe\nf.rot.x := 1",
                   "Laufzeitfehler: (Z.1 Sp.7)    f hat keine Eigenschaften/Methoden"},
        TErrorCase{
            "f: Farbe\nf.gelb := 1",
            "Laufzeitfehler: (Z.1 Sp.3)    gelb ist nicht der Name eines Attributs/einer Methode von f"},
        TErrorCase{
            "f: Farbe\nf.1 := 1",
            "Laufzeitfehler: (Z.1 Sp.3)    Nach dem Punkt wird der Name einer Eigenschaft/Methode erwartet."},
        TErrorCase{"x: Integer\nx := zufall(1 2)", "Laufzeitfehler: (Z.1 Sp.14)    , erwartet."},
        TErrorCase{"r: Real\nr := sin(1 2)", "Laufzeitfehler: (Z.1 Sp.11)    ) erwartet"},
        TErrorCase{"r: Real\nr := sin", "Laufzeitfehler: (Z.1 Sp.9)    ( erwartet."}));

INSTANTIATE_TEST_SUITE_P(
    Statements, ErrorMessage,
    ::testing::Values(
        TErrorCase{"5", "Laufzeitfehler: (Z.0 Sp.1)    Erwarte Variablendeklaration oder Anweisung."},
        TErrorCase{"rot: Integer",
                   "Laufzeitfehler: (Z.0 Sp.1)    Eine Variable/ein Objekt mit dem Namen rot gibt es schon."},
        TErrorCase{"a, a: Integer",
                   "Laufzeitfehler: (Z.0 Sp.3)    Eine Variable/ein Objekt mit dem Namen a gibt es schon."},
        TErrorCase{"a, b c: Integer", "Laufzeitfehler: (Z.0 Sp.5)    Komma oder Doppelpunkt erwartet."},
        TErrorCase{"a, 5: Integer", "Laufzeitfehler: (Z.0 Sp.3)    Bezeichner erwartet"},
        TErrorCase{"x: 5", "Laufzeitfehler: (Z.0 Sp.3)    Variablentyp erwartet"},
        TErrorCase{"x: Dings",
                   "Laufzeitfehler: (Z.0 Sp.3)    Den Variablentyp/die Klasse Dings gibt es nicht."},
        TErrorCase{"x: Integer\nwiederhole 3\nx := 1\n*wiederhole",
                   "Laufzeitfehler: (Z.1 Sp.13)     mal erwartet."},
        TErrorCase{"wiederhole\n*wiederhole 1", "Laufzeitfehler: (Z.1 Sp.12)    bis erwartet."},
        TErrorCase{"*wiederhole",
                   "Laufzeitfehler: (Z.0 Sp.1)    *wiederhole gefunden, ohne dass ein entsprechender Befehl "
                   "wiederhole vorliegt."},
        TErrorCase{"wenn wahr dann\n*wiederhole",
                   "Laufzeitfehler: (Z.1 Sp.1)    *wiederhole gefunden, ohne dass ein entsprechender Befehl "
                   "wiederhole vorliegt."},
        TErrorCase{
            "*solange",
            "Laufzeitfehler: (Z.0 Sp.1)    *solange gefunden, ohne dass ein entsprechender Befehl solange "
            "vorliegt."},
        TErrorCase{"solange wahr\nx: Integer", "Laufzeitfehler: (Z.0 Sp.13)    tue erwartet."},
        TErrorCase{"solange falsch 1", "Laufzeitfehler: (Z.0 Sp.15)    tue erwartet."},
        TErrorCase{"wenn wahr\n*wenn", "Laufzeitfehler: (Z.0 Sp.10)    dann erwartet."},
        TErrorCase{"sonst", "Laufzeitfehler: (Z.0 Sp.1)    sonst ohne wenn gefunden."},
        TErrorCase{"*wenn", "Laufzeitfehler: (Z.0 Sp.1)    *wenn ohne wenn."},
        TErrorCase{"wiederhole immer\n*wenn", "Laufzeitfehler: (Z.1 Sp.1)    *wenn ohne wenn."},
        TErrorCase{"f, g: Farbe\nfür f\nfür g",
                   "Laufzeitfehler: (Z.2 Sp.1)    Für - Blöcke können nicht geschachtelt werden!"},
        TErrorCase{"x: Integer\nfür x", "Laufzeitfehler: (Z.1 Sp.6)    Nach Für wird ein Objekt erwaret!"},
        TErrorCase{"wenn wahr dann\nsonst\nwiederhole 2 mal",
                   "Laufzeitfehler: (Z.2 Sp.17)    Programmende war erreicht, obwohl noch ein *wiederhole, "
                   "*solange oder *wenn gefehlt hat."}));

INSTANTIATE_TEST_SUITE_P(
    UserMethods, ErrorMessage,
    ::testing::Values(
        TErrorCase{"methode 5\nende",
                   "Laufzeitfehler: (Z.0 Sp.8)    Nach Methode wird der Name der Methode erwartet."},
        TErrorCase{"methode m(a: Integer\nende", "Laufzeitfehler: (Z.0 Sp.21)     ) erwartet"},
        TErrorCase{"x: Integer\nmethode m\nx := 1",
                   "Laufzeitfehler: (Z.2 Sp.7)    Die Methode m muss mit Ende abgechlossen werden."},
        TErrorCase{"methode m(a: Integer; a: Real)\nende",
                   "Laufzeitfehler: (Z.0 Sp.22)    Einen Parameter mit dem Namen a gibt es schon."},
        // Within one group the names are compared upper-cased.
        TErrorCase{"methode m(a, A: Integer)\nende",
                   "Laufzeitfehler: (Z.0 Sp.13)    Einen Parameter mit dem Namen A gibt es schon."},
        TErrorCase{"methode m(a b: Integer)\nende",
                   "Laufzeitfehler: (Z.0 Sp.12)    Komma oder Doppelpunkt erwartet."},
        TErrorCase{"methode m(a, 5: Integer)\nende", "Laufzeitfehler: (Z.0 Sp.13)    Bezeichner erwartet"},
        TErrorCase{"methode m(5: Integer)\nende", "Laufzeitfehler: (Z.0 Sp.11)    Bezeichner erwartet."},
        TErrorCase{"methode m(f: Farbe)\nende",
                   "Laufzeitfehler: (Z.0 Sp.13)    Objekte sind nur als Variablenparameter, nicht als "
                   "Werteparameter zulässig."},
        TErrorCase{"methode m(var f: Dings)\nende",
                   "Laufzeitfehler: (Z.0 Sp.17)    Den Variablentyp/die Klasse Dings gibt es nicht."},
        TErrorCase{"methode m(a: 5)\nende", "Laufzeitfehler: (Z.0 Sp.13)    Parametertyp erwartet"},
        TErrorCase{
            "solange wahr tue\nmethode m\nende",
            "Laufzeitfehler: (Z.1 Sp.1)    Methoden dürfen nicht innerhalb von Wiederholungen/Bedingungen "
            "stehen."},
        TErrorCase{"x: Integer\nende", "Laufzeitfehler: (Z.1 Sp.1)    Stack-Fehler"},
        // A loop still open at "ende" leaves its record above the return record.
        TErrorCase{"m()\nmethode m()\nwiederhole 1 mal\nende", "Laufzeitfehler: (Z.3 Sp.1)    Stack-Fehler"},
        TErrorCase{
            "f: Farbe\nm(f)\nmethode m(var x: Integer)\nende",
            "Laufzeitfehler: (Z.1 Sp.4)    Der für xübergebene Parameter hat nicht den richtigen Typ."}));

TEST(PreScanError, IsListedAtOnceAndNoStatementRuns) {
    TProgramRun run("x: Integer\nmethode 5");
    ASSERT_EQ(run.Errors.Items().size(), 1u);
    EXPECT_EQ(run.Errors.Items()[0].Kind, KindLaufzeitfehler);
    EXPECT_EQ(run.Step().RanName, false);
    EXPECT_EQ(run.Value("x"), "<none>");
}

// Both entries are added after construction, so it is the failing division that has to clear the
// old run error. The hint keeps its place at the front and the new error follows it, which leaves
// two items.
TEST(RuntimeErrorRecord, ReplacesEarlierRunErrorsAndKeepsHints) {
    TProgramRun run("x: Integer\nx := 1 / 0");
    run.Errors.Add(std::make_unique<TFehler>(0, "alt", KindLaufzeitfehler, 1));
    run.Errors.Add(std::make_unique<TFehler>(0, "Tipp", KindTipp, 1));
    run.Run();
    const auto items = run.Errors.Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Kind, KindTipp);
    EXPECT_EQ(Cp1252ToUtf8(items[1].Message), "Division durch Null");
}

// The interpreter has already stopped at the unknown x, so a second error is reported by a direct
// call. Text and place of the first must survive it, and a further step must run nothing.
TEST(RuntimeErrorRecord, FirstErrorWins) {
    TProgramRun run("x := 1");
    run.Run();
    run.Interpreter().RuntimeError("später");
    EXPECT_EQ(run.ErrorLine(), "Laufzeitfehler: (Z.0 Sp.1)    Den Bezeichner x gibt es nicht.");
    EXPECT_FALSE(run.Step().RanName);
}

} // namespace
} // namespace qor::test
