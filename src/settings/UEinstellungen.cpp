#include "settings/UEinstellungen.h"

#include "base/URunOptions.h"
#include "settings/UPasswordHash.h"
#include "settings/Uencrypt.h"

#include <algorithm>
#include <future>
#include <system_error>

namespace qor {

namespace {

constexpr std::string_view kKeyPass = "pass";
constexpr std::string_view kKeyKeineZuweisung = "KeineZuweisungZuAttributen";
constexpr std::string_view kKeyArbeitsverzeichnis = "Arbeitsverzeichnis";
constexpr std::string_view kKeySchriftgroesse = "Schriftgroesse";

constexpr std::int32_t kMinSchriftgroesse = 10;
// A hand-edited file may hold any number; the editor's row arithmetic must not overflow on it, and no
// screen shows one row of a larger font.
constexpr std::int32_t kMaxLoadedSchriftgroesse = 1000;

} // namespace

bool TSettingsPassword::Matches(std::string_view entered) const {
    switch (Kind_) {
    case TKind::None: return false;
    case TKind::Hash: return VerifyPassword(Value, entered);
    case TKind::Text: return Value == entered;
    }
    return false;
}

bool TSettingsPassword::Seal() {
    if (Kind_ != TKind::Text) return true;
    auto hash = HashPassword(Value);
    if (!hash) return false;
    *this = Hashed(std::move(*hash));
    return true;
}

TEinstellungen::TEinstellungen(std::optional<std::string> fallbackPassword, std::string fileName)
    : FileName(std::move(fileName)), FallbackPassword(std::move(fallbackPassword)) {}

// A hash locks with that hash. Anything else is an enciphered text: "Keins" means no password, an empty
// or missing entry the installation's fallback password, any other text that password.
TSettingsPassword TEinstellungen::PasswordFromEntry(const std::string& entry) const {
    if (IsPasswordHash(entry)) return TSettingsPassword::Hashed(entry);
    std::string text = Decipher(entry);
    if (text.empty())
        return FallbackPassword ? TSettingsPassword::Hashed(*FallbackPassword) : TSettingsPassword::None();
    if (text == kNoPassword) return TSettingsPassword::None();
    return TSettingsPassword::Typed(std::move(text));
}

void TEinstellungen::PublishRunOptions() const {
    SetKeineZuweisungZuAttributen(KeineZuweisungZuAttributen);
}

bool TEinstellungen::EinstellungenLaden() {
    if (Store.OpenRead(FileName)) {
        Password = TSettingsPassword::None();
        return false;
    }
    Password = PasswordFromEntry(Store.ReadKeyString(kKeyPass, ""));
    KeineZuweisungZuAttributen = Store.ReadKeyBoolean(kKeyKeineZuweisung, false);
    Arbeitsverzeichnis = Store.ReadKeyString(kKeyArbeitsverzeichnis, "");
    Schriftgroesse = std::clamp(Store.ReadKeyInteger(kKeySchriftgroesse, kMinSchriftgroesse),
                                kMinSchriftgroesse, kMaxLoadedSchriftgroesse);
    Store.Close();
    PublishRunOptions();
    return true;
}

bool TEinstellungen::EinstellungenSpeichern() {
    PublishRunOptions();
    // A password that cannot be hashed is not written in any other form.
    if (!Password.Seal()) return false;
    if (Store.OpenWrite(FileName)) return false;
    Store.WriteKeyString(kKeyPass, Password.IsSet() ? Password.Hash() : Encipher(std::string(kNoPassword)));
    Store.WriteKeyBoolean(kKeyKeineZuweisung, KeineZuweisungZuAttributen);
    Store.WriteKeyString(kKeyArbeitsverzeichnis, Arbeitsverzeichnis);
    Store.WriteKeyInteger(kKeySchriftgroesse, Schriftgroesse);
    return !Store.Close();
}

bool TEinstellungen::CheckPassword(std::string_view entered) const {
    if (!IsLocked()) return true;
    if (entered.empty()) return false; // no password or fallback can be empty
    // When the lock already is the fallback, one verification answers.
    if (!FallbackPassword || Password.HoldsHash(*FallbackPassword)) return Password.Matches(entered);
    // Both at once, so that every answer, a wrong password's too, costs the time of one verification.
    std::future<bool> fallback;
    try {
        fallback = std::async(std::launch::async, [&] { return VerifyPassword(*FallbackPassword, entered); });
    } catch (const std::system_error&) {
        return Password.Matches(entered) || VerifyPassword(*FallbackPassword, entered); // no thread to be had
    }
    const bool matches = Password.Matches(entered);
    return fallback.get() || matches;
}

void TEinstellungen::ApplyPasswordEntry(std::string_view entered) {
    Password = entered.empty() || entered == kNoPassword ? TSettingsPassword::None()
                                                         : TSettingsPassword::Typed(std::string(entered));
}

} // namespace qor
