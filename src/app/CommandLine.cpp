/*
 * Chooses a command by the first argument, hands it the words that follow and returns its exit
 * status. Calls meant for the desktop program are recognised before any command name is compared
 * and give -1. The help text and the header warning are also used by the commands themselves, and
 * the test for program arguments serves both the dispatch and the search for the program to open.
 */
#include "app/CommandLine.h"

#include "app/CheckCommand.h"
#include "app/ClassesCommand.h"
#include "app/PasswordHashCommand.h"
#include "app/RunCommand.h"
#include "app/StructogramCommand.h"

#include <cctype>
#include <ostream>

namespace qor {

// The run and check commands print this same text for their own --help, so a change to their
// options has to be made here too.
std::string HelpText() {
    return "QOR 1.5 – Lernumgebung für eine kleine objektorientierte Sprache\n"
           "\n"
           "Aufruf:\n"
           "  qor [DATEI.qor]                  die Lernumgebung starten, optional mit einem Programm\n"
           "  qor run [OPTIONEN] DATEI.qor     ein Programm ohne Fenster ausführen\n"
           "  qor check [OPTIONEN] DATEI.qor…  Programme einmal prüfen lassen\n"
           "  qor struktogramm (--png PRÄFIX | --svg PRÄFIX) DATEI.qor\n"
           "                                   die Struktogramme des Programms als Bilder schreiben\n"
           "  qor klassen [--markdown]         die eingebauten Klassen mit Attributen und Methoden zeigen\n"
           "  qor --help                       diese Hilfe zeigen\n"
           "  qor --version                    die Version zeigen\n"
           "  qor --passwort-hash              ein Passwort ohne Echo lesen und seinen Hash ausgeben\n"
           "                                   (FallbackPassword in /etc/qor/qor.conf oder $QOR_CONFIG)\n"
           "\n"
           "Optionen von run:\n"
           "  --vars                           am Ende die Variablen zeigen\n"
           "  --trace                          nach jedem Schritt die markierte Zeile zeigen (Z.n)\n"
           "  --png PRÄFIX                     die Bilder der Zeichenfenster als PNG schreiben\n"
           "  --max-steps N                    höchstens N Schritte (Vorgabe 10000000)\n"
           "  --zufall N | uhr                 zufall() beginnt bei N oder bei der Uhrzeit (Vorgabe 0)\n"
           "  --keine-zuweisung-zu-attributen  keine Zuweisungen an Attribute erlauben\n"
           "\n"
           "Optionen von check:\n"
           "  --keine-zuweisung-zu-attributen  keine Zuweisungen an Attribute erlauben\n"
           "\n"
           "Rückgabewerte: 0 Programm ist durchgelaufen, 1 Fehler im Programm, 2 falscher Aufruf oder\n"
           "Dateifehler, 3 Schrittgrenze erreicht.\n";
}

void WarnAboutHeader(const std::string& header, std::ostream& err, std::string_view prefix) {
    // Only the beginning is compared, so any text after "// QOR 1.5" passes without a warning.
    if (!header.empty() && !header.starts_with("// QOR 1.5"))
        err << prefix << "Dieses Programm wurde nicht für QOR 1.5 geschrieben.\n";
}

bool IsProgramArgument(const std::string& argument) {
    // On a shorter argument size() - 3 would wrap around and substr would throw.
    if (argument.size() < 3) return false;
    std::string last = argument.substr(argument.size() - 3);
    // tolower is undefined for negative values other than EOF, which a plain char can hold for
    // bytes of UTF-8 text; hence the cast to unsigned char.
    for (char& c : last)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // No dot is required: "Test.QOR" matches, but so do "qor" and "xqor".
    return last == "qor";
}

std::string ProgramArgument(const std::vector<std::string>& arguments) {
    std::string program;
    // There is no early exit, so a later match replaces an earlier one: "a.qor" "b.qor" gives
    // "b.qor".
    for (const std::string& argument : arguments)
        if (IsProgramArgument(argument)) program = argument;
    return program;
}

int RunCommandLine(const std::vector<std::string>& args, TCommandLineIo io) {
    // No command, or a program to open: the desktop program.
    if (args.empty() || IsProgramArgument(args[0])) return -1;
    // args has at least one element from here on, which args[0] and the args.begin() + 1 below
    // rely on.
    const std::string& first = args[0];
    if (first == "--help" || first == "-h") {
        io.Out << HelpText();
        return 0;
    }
    // "run a.qor" passes on {"a.qor"}; "run" alone passes an empty list, and the command itself
    // reports the missing file.
    if (first == "run") return RunRunCommand({args.begin() + 1, args.end()}, io);
    if (first == "--passwort-hash") return RunPasswordHashCommand(io);
    if (first == "check") return RunCheckCommand({args.begin() + 1, args.end()}, io);
    if (first == "klassen") return RunClassesCommand({args.begin() + 1, args.end()}, io);
    if (first == "struktogramm") return RunStructogramCommand({args.begin() + 1, args.end()}, io);
    if (first == "--version") {
        io.Out << "QOR 1.5\n";
        return 0;
    }
    // A file name without the expected ending, such as "test.txt", also ends here when it is the
    // first word.
    io.Err << "qor: unbekannter Aufruf \"" << first << "\" (qor --help zeigt die Möglichkeiten)\n";
    return 2;
}

} // namespace qor
