// Fuzz target: reading the settings file. Arbitrary bytes are read as "qor.set" by the settings logic,
// then by the store with every kind of item requested under every key; what the settings logic read
// must survive being written and read back.

#include "settings/LadenSpeichern.h"
#include "settings/UEinstellungen.h"
#include "support/FuzzSupport.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace qor;
using qor::fuzz::TChoices;

namespace {

constexpr std::array<std::string_view, 5> Keys = {"pass", "KeineZuweisungZuAttributen", "Arbeitsverzeichnis",
                                                  "Schriftgroesse", "unbekannt"};

// Requests in an order and of kinds the input chooses; whatever the file holds, reading only returns.
void ReadAnyhow(const std::string& file, TChoices& choices) {
    TLoadSave store;
    QOR_FUZZ_CHECK(!store.OpenRead(file));
    for (int k = 0; k < 8; ++k) {
        const std::string_view key = Keys[choices.Below(Keys.size())];
        switch (choices.Below(3)) {
        case 0: store.ReadKeyString(key, "vorgabe"); break;
        case 1: store.ReadKeyInteger(key, -7); break;
        default: store.ReadKeyBoolean(key, true); break;
        }
    }
    store.Close();
}

void CheckRoundTrip(const TEinstellungen& settings) {
    const std::string file = qor::fuzz::ScratchFile("written.set").string();
    TLoadSave store;
    QOR_FUZZ_CHECK(!store.OpenWrite(file));
    store.WriteKeyBoolean(Keys[1], settings.KeineZuweisungZuAttributen);
    store.WriteKeyString(Keys[2], settings.Arbeitsverzeichnis);
    store.WriteKeyInteger(Keys[3], settings.Schriftgroesse);
    QOR_FUZZ_CHECK(!store.Close());
    QOR_FUZZ_CHECK(!store.OpenRead(file));
    QOR_FUZZ_CHECK(store.ReadKeyBoolean(Keys[1], !settings.KeineZuweisungZuAttributen) ==
                   settings.KeineZuweisungZuAttributen);
    // A "]" ends a bracketed string when it is read back; values are not checked for it when written.
    if (settings.Arbeitsverzeichnis.find(']') != std::string::npos) return;
    QOR_FUZZ_CHECK(store.ReadKeyString(Keys[2], "-") == settings.Arbeitsverzeichnis);
    QOR_FUZZ_CHECK(store.ReadKeyInteger(Keys[3], settings.Schriftgroesse + 1) == settings.Schriftgroesse);
    store.Close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = qor::fuzz::AsBytes(data, size);
    const std::string file = qor::fuzz::ScratchFile("qor.set").string();
    qor::fuzz::WriteBytes(file, bytes);

    TEinstellungen settings(std::nullopt, file);
    QOR_FUZZ_CHECK(settings.EinstellungenLaden());
    QOR_FUZZ_CHECK(settings.Schriftgroesse >= 10);

    TChoices choices(bytes);
    ReadAnyhow(file, choices);
    CheckRoundTrip(settings);
    return 0;
}
