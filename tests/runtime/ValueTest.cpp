/*
 * Exercises the variant value: typed writes and reads, changes of kind, copying, the Changed flag,
 * refusal of non-finite reals and the text shown for each kind. A read that does not fit returns a
 * default and reports a message to a process-wide observer. ValueTest installs RecordFault as that
 * observer, and the messages land in gFaults, where ReadAs and the tests look at them. The display
 * tests depend on another process-wide setting, the decimal separator, and restore it after each
 * test.
 */
#include "TestObjects.h"
#include "base/UCp1252.h"
#include "base/UDecimalSeparator.h"
#include "runtime/UDaten.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace qor;

namespace {

// Shared by the observer, the fixture and ReadAs. ReadAs empties it at each call, so after a call
// it holds the messages of that read only.
std::vector<std::string> gFaults;
// A plain function, because the observer is passed as a function pointer; it can therefore reach
// its results only through the global list.
void RecordFault(const TVariant&, std::string_view message) {
    gFaults.emplace_back(message);
}

// Collects the messages handed to ConversionFault while a test runs.
class ValueTest : public ::testing::Test {
protected:
    void SetUp() override {
        gFaults.clear();
        SetConversionFaultObserver(&RecordFault);
    }
    // The observer outlives the fixture object, so it has to be taken out again before tests of
    // other fixtures run.
    void TearDown() override { SetConversionFaultObserver(nullptr); }
};

// These two live at namespace scope so that the lambdas in the tables can use them without a
// capture and ReadAs can compare against their addresses.
test::TProbe gObject("o", false, nullptr);
std::unique_ptr<TMethode> gMethod = TMethode::CreateUserMethod(7);

// The order must match the columns of ReadRow::expected, because the table test casts the column
// index 0 to 7 to this type.
enum class Read { Boolean, Char, Integer, Real, String, Object, Methode, Control };

// The result of a read as short text: kind letter and value; "!" in front when the read failed.
std::string ReadAs(const TVariant& v, Read read) {
    // Drops messages of earlier reads, so the "!" below speaks for this read alone.
    gFaults.clear();
    std::string out;
    switch (read) {
    case Read::Boolean: out = std::string("b") + (v.AsBoolean() ? "1" : "0"); break;
    // The cast keeps bytes above 127 positive: 252 would print as -4 where char is signed.
    case Read::Char: out = "c" + std::to_string(static_cast<unsigned char>(v.AsChar())); break;
    case Read::Integer: out = "i" + std::to_string(v.AsInteger()); break;
    case Read::Real: {
        const double x = v.AsReal();
        out = "r" + std::to_string(static_cast<long long>(x));
        // Marks a fraction, since the cast above cuts it off: 2.0 gives "r2" and 2.5 gives "r2+".
        if (x != std::floor(x)) out += "+";
        break;
    }
    case Read::String: out = "s" + v.AsString(); break;
    case Read::Object: {
        const TObjekt* o = v.AsObject();
        // Tells the expected object, some other object and null apart, so a wrong pointer shows up
        // as "o?".
        out = o == &gObject ? "oobj" : o ? "o?" : "o-";
        break;
    }
    case Read::Methode: {
        const TMethode* m = v.AsMethode();
        out = m == gMethod.get() ? "mmeth" : m ? "m?" : "m-";
        break;
    }
    case Read::Control: out = "k" + std::to_string(static_cast<int>(v.AsControl())); break;
    }
    // A failed read may report once, not several times on its way through the conversions.
    EXPECT_LE(gFaults.size(), 1u);
    return gFaults.empty() ? out : "!" + out;
}

struct ReadRow {
    const char* source;
    std::function<void(TVariant&)> set;
    // One text per Read value in the same order; a "!" in front means that the fallback value came
    // with a message.
    std::array<const char*, 8> expected; // Boolean, Char, Integer, Real, String, Object, Methode, Control
};

} // namespace

TEST_F(ValueTest, TypedReadsConvertOrFallBackToTheirDefaults) {
    // Conversions run from Char to Integer to Real. The way back is open only from Integer to
    // Char, and only for 0 to 255, so 255 reads as "c255" while 256 and -1 fail. A Real does not
    // become an Integer even when it is whole, as the row for 2.0 shows. A Char counts as an
    // unsigned byte, so "ü" reads as 252.
    const std::vector<ReadRow> rows = {
        {"Boolean true",
         [](TVariant& v) { v.SetBoolean(true); },
         {"b1", "!c0", "!i0", "!r0", "!s", "!o-", "!m-", "!k9"}},
        {"Char A",
         [](TVariant& v) { v.SetChar('A'); },
         {"!b0", "c65", "i65", "r65", "!s", "!o-", "!m-", "!k9"}},
        {"Char 252",
         [](TVariant& v) { v.SetChar("ü"_cp[0]); },
         {"!b0", "c252", "i252", "r252", "!s", "!o-", "!m-", "!k9"}},
        {"Integer 65",
         [](TVariant& v) { v.SetInteger(65); },
         {"!b0", "c65", "i65", "r65", "!s", "!o-", "!m-", "!k9"}},
        {"Integer 255",
         [](TVariant& v) { v.SetInteger(255); },
         {"!b0", "c255", "i255", "r255", "!s", "!o-", "!m-", "!k9"}},
        {"Integer 256",
         [](TVariant& v) { v.SetInteger(256); },
         {"!b0", "!c0", "i256", "r256", "!s", "!o-", "!m-", "!k9"}},
        {"Integer -1",
         [](TVariant& v) { v.SetInteger(-1); },
         {"!b0", "!c0", "i-1", "r-1", "!s", "!o-", "!m-", "!k9"}},
        {"Real 2.0",
         [](TVariant& v) { v.SetReal(2.0); },
         {"!b0", "!c0", "!i0", "r2", "!s", "!o-", "!m-", "!k9"}},
        {"Real 2.5",
         [](TVariant& v) { v.SetReal(2.5); },
         {"!b0", "!c0", "!i0", "r2+", "!s", "!o-", "!m-", "!k9"}},
        {"String x",
         [](TVariant& v) { v.SetString("x"); },
         {"!b0", "!c0", "!i0", "!r0", "sx", "!o-", "!m-", "!k9"}},
        {"Objekt",
         [](TVariant& v) { v.SetObject(&gObject); },
         {"!b0", "!c0", "!i0", "!r0", "!s", "oobj", "!m-", "!k9"}},
        {"Methode",
         [](TVariant& v) { v.SetMethode(gMethod.get()); },
         {"!b0", "!c0", "!i0", "!r0", "!s", "!o-", "mmeth", "!k9"}},
        {"Control ThenPart",
         [](TVariant& v) { v.SetControl(TAblaufsteuerung::ThenPart); },
         {"!b0", "!c0", "!i0", "!r0", "!s", "!o-", "!m-", "k5"}},
    };
    for (const auto& row : rows) {
        // Each row starts with a fresh value, and all eight reads then use that same value, so a
        // failed read must not alter it for the next one.
        TVariant v;
        row.set(v);
        for (int r = 0; r < 8; ++r)
            EXPECT_EQ(ReadAs(v, static_cast<Read>(r)), row.expected[r]) << row.source << ", read " << r;
    }
}

TEST_F(ValueTest, EachFailedReadNamesItsConversion) {
    struct Row {
        std::function<void(TVariant&)> set;
        Read read;
        std::string_view message;
    };
    const std::vector<Row> rows = {
        {[](TVariant& v) { v.SetInteger(1); }, Read::Boolean,
         "Versuch, unerlaubt nach Boolean zu konvertieren!"},
        {[](TVariant& v) { v.SetInteger(256); }, Read::Char, "Integer Wert nicht nach char konvertierbar"},
        {[](TVariant& v) { v.SetReal(1); }, Read::Char, "Versuch, unerlaubt nach char zu konvertieren!"},
        {[](TVariant& v) { v.SetString("1"); }, Read::Real,
         "Unzulässiger Versuch, nach Double zu konvertieren!"_cp},
        {[](TVariant& v) { v.SetReal(1); }, Read::Integer,
         "Unzulässiger Versuch, nach Integer zu konvertieren!"_cp},
        {[](TVariant& v) { v.SetInteger(1); }, Read::Object,
         "Versuch, eine Object-Variable zu lesen, wo keine vorliegt!"},
        {[](TVariant& v) { v.SetInteger(1); }, Read::String,
         "Versuch, eine String-Variable zu lesen, wo keine vorliegt!"},
        {[](TVariant& v) { v.SetInteger(1); }, Read::Control,
         "Versuch, eine TAblaufsteuerung aus TVariant zu lesen, obwohl keine da war."},
        {[](TVariant& v) { v.SetObject(&gObject); }, Read::Methode,
         "Versuch, eine TMethode-Variable zu lesen, wo keine vorliegt!"},
    };
    for (const auto& row : rows) {
        TVariant v;
        row.set(v);
        // The returned text does not matter here; the call is made for the message it leaves in
        // gFaults.
        ReadAs(v, row.read);
        // Has to be an ASSERT, because the next line reads gFaults[0] and needs the entry to
        // exist.
        ASSERT_EQ(gFaults.size(), 1u) << row.message;
        EXPECT_EQ(gFaults[0], row.message);
    }
}

TEST_F(ValueTest, FreshValueAndSetKindReadZeroesOfTheNewKind) {
    TVariant v;
    EXPECT_EQ(v.Kind(), ValueKind::Boolean);
    EXPECT_FALSE(v.AsBoolean());
    EXPECT_TRUE(v.Changed);
    EXPECT_EQ(v.Attribut, nullptr);
    // SetKind alone must leave a readable value. The payload is still zero from construction, so
    // each kind reads as its own zero and no fault is recorded.
    v.SetKind(ValueKind::Integer);
    EXPECT_EQ(v.AsInteger(), 0);
    v.SetKind(ValueKind::Real);
    EXPECT_EQ(v.AsReal(), 0.0);
    v.SetKind(ValueKind::Char);
    EXPECT_EQ(v.AsChar(), '\0');
    v.SetKind(ValueKind::String);
    EXPECT_EQ(v.AsString(), "");
    v.SetKind(ValueKind::Objekt);
    EXPECT_EQ(v.AsObject(), nullptr);
    EXPECT_TRUE(gFaults.empty());
}

TEST_F(ValueTest, LeavingStringClearsTheText) {
    TVariant v;
    v.SetString("alt");
    v.SetInteger(3);
    EXPECT_EQ(v.Data().Text, "");
    // Going back to String must not bring "alt" back; the text is cleared on leaving the kind, by
    // a typed write as well as by SetKind.
    v.SetKind(ValueKind::String);
    EXPECT_EQ(v.AsString(), "");

    v.SetString("alt");
    v.SetKind(ValueKind::Integer);
    EXPECT_EQ(v.Data().Text, "");
}

TEST_F(ValueTest, SetKindKeepsPayloadBytesButNeverReadsAnObjectAsMethod) {
    TVariant v;
    v.SetInteger(65);
    // The payload is kept and only read differently: the 65 written as Integer now reads as 'A'.
    v.SetKind(ValueKind::Char);
    EXPECT_EQ(v.AsChar(), 'A');

    v.SetObject(&gObject);
    // Setting the kind the value already has keeps the object reference.
    v.SetKind(ValueKind::Objekt);
    EXPECT_EQ(v.AsObject(), &gObject);
    v.SetKind(ValueKind::Methode);
    // A reference is the exception to keeping the payload: the object's address must not come back
    // as a TMethode pointer, so the read gives null.
    EXPECT_EQ(v.AsMethode(), nullptr);
}

TEST_F(ValueTest, ChangedFlagIsSetByTypedWritesOnly) {
    TVariant v;
    const std::vector<std::pair<const char*, std::function<void(TVariant&)>>> writes = {
        {"SetBoolean", [](TVariant& x) { x.SetBoolean(true); }},
        {"SetChar", [](TVariant& x) { x.SetChar('x'); }},
        {"SetInteger", [](TVariant& x) { x.SetInteger(1); }},
        {"SetReal", [](TVariant& x) { x.SetReal(1.5); }},
        {"SetString", [](TVariant& x) { x.SetString("a"); }},
        {"SetObject", [](TVariant& x) { x.SetObject(nullptr); }},
        {"SetMethode", [](TVariant& x) { x.SetMethode(nullptr); }},
    };
    for (const auto& [name, write] : writes) {
        // Cleared before each write, since a flag left over from the previous write would hide one
        // that does not set it.
        v.Changed = false;
        write(v);
        EXPECT_TRUE(v.Changed) << name;
    }
    v.Changed = false;
    // SetControl and SetKind are not counted as changes of the value, so the flag stays as it was.
    v.SetControl(TAblaufsteuerung::ElsePart);
    v.SetKind(ValueKind::Integer);
    EXPECT_FALSE(v.Changed);
}

TEST_F(ValueTest, CopyFromSharesTheReferenceAndLeavesAttributAndChanged) {
    TVariant source;
    source.SetObject(&gObject);
    TVariant target;
    test::TProbe owner("p", false, nullptr);
    target.Attribut = owner.Rot;
    target.Changed = false;
    // Takes over kind and content only. The target stays tied to its own attribute and keeps its
    // flag, here cleared although the source's is set; the second half shows the same with the
    // flag set. The object itself is shared and not cloned, so both values refer to gObject.
    target.CopyFrom(source);
    EXPECT_EQ(target.AsObject(), &gObject);
    EXPECT_EQ(source.AsObject(), &gObject);
    EXPECT_FALSE(target.Changed);
    EXPECT_EQ(target.Attribut, owner.Rot);

    source.SetString("Text");
    target.Changed = true;
    target.CopyFrom(source);
    EXPECT_EQ(target.AsString(), "Text");
    EXPECT_TRUE(target.Changed);
}

TEST_F(ValueTest, NamedConstructorsSetKindAndChanged) {
    auto i = TVariant::CreateInteger(-4);
    EXPECT_EQ(i->AsInteger(), -4);
    EXPECT_TRUE(i->Changed);
    auto o = TVariant::CreateObject(&gObject);
    EXPECT_EQ(o->Kind(), ValueKind::Objekt);
    EXPECT_EQ(o->AsObject(), &gObject);
    auto m = TVariant::CreateMethode(gMethod.get());
    EXPECT_EQ(m->AsMethode(), gMethod.get());
    EXPECT_EQ(TVariant::CreateEmpty()->Kind(), ValueKind::Boolean);
}

TEST_F(ValueTest, NonFiniteRealsNeverBecomeValues) {
    TVariant v;
    v.SetReal(1.5);
    try {
        v.SetReal(std::numeric_limits<double>::infinity());
        // Reached only if nothing was thrown. FAIL then ends the test, so a missing fault cannot
        // pass unnoticed.
        FAIL() << "no fault";
    } catch (const TNumericFault& fault) {
        EXPECT_EQ(fault.Kind, TFaultKind::FloatOverflow);
    }
    try {
        v.SetReal(std::numeric_limits<double>::quiet_NaN());
        FAIL() << "no fault";
    } catch (const TNumericFault& fault) {
        EXPECT_EQ(fault.Kind, TFaultKind::InvalidFloat);
    }
    // The fault is raised before the value is written, so after two refused writes the old 1.5
    // still stands.
    EXPECT_EQ(v.AsReal(), 1.5);
}

TEST_F(ValueTest, KindNames) {
    // Indexed by the number of the kind: the first six have names, and the numbers 6 to 8 give an
    // empty text.
    const std::array<std::string_view, 9> expected = {"Boolean", "Char", "Integer", "Real", "String",
                                                      "Objekt",  "",     "",        ""};
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(KindName(static_cast<ValueKind>(k)), expected[k]) << k;
    TVariant v;
    v.SetReal(1);
    EXPECT_EQ(v.KindName(), "Real");
}

// The separator is process-wide; every test of display texts sets it and puts it back.
class DisplayTextTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = DecimalSeparator(); }
    void TearDown() override { SetDecimalSeparator(saved_); }
    char saved_ = '.';
};

TEST_F(DisplayTextTest, OfEachKind) {
    SetDecimalSeparator('.');
    TVariant v;
    // A fresh value is a Boolean holding false, hence "falsch".
    EXPECT_EQ(v.DisplayText(), "falsch");
    v.SetBoolean(true);
    EXPECT_EQ(v.DisplayText(), "wahr");
    v.SetChar("ß"_cp[0]);
    EXPECT_EQ(v.DisplayText(), "ß"_cp);
    // Written as a subtraction because 2147483648 does not fit into a 32-bit int, so the smallest
    // value has no direct literal of that type.
    v.SetInteger(-2147483647 - 1);
    EXPECT_EQ(v.DisplayText(), "-2147483648");
    v.SetInteger(1234567);
    EXPECT_EQ(v.DisplayText(), "1234567");
    v.SetString("it's");
    // The quotes are only put around the text; a quote inside it is neither doubled nor escaped.
    EXPECT_EQ(v.DisplayText(), "'it's'");
    v.SetObject(&gObject);
    // Objects, control words and methods have no display text and give an empty string.
    EXPECT_EQ(v.DisplayText(), "");
    v.SetControl(TAblaufsteuerung::LoopForever);
    EXPECT_EQ(v.DisplayText(), "");
    v.SetMethode(gMethod.get());
    EXPECT_EQ(v.DisplayText(), "");
}

TEST_F(DisplayTextTest, RealsInTheGeneralFormatWithFifteenDigits) {
    struct Row {
        double value;
        const char* text;
    };
    // The rows sit at the borders of the format. Rounding to 15 digits turns 0.1 + 0.2 =
    // 0.30000000000000004 into "0,3", with trailing zeros dropped. 999999999999999.9 rounds up to
    // 10^15, which needs 16 digits before the separator and so switches to "1E15". At the small
    // end 0.00001 is still written out, while 0.000001 becomes "1E-6". Negative zero loses its
    // sign, and a positive exponent is written without a plus.
    const Row rows[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {0.1, "0,1"},
        {-2.5, "-2,5"},
        {100.0, "100"},
        {0.1 + 0.2, "0,3"},
        {1.0 / 3.0, "0,333333333333333"},
        {2.0 / 3.0, "0,666666666666667"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.9, "1E15"},
        {1e15, "1E15"},
        {1234567890123456.0, "1,23456789012346E15"},
        {0.00001, "0,00001"},
        {0.000012345, "0,000012345"},
        {0.000001, "1E-6"},
        {1.5e-7, "1,5E-7"},
        {-1.25e-10, "-1,25E-10"},
        {1e100, "1E100"},
        {1.7976931348623157e308, "1,79769313486232E308"},
    };
    // The expected texts use the comma, so the separator is set here and does not depend on the
    // setting the process started with.
    SetDecimalSeparator(',');
    for (const auto& row : rows) {
        TVariant v;
        v.SetReal(row.value);
        EXPECT_EQ(v.DisplayText(), row.text) << row.value;
    }
}

TEST_F(DisplayTextTest, FollowsTheProcessWideSeparator) {
    TVariant v;
    v.SetReal(0.1);
    // The value is written once and shown twice: the separator is looked up when the text is made,
    // so a later change shows without a new write.
    SetDecimalSeparator(',');
    EXPECT_EQ(v.DisplayText(), "0,1");
    SetDecimalSeparator('.');
    EXPECT_EQ(v.DisplayText(), "0.1");
    // The free function follows the same separator, also in the exponent form.
    EXPECT_EQ(RealToText(1.5e-7), "1.5E-7");
}
