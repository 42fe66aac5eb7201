// Fuzz target: painting on demand against painting after every name statement, over generated
// figure programs. The bytes choose the statements of a program on two small windows (turtles with
// their pens, sensors and trail edits, every figure class, a group, grid and colours, moves far
// beyond the pixel range); the program then runs both ways on the test platform, and the pictures
// after every step, the variables and the error must be the same.

#include "../../tests/support/PaintingRuns.h"
#include "drawing/UPlatform.h"
#include "drawing/testing/UFakePlatform.h"
#include "support/FuzzSupport.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace qor;
using qor::fuzz::TChoices;

namespace {

// The test platform records every call and fills pixels one by one, and the slow way paints every
// trail whole after every statement: small programs keep an input well below a second.
constexpr int kMaxStatements = 40;
constexpr std::int64_t kMaxSteps = 120;
constexpr std::int64_t kPictureEvery = 2;

// Code page 1252, as program files are.
constexpr std::string_view kPrelude[] = {
    "// QOR 1.5 - Programm",
    "f, w: Fenster",
    "f.breite := 100",
    "f.h\xf6he := 80",
    "w.breite := 60",
    "w.h\xf6he := 50",
    "t, u: Turtle",
    "r: Rechteck",
    "q: Quadrat",
    "k: Kreis",
    "e: Ellipse",
    "l: Linie",
    "d: Dreieck",
    "x: Textfeld",
    "g: Gruppe",
    "c: Farbe",
    "b: Boolean",
    "n: Integer",
    "w.verschiebe(0 - 300, 0)",
    "x.zeileHinzuf\xfcgen('Qor')",
};

// The declarations and the windows' sizes come first.
constexpr std::int64_t kFirstPicture = std::size(kPrelude);

// Numbers that matter: small steps, turns, the edge of the window; rarely the edge of the pixel
// range, which ends the run.
constexpr std::array<std::string_view, 12> kNumbers = {"0",  "1",   "3",   "7",     "20",     "45",
                                                       "90", "137", "250", "0 - 5", "0 - 60", "1.5"};
constexpr std::array<std::string_view, 4> kFarNumbers = {"100000", "2147483000", "0 - 2147483000",
                                                         "3000000000.0 * 2"};
constexpr std::array<std::string_view, 5> kFigures = {"r", "q", "k", "e", "l"};

// A statement with holes: # is a number, $ a turtle, % a figure, & a window.
constexpr std::array<std::string_view, 44> kStatements = {"$.vor(#)",
                                                          "$.vor(#)",
                                                          "$.vor(#)",
                                                          "$.zur\xfc"
                                                          "ck(#)",
                                                          "$.linksdrehen(#)",
                                                          "$.linksdrehen(#)",
                                                          "$.rechtsdrehen(#)",
                                                          "$.setzeXY(#, #)",
                                                          "$.stiftAuf()",
                                                          "$.stiftAb()",
                                                          "$.allesL\xf6schen()",
                                                          "$.randart := #",
                                                          "$.linienst\xe4rke := #",
                                                          "$.farbe.rot := #",
                                                          "$.turtleSichtbar := falsch",
                                                          "$.turtleSichtbar := wahr",
                                                          "$.sichtbar := falsch",
                                                          "$.sichtbar := wahr",
                                                          "$.x := #",
                                                          "$.kurs := #",
                                                          "b := $.aufPunkt()",
                                                          "b := $.vorPunkt()",
                                                          "wenn $.aufPunkt() dann n := n + 1 *wenn",
                                                          "wenn $.vorPunkt() dann $.linksdrehen(90) *wenn",
                                                          "%.drehen(#)",
                                                          "%.verschieben(#, #)",
                                                          "%.strecken(#)",
                                                          "%.sichtbar := falsch",
                                                          "%.sichtbar := wahr",
                                                          "r.f\xfcllart := #",
                                                          "r.randst\xe4rke := #",
                                                          "k.radius := #",
                                                          "d.eckenSetzen(#, #, #, #, 0, 0)",
                                                          "d.spiegleX()",
                                                          "x.durchsichtig := wahr",
                                                          "g.kopiere(%)",
                                                          "g.schlucke($)",
                                                          "g.drehen(#)",
                                                          "&.zeichne(%)",
                                                          "&.zeichne($)",
                                                          "&.gitteraus()",
                                                          "&.gitterein()",
                                                          "&.strichabstand := #",
                                                          "c.setzergb(#, 40, 200)"};
constexpr std::array<std::string_view, 3> kRareStatements = {"&.hintergrundfarbe := c", "t := u",
                                                             "&.zeichne(g)"};

std::string Filled(std::string_view pattern, TChoices& choices) {
    std::string out;
    for (const char c : pattern) {
        switch (c) {
        case '#':
            out += choices.OneIn(24) ? kFarNumbers[choices.Below(kFarNumbers.size())]
                                     : kNumbers[choices.Below(kNumbers.size())];
            break;
        case '$': out += choices.OneIn(3) ? "u" : "t"; break;
        case '%': out += kFigures[choices.Below(kFigures.size())]; break;
        case '&': out += choices.OneIn(4) ? "w" : "f"; break;
        default: out += c;
        }
    }
    return out;
}

std::vector<std::string> Program(std::string_view bytes) {
    TChoices choices(bytes);
    std::vector<std::string> lines(std::begin(kPrelude), std::end(kPrelude));
    lines.push_back("f.zeichne(t)");
    lines.push_back("w.zeichne(u)");
    lines.push_back(choices.OneIn(2) ? "f.zeichne(u)" : "w.zeichne(r)");
    const int count = static_cast<int>(std::min<std::size_t>(kMaxStatements, bytes.size() / 2 + 1));
    for (int i = 0; i < count; ++i) {
        const std::string_view pattern = choices.OneIn(16)
                                             ? kRareStatements[choices.Below(kRareStatements.size())]
                                             : kStatements[choices.Below(kStatements.size())];
        if (choices.OneIn(8)) {
            // A short loop, so that trails grow between two looks at the picture.
            lines.push_back("wiederhole " + std::to_string(2 + choices.Below(4)) + " mal");
            lines.push_back(Filled(pattern, choices));
            lines.push_back(Filled(kStatements[choices.Below(6)], choices));
            lines.push_back("*wiederhole");
        } else {
            lines.push_back(Filled(pattern, choices));
        }
    }
    return lines;
}

void InstallFakePlatformOnce() {
    static const bool installed = [] {
        InstallPlatform(std::make_unique<qor::testing::TFakePlatform>());
        return true;
    }();
    (void)installed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InstallFakePlatformOnce();
    const std::vector<std::string> lines = Program(qor::fuzz::AsBytes(data, size));
    const qor::testing::TPaintedRun slow = qor::testing::RunPainting(
        lines, false, kMaxSteps, kPictureEvery, qor::testing::AppendPixels, kFirstPicture);
    const qor::testing::TPaintedRun fast = qor::testing::RunPainting(
        lines, true, kMaxSteps, kPictureEvery, qor::testing::AppendPixels, kFirstPicture);
    QOR_FUZZ_CHECK(fast.Steps == slow.Steps);
    QOR_FUZZ_CHECK(fast.Pictures == slow.Pictures);
    QOR_FUZZ_CHECK(fast.Variables == slow.Variables);
    QOR_FUZZ_CHECK(fast.Error == slow.Error);
    return 0;
}
