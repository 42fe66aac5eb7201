#pragma once
// The program's settings and the password that locks the settings dialog, without the dialog: the dialog
// copies the public fields to its controls and back, asks IsLocked before it opens, lets CheckPassword
// judge the prompt's text and hands an edited password field to ApplyPasswordEntry.

#include "settings/LadenSpeichern.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qor {

// Typed as the password, it removes the password; stored enciphered, it is the entry for "no password".
inline constexpr std::string_view kNoPassword = "Keins";

// The settings password: none, a hash (from the settings file or the installation), or a text that was
// typed in or deciphered from an older file and is hashed when the settings are saved.
class TSettingsPassword {
public:
    enum class TKind { None, Hash, Text };

    static TSettingsPassword None() { return {TKind::None, {}}; }
    static TSettingsPassword Hashed(std::string hash) { return {TKind::Hash, std::move(hash)}; }
    static TSettingsPassword Typed(std::string text) { return {TKind::Text, std::move(text)}; }

    TKind Kind() const { return Kind_; }
    bool IsSet() const { return Kind_ != TKind::None; }
    // Whether the hash held is exactly this one.
    bool HoldsHash(std::string_view hash) const { return Kind_ == TKind::Hash && Value == hash; }
    // Slow when a hash is held (one verification).
    bool Matches(std::string_view entered) const;
    // Turns a typed text into its hash (slow); false when hashing failed, which leaves the text.
    bool Seal();
    // The hash; only for TKind::Hash.
    const std::string& Hash() const { return Value; }

private:
    TSettingsPassword(TKind kind, std::string value) : Kind_(kind), Value(std::move(value)) {}

    TKind Kind_;
    std::string Value;
};

class TEinstellungen {
public:
    // fallbackPassword: the installation's hash (ReadFallbackPassword), nullopt when none is configured.
    explicit TEinstellungen(std::optional<std::string> fallbackPassword = std::nullopt,
                            std::string fileName = std::string(kSettingsFileName));

    // The settings the dialog shows. Schriftgroesse is 0 until the settings are loaded.
    bool KeineZuweisungZuAttributen = false;
    std::string Arbeitsverzeichnis;
    std::int32_t Schriftgroesse = 0;

    // Reads the settings file and passes the attribute rule on to the interpreter and the check. False
    // when the file could not be opened: the dialog is then unlocked and everything else unchanged (the
    // editor keeps its font size); true when the caller should pass Schriftgroesse on to the editor.
    bool EinstellungenLaden();
    // Passes the attribute rule on, hashes a newly typed password and replaces the settings file. False
    // when the file was left as it was (not writable, or the password could not be hashed).
    bool EinstellungenSpeichern();

    bool IsLocked() const { return Password.IsSet(); }
    // The prompt's judgement: the password or the installation's fallback password. Slow (one or two
    // hash verifications), so it belongs to a confirmed prompt only. True when nothing is locked.
    bool CheckPassword(std::string_view entered) const;
    // What the user typed into the dialog's password field: empty or kNoPassword removes the password,
    // any other text becomes the new password. A field the user left alone is not passed on.
    void ApplyPasswordEntry(std::string_view entered);

private:
    TSettingsPassword PasswordFromEntry(const std::string& entry) const;
    void PublishRunOptions() const;

    std::string FileName;
    std::optional<std::string> FallbackPassword;
    TSettingsPassword Password = TSettingsPassword::None();
    TLoadSave Store;
};

} // namespace qor
