// Every name and message of the runtime and class layers that holds an umlaut must hold it as one
// code page 1252 byte, never as UTF-8. The expected texts are written as byte escapes here on
// purpose, independent of the conversion the code uses.

#include "base/UCp1252.h"
#include "classes/UKlassen.h"
#include "runtime/UDaten.h"
#include "runtime/UVariablen.h"

#include <gtest/gtest.h>
#include <set>

using namespace qor;

namespace {

std::set<std::string> gTexts;

void Collect(std::string_view text) {
    gTexts.emplace(text);
}

void CollectFault(const TVariant&, std::string_view message) {
    Collect(message);
}

void CollectMethod(const TMethode& m) {
    Collect(m.Name);
    for (const auto& p : m.Parameters)
        Collect(p.Name);
}

void CollectObject(const TObjekt& o) {
    Collect(o.Name());
    Collect(o.TypeName());
    for (const auto& a : o.Attributes()) {
        Collect(a->Name);
        if (const TObjekt* part = a->Object()) CollectObject(*part);
    }
    for (const auto& m : o.Methods())
        CollectMethod(*m);
}

// Makes every typed read fail once, so the observer sees every conversion message.
void CollectConversionMessages() {
    SetConversionFaultObserver(&CollectFault);
    TVariant v;
    v.SetString("x");
    v.AsBoolean();
    v.AsChar();
    v.AsInteger();
    v.AsReal();
    v.AsObject();
    v.AsMethode();
    v.AsControl();
    v.SetInteger(300);
    v.AsChar();
    v.AsString();
    SetConversionFaultObserver(nullptr);
}

bool IsGermanLetter(unsigned char b) {
    switch (b) {
    case 0xC4:
    case 0xD6:
    case 0xDC:
    case 0xE4:
    case 0xF6:
    case 0xFC:
    case 0xDF: return true;
    default: return false;
    }
}

} // namespace

TEST(Cp1252Names, EveryNameAndMessageHoldsSingleByteUmlauts) {
    gTexts.clear();
    for (const auto& info : ClassTable())
        Collect(info.Name);
    const TKlassenFabrik factory;
    for (const auto& prototype : factory.Prototypes())
        CollectObject(*prototype);
    const auto space = CreateVarSpace();
    for (std::int32_t i = 0; i < space->VariableCount(); ++i) {
        const TVariable& v = space->Variable(i);
        Collect(v.Name());
        if (v.Value().Kind() == ValueKind::Methode) CollectMethod(*v.Value().AsMethode());
        if (v.Value().Kind() == ValueKind::Objekt) CollectObject(*v.Value().AsObject());
    }
    CollectConversionMessages();
    for (int k = 0; k < 9; ++k)
        Collect(KindName(static_cast<ValueKind>(k)));

    for (const std::string& text : gTexts)
        for (unsigned char b : text)
            EXPECT_TRUE(b < 0x80 || IsGermanLetter(b)) << "byte " << int(b) << " in " << Cp1252ToUtf8(text);

    const char* expected[] = {
        "gr\xFCn",
        "wei\xDF",
        "hellgr\xFCn",
        "linksb\xFCndig",
        "rechtsb\xFCndig",
        "obenb\xFCndig",
        "untenb\xFCndig",
        "Gr\xFCnwert",
        "gr\xFCnSetzen",
        "GEF\xDCLLTEFIGUR",
        "Unzul\xE4ssiger Versuch, nach Double zu konvertieren!",
        "Unzul\xE4ssiger Versuch, nach Integer zu konvertieren!",
    };
    for (const char* text : expected)
        EXPECT_TRUE(gTexts.count(text)) << Cp1252ToUtf8(text);
}
