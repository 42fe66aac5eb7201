#pragma once
// The one run-time value of the language. Typed reads convert where the language allows it and
// otherwise hand a message to ConversionFault and return a fixed default; a value never stops the
// program. Reads and writes are inline: the interpreter calls them for every operand.

#include "base/UNumericFault.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace qor {

class TObjekt;
class TMethode;
class TAttribut;

// Stored and compared by number (stack, method descriptions, syntax check): keep the values.
enum class ValueKind : std::uint8_t {
    Boolean = 0,
    Char = 1,
    Integer = 2,
    Real = 3,
    String = 4,
    Objekt = 5,
    Ablaufsteuerung = 6,
    Methode = 7,
    NoValue = 8,
};

// The codes of the control-flow records on the stack.
enum class TAblaufsteuerung : std::uint8_t {
    LoopForever = 0,
    LoopCounted = 1,
    LoopHeadTest = 2,
    LoopFootTest = 3,
    Unused = 4,
    ThenPart = 5,
    ElsePart = 6,
    WhileLoop = 7,
    MethodReturn = 8,
    NoControl = 9,
};

// "Boolean" … "Objekt" for kinds 0 to 5, the empty text otherwise.
std::string_view KindName(ValueKind kind);

// The data of a value; copying a value copies this record. Payload holds the Boolean, Char and
// control byte, the Integer and the bits of the Real, each from the lowest byte on and
// zero-extended, so a kind switched by SetKind reads the same bytes back.
struct TVData {
    std::string Text;    // String only
    void* Ref = nullptr; // TObjekt* for Objekt, TMethode* for Methode; never owned
    ValueKind Kind = ValueKind::Boolean;
    std::uint64_t Payload = 0;
};

class TVariant;

// The central hook of failed reads. It shows, logs and changes nothing; a test or a debugging
// session may install an observer that is told of each failure.
using TConversionFaultObserver = void (*)(const TVariant& value, std::string_view message);
void ConversionFault(const TVariant& value, std::string_view message);
void SetConversionFaultObserver(TConversionFaultObserver observer);

// Real as the variables view and string concatenation show it: general format, at most 15
// significant digits, no trailing zeros, the process-wide decimal separator.
std::string RealToText(double value);
void AppendRealText(std::string& out, double value);
void AppendIntegerText(std::string& out, std::int32_t value);

class TVariant {
public:
    // CreateEmpty: Boolean false, Changed set.
    TVariant() = default;
    TVariant(const TVariant&) = delete;
    TVariant& operator=(const TVariant&) = delete;

    // The named constructors of the language, as owning pointers.
    static std::unique_ptr<TVariant> CreateEmpty() { return std::make_unique<TVariant>(); }
    static std::unique_ptr<TVariant> CreateObject(TObjekt* objekt);
    static std::unique_ptr<TVariant> CreateInteger(std::int32_t n);
    static std::unique_ptr<TVariant> CreateMethode(TMethode* methode);

    // The attribute whose value this is; none for all other values. Set once by the attribute.
    TAttribut* Attribut = nullptr;
    // Set by every typed write but SetControl; the variables view clears it after showing.
    bool Changed = true;

    ValueKind Kind() const { return data_.Kind; }
    const TVData& Data() const { return data_; }

    void SetBoolean(bool b) { StoreByte(ValueKind::Boolean, b ? 1 : 0); }
    void SetChar(char c) { StoreByte(ValueKind::Char, static_cast<unsigned char>(c)); }
    void SetInteger(std::int32_t n) {
        LeaveString();
        data_.Payload = static_cast<std::uint32_t>(n);
        data_.Kind = ValueKind::Integer;
        Changed = true;
    }
    // A real that is not finite never becomes a value: TNumericFault instead.
    void SetReal(double x) {
        if (!std::isfinite(x)) CheckedReal(x);
        LeaveString();
        data_.Payload = std::bit_cast<std::uint64_t>(x);
        data_.Kind = ValueKind::Real;
        Changed = true;
    }
    void SetString(std::string_view s) {
        data_.Text.assign(s.data(), s.size());
        data_.Kind = ValueKind::String;
        Changed = true;
    }
    void SetString(std::string&& s) {
        data_.Text = std::move(s);
        data_.Kind = ValueKind::String;
        Changed = true;
    }
    void SetString(const char* s) { SetString(std::string_view(s)); }
    void SetObject(TObjekt* o) { StoreRef(ValueKind::Objekt, o); }
    void SetMethode(TMethode* m) { StoreRef(ValueKind::Methode, m); }
    void SetControl(TAblaufsteuerung code) {
        LeaveString();
        data_.Payload = static_cast<std::uint8_t>(code);
        data_.Kind = ValueKind::Ablaufsteuerung;
    }

    // Changes the kind without writing a payload (a fresh value then reads 0, 0.0, code 0, "").
    // A reference survives only while the kind stays the same, so an object is never read as a
    // method. Changed is not touched.
    void SetKind(ValueKind kind) {
        if (kind == data_.Kind) return;
        LeaveString();
        data_.Ref = nullptr;
        data_.Kind = kind;
    }

    // Back to the state of CreateEmpty, for a value object used again (its text keeps its buffer).
    void Reset() {
        data_.Text.clear();
        data_.Ref = nullptr;
        data_.Kind = ValueKind::Boolean;
        data_.Payload = 0;
        Attribut = nullptr;
        Changed = true;
    }

    // Copies the whole data record (the text, and the reference but not what it refers to).
    // Attribut and Changed stay as they are.
    void CopyFrom(const TVariant& other) {
        if (this == &other) return;
        // Only a String holds text, so two empty texts need no copy.
        if (!data_.Text.empty() || !other.data_.Text.empty()) data_.Text.assign(other.data_.Text);
        data_.Ref = other.data_.Ref;
        data_.Kind = other.data_.Kind;
        data_.Payload = other.data_.Payload;
    }

    bool AsBoolean() const {
        if (data_.Kind == ValueKind::Boolean) return (data_.Payload & 0xFF) != 0;
        Fault(TRead::Boolean);
        return false;
    }
    char AsChar() const {
        if (data_.Kind == ValueKind::Char) return Byte();
        if (data_.Kind == ValueKind::Integer) {
            const std::int32_t n = Int();
            if (n >= 0 && n <= 255) return static_cast<char>(static_cast<unsigned char>(n));
            Fault(TRead::CharRange);
            return '\0';
        }
        Fault(TRead::Char);
        return '\0';
    }
    std::int32_t AsInteger() const {
        if (data_.Kind == ValueKind::Integer) return Int();
        if (data_.Kind == ValueKind::Char) return static_cast<unsigned char>(Byte());
        Fault(TRead::Integer);
        return 0;
    }
    double AsReal() const {
        switch (data_.Kind) {
        case ValueKind::Real: return std::bit_cast<double>(data_.Payload);
        case ValueKind::Integer: return Int();
        case ValueKind::Char: return static_cast<unsigned char>(Byte());
        default: break;
        }
        Fault(TRead::Real);
        return 0.0;
    }
    const std::string& AsString() const {
        if (data_.Kind == ValueKind::String) return data_.Text;
        Fault(TRead::String);
        return EmptyText();
    }
    TObjekt* AsObject() const {
        if (data_.Kind == ValueKind::Objekt) return static_cast<TObjekt*>(data_.Ref);
        Fault(TRead::Object);
        return nullptr;
    }
    TMethode* AsMethode() const {
        if (data_.Kind == ValueKind::Methode) return static_cast<TMethode*>(data_.Ref);
        Fault(TRead::Methode);
        return nullptr;
    }
    TAblaufsteuerung AsControl() const {
        if (data_.Kind == ValueKind::Ablaufsteuerung) return static_cast<TAblaufsteuerung>(Byte());
        Fault(TRead::Control);
        return TAblaufsteuerung::NoControl;
    }

    // Hands the text of a String value to the caller (the value keeps the kind, its text is
    // empty afterwards); the empty text for any other kind, as AsString would give.
    std::string TakeString() {
        if (data_.Kind != ValueKind::String) {
            Fault(TRead::String);
            return std::string();
        }
        std::string text = std::move(data_.Text);
        data_.Text.clear();
        return text;
    }

    std::string_view KindName() const { return qor::KindName(data_.Kind); }
    // The text the variables view shows.
    std::string DisplayText() const;

private:
    enum class TRead : std::uint8_t {
        Boolean,
        CharRange,
        Char,
        Real,
        Integer,
        Object,
        String,
        Control,
        Methode
    };
    [[gnu::cold]] void Fault(TRead read) const;
    static const std::string& EmptyText();

    char Byte() const { return static_cast<char>(static_cast<std::uint8_t>(data_.Payload)); }
    std::int32_t Int() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(data_.Payload)); }
    void LeaveString() {
        if (data_.Kind == ValueKind::String) data_.Text.clear();
    }
    void StoreByte(ValueKind kind, std::uint8_t b) {
        LeaveString();
        data_.Payload = b;
        data_.Kind = kind;
        Changed = true;
    }
    void StoreRef(ValueKind kind, void* ref) {
        LeaveString();
        data_.Ref = ref;
        data_.Kind = kind;
        Changed = true;
    }

    TVData data_;
};

} // namespace qor
