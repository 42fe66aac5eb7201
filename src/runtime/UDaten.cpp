/*
 * Holds the parts of the run-time value that need not be inline: number formatting, the reporting
 * of failed reads, the named constructors and the display text. A real is first split into rounded
 * decimal digits and an exponent, and that exponent then selects fixed or scientific notation.
 * Failed typed reads pick their message by the kind of read and pass it to the one process-wide
 * observer, if there is one.
 */
#include "runtime/UDaten.h"

#include "base/UCp1252.h"
#include "base/UDecimalSeparator.h"

#include <array>
#include <atomic>
#include <charconv>
#include <cstdlib>

namespace qor {

namespace {

// In the order of ValueKind; the last three kinds have no name to show.
constexpr std::array<std::string_view, 9> kKindNames = {"Boolean", "Char", "Integer", "Real", "String",
                                                        "Objekt",  "",     "",        ""};

std::atomic<TConversionFaultObserver> gFaultObserver{nullptr};

// Indexed by TVariant::TRead.
constexpr std::array<std::string_view, 9> kReadFaultMessages = {
    "Versuch, unerlaubt nach Boolean zu konvertieren!",
    "Integer Wert nicht nach char konvertierbar",
    "Versuch, unerlaubt nach char zu konvertieren!",
    "Unzulässiger Versuch, nach Double zu konvertieren!"_cp,
    "Unzulässiger Versuch, nach Integer zu konvertieren!"_cp,
    "Versuch, eine Object-Variable zu lesen, wo keine vorliegt!",
    "Versuch, eine String-Variable zu lesen, wo keine vorliegt!",
    "Versuch, eine TAblaufsteuerung aus TVariant zu lesen, obwohl keine da war.",
    "Versuch, eine TMethode-Variable zu lesen, wo keine vorliegt!",
};

// The 15 significant digits of a finite real and its decimal exponent, as in d.ddd E exp.
struct TDecimal {
    bool negative = false;
    // Room for the 15 digits that ToDecimal produces.
    std::array<char, 16> digits{};
    int count = 0;
    int exponent = 0;
};

// Rounds to 15 significant digits and drops trailing zeros: 1234.5 prints as 1.23450000000000e+03
// and yields the digits 12345, count 5, exponent 3.
TDecimal ToDecimal(double value) {
    std::array<char, 40> buf{};
    const auto end =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific, 14).ptr;
    TDecimal d;
    const char* p = buf.data();
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.') d.digits[d.count++] = *p;
    // p stands on the 'e'. from_chars accepts a minus but no plus, so a plus is stepped over.
    std::from_chars(p + 1 + (p[1] == '+'), end, d.exponent);
    // At least one digit stays, so zero keeps its single 0.
    while (d.count > 1 && d.digits[d.count - 1] == '0')
        --d.count;
    // Zero, also negative zero, shows as a plain 0.
    if (d.count == 1 && d.digits[0] == '0') {
        d.negative = false;
        d.exponent = 0;
    }
    return d;
}

void AppendFixed(std::string& out, const TDecimal& d, char separator) {
    // Below 1, the zeros after the separator number one less than the negated exponent: 0.00012
    // has exponent -4 and digits 12, giving three zeros and then 12.
    if (d.exponent < 0) {
        out += '0';
        out += separator;
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out.append(d.digits.data(), d.count);
        return;
    }
    const int whole = d.exponent + 1;
    // Digits that were trimmed come back as zeros: 1500 is stored as 15 with exponent 3, so four
    // places are filled.
    for (int i = 0; i < whole; ++i)
        out += i < d.count ? d.digits[i] : '0';
    if (d.count > whole) {
        out += separator;
        out.append(d.digits.data() + whole, d.count - whole);
    }
}

// The exponent carries neither a plus nor padding: 1.5E20, 1E-7.
void AppendScientific(std::string& out, const TDecimal& d, char separator) {
    out += d.digits[0];
    if (d.count > 1) {
        out += separator;
        out.append(d.digits.data() + 1, d.count - 1);
    }
    out += 'E';
    if (d.exponent < 0) out += '-';
    AppendIntegerText(out, std::abs(d.exponent));
}

} // namespace

std::string_view KindName(ValueKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    // A number outside the enumeration also gives the empty text instead of reading past the
    // table.
    return index < kKindNames.size() ? kKindNames[index] : std::string_view();
}

void ConversionFault(const TVariant& value, std::string_view message) {
    // The pointer is loaded once, so the test and the call see the same observer even if another
    // thread replaces it in between.
    if (const auto observer = gFaultObserver.load(std::memory_order_relaxed)) observer(value, message);
}

void SetConversionFaultObserver(TConversionFaultObserver observer) {
    gFaultObserver.store(observer, std::memory_order_relaxed);
}

void AppendIntegerText(std::string& out, std::int32_t value) {
    // The longest value, -2147483648, takes 11 characters.
    std::array<char, 12> buf{};
    const auto end = std::to_chars(buf.data(), buf.data() + buf.size(), value).ptr;
    out.append(buf.data(), end);
}

void AppendRealText(std::string& out, double value) {
    // The notation is chosen after rounding: 999999999999999.9 rounds up to exponent 15 and so
    // appears as 1E15.
    const TDecimal d = ToDecimal(value);
    if (d.negative) out += '-';
    // Fixed point while the number is at least 0.00001 and its whole part has at most 15 digits.
    if (d.exponent >= -5 && d.exponent < 15)
        AppendFixed(out, d, DecimalSeparator());
    else
        AppendScientific(out, d, DecimalSeparator());
}

std::string RealToText(double value) {
    std::string text;
    AppendRealText(text, value);
    return text;
}

std::unique_ptr<TVariant> TVariant::CreateObject(TObjekt* objekt) {
    auto value = std::make_unique<TVariant>();
    value->SetObject(objekt);
    return value;
}

std::unique_ptr<TVariant> TVariant::CreateInteger(std::int32_t n) {
    auto value = std::make_unique<TVariant>();
    value->SetInteger(n);
    return value;
}

std::unique_ptr<TVariant> TVariant::CreateMethode(TMethode* methode) {
    auto value = std::make_unique<TVariant>();
    value->SetMethode(methode);
    return value;
}

void TVariant::Fault(TRead read) const {
    // The enumerator's number is the table index, so TRead and the messages must keep the same
    // order.
    ConversionFault(*this, kReadFaultMessages[static_cast<std::size_t>(read)]);
}

const std::string& TVariant::EmptyText() {
    // One shared string, because AsString returns a reference that must stay valid after a failed
    // read.
    static const std::string empty;
    return empty;
}

std::string TVariant::DisplayText() const {
    std::string text;
    // Each case reads by the getter of its own kind, so showing a value never reports a fault.
    // Objects, methods, control codes and NoValue show as empty text.
    switch (data_.Kind) {
    case ValueKind::Boolean: text = AsBoolean() ? "wahr" : "falsch"; break;
    // The byte goes out unconverted, in the core's code page.
    case ValueKind::Char: text.assign(1, Byte()); break;
    case ValueKind::Integer: AppendIntegerText(text, Int()); break;
    case ValueKind::Real: AppendRealText(text, AsReal()); break;
    case ValueKind::String:
        text.reserve(data_.Text.size() + 2);
        text += '\'';
        text += data_.Text;
        text += '\'';
        break;
    default: break;
    }
    return text;
}

} // namespace qor
