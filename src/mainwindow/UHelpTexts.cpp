/*
 * Builds the texts of the two help memos as lists of UTF-8 lines. Small helpers append headings,
 * plain lines and block templates to the same list, so the order of the calls is the order on the
 * screen. An empty string in a list is a blank line between sections.
 */
#include "mainwindow/UHelpTexts.h"

#include <initializer_list>

namespace qor {

namespace {

// A heading and its underline of the same length (in characters, not bytes).
void AddHeading(std::vector<std::string>& lines, const std::string& heading, char underline) {
    std::size_t length = 0;
    // UTF-8 continuation bytes have the bits 10xxxxxx and are not counted. "Füllart:" has 9 bytes
    // but 8 characters, so it gets 8 dashes.
    for (unsigned char c : heading)
        if ((c & 0xC0) != 0x80) ++length;
    lines.push_back(heading);
    lines.push_back(std::string(length, underline));
}

void AddLines(std::vector<std::string>& lines, std::initializer_list<const char*> texts) {
    for (const char* text : texts)
        lines.emplace_back(text);
}

// A block template: its head, the indented statements, its end; an empty line after it.
void AddTemplate(std::vector<std::string>& lines, std::initializer_list<const char*> head, const char* end) {
    // The head "wiederhole immer" with the end "*wiederhole" gives four lines: the head, the
    // indented statements, the end and a blank one.
    AddLines(lines, head);
    lines.emplace_back("   <Anweisungen>");
    lines.emplace_back(end);
    lines.emplace_back();
}

} // namespace

std::vector<std::string> BefehleLines() {
    std::vector<std::string> lines;
    AddHeading(lines, "Variablendeklaration:", '=');
    AddLines(lines, {"<Variablennamen> : <Typ>", "Bsp.: r1,r2: Rechteck", ""});
    AddHeading(lines, "Kontrollstrukturen:", '=');
    AddTemplate(lines, {"wiederhole immer"}, "*wiederhole");
    AddTemplate(lines, {"wiederhole n mal"}, "*wiederhole");
    AddTemplate(lines, {"solange <Bedingung> tue"}, "*solange");
    AddTemplate(lines, {"wiederhole solange <Bedingung>"}, "*wiederhole");
    AddTemplate(lines, {"wiederhole"}, "*wiederhole solange <Bedingung>");
    AddTemplate(lines, {"wiederhole"}, "*wiederhole bis <Bedingung>");
    AddTemplate(lines, {"wenn <Bedingung> dann"}, "*wenn");
    // The first half of the two-way branch has no end and no blank line of its own; the following
    // template with the head "sonst" supplies both.
    AddLines(lines, {"wenn <Bedingung> dann", "   <Anweisungen>"});
    AddTemplate(lines, {"sonst"}, "*wenn");
    AddTemplate(lines, {"für <Objekt>"}, "*für");
    AddTemplate(lines, {"methode <Methodenname>"}, "ende");
    // Drops the blank line after the last template, so the memo does not end with an empty line.
    lines.pop_back();
    return lines;
}

std::vector<std::string> KonstantenLines() {
    std::vector<std::string> lines;
    AddHeading(lines, "Farbe:", '-');
    AddLines(lines, {"gelb, rot, grün, blau, weiß, ", "schwarz, braun, hellblau, ", "hellgrün, grau, hellgrau", ""});
    AddHeading(lines, "Linienart/Randart:", '-');
    AddLines(lines, {"gestrichelt, durchgezogen, ", "gepunktelt, gestrichpunktelt, ", "unsichtbar", ""});
    AddHeading(lines, "Füllart:", '-');
    AddLines(lines, {"ausgemalt, schraffiert, ", "kariert, durchsichtig", ""});
    AddHeading(lines, "Ausrichtung:", '-');
    AddLines(lines, {"zentriert, linksbuendig, ", "rechtsbuendig, obenbuendig, ", "untenbuendig", ""});
    AddHeading(lines, "Beispiel:", '-');
    AddLines(lines, {"r:RECHTECK", "f:FENSTER   //nicht nötig", "f.zeichne(r)  //nicht nötig",
                     "r.FüllfarbeSetzen(gelb)", "r.FüllartSetzen(schraffiert)", "r.LinksObenSetzen(-30,40)",
                     "wiederhole immer", "   r.drehe(1)", "*wiederhole"});
    return lines;
}

} // namespace qor
