#include "app/ClassesCommand.h"

#include "base/UCp1252.h"
#include "classes/UKlassen.h"
#include "classes/UKlassenHilfe.h"

#include <ostream>

namespace qor {

namespace {

constexpr const char* kUsage = "Aufruf: qor klassen [--markdown]\n";

// Every node on a line of its own, two blanks deeper per level.
void WritePlain(std::ostream& out, const THelpNode& node, int depth) {
    out << std::string(2 * static_cast<std::size_t>(depth), ' ') << Cp1252ToUtf8(node.Text) << '\n';
    for (const THelpNode& child : node.Children)
        WritePlain(out, child, depth + 1);
}

// A list item as code, so that the texts stand exactly as in the tree; held objects' attributes
// as a nested list.
void WriteItem(std::ostream& out, const THelpNode& node, int depth) {
    out << std::string(2 * static_cast<std::size_t>(depth), ' ') << "- `" << Cp1252ToUtf8(node.Text) << "`\n";
    for (const THelpNode& child : node.Children)
        WriteItem(out, child, depth + 1);
}

// The class's children under "Attribute" and "Methoden"; the tree keeps the attributes above the
// methods, so one pass splits them and the order stays the tree's.
void WriteMarkdownClass(std::ostream& out, const THelpNode& klasse) {
    out << "\n## " << Cp1252ToUtf8(klasse.Text) << '\n';
    int section = -1;
    for (const THelpNode& child : klasse.Children) {
        if (child.Image != section) {
            section = child.Image;
            out << (section == ImageAttribut ? "\n### Attribute\n\n" : "\n### Methoden\n\n");
        }
        WriteItem(out, child, 0);
    }
}

void WriteMarkdown(std::ostream& out, const std::vector<THelpNode>& classes) {
    out << "# Klassen\n"
           "\n"
           "Die eingebauten Klassen von QOR mit ihren Attributen und Methoden, so wie sie die Hilfe\n"
           "„Klassen“ der Lernumgebung zeigt. Diese Datei ist die Ausgabe von `qor klassen --markdown`;\n"
           "bitte nicht von Hand ändern.\n";
    for (const THelpNode& klasse : classes)
        WriteMarkdownClass(out, klasse);
}

} // namespace

int RunClassesCommand(const std::vector<std::string>& args, TCommandLineIo io) {
    bool markdown = false;
    for (const std::string& arg : args) {
        if (arg == "--markdown") {
            markdown = true;
        } else if (arg == "--help" || arg == "-h") {
            io.Out << kUsage << "  --markdown  die Klassen als Markdown ausgeben (wie docs/klassen.md)\n";
            return 0;
        } else {
            io.Err << "qor klassen: unerwartetes Argument \"" << arg << "\"\n" << kUsage;
            return 2;
        }
    }
    const TKlassenFabrik factory;
    const std::vector<THelpNode> classes = ClassTreeNodes(factory);
    if (markdown) {
        WriteMarkdown(io.Out, classes);
    } else {
        for (const THelpNode& klasse : classes)
            WritePlain(io.Out, klasse, 0);
    }
    return 0;
}

} // namespace qor
