/*
 * Parses the call into options and files, runs one syntax check pass over each file and folds the
 * outcomes into an exit status. The attribute setting is changed before the first file is loaded
 * and put back when the command returns, so all files of a call are checked under the same rule.
 * Each file gets a text model of its own, whose lines are copied out for CheckProgram.
 */
#include "app/CheckCommand.h"

#include "base/UCp1252.h"
#include "base/URunOptions.h"
#include "frontend/UTextModel.h"
#include "syntaxcheck/UCheckProgram.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace qor {

namespace {

constexpr std::string_view kNoAttributeAssignment = "--keine-zuweisung-zu-attributen";

struct TCheckCall {
    std::vector<std::string> Files;
    bool NoAttributeAssignment = false;
    bool Help = false;
};

// The call's options and files, or none after telling what is wrong.
std::optional<TCheckCall> ParseCheckCall(const std::vector<std::string>& args, std::ostream& err) {
    TCheckCall call;
    for (const std::string& arg : args) {
        if (arg == kNoAttributeAssignment) {
            call.NoAttributeAssignment = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after --help, so an unknown option later in the call still ends it
            // with status 2.
            call.Help = true;
        } else if (arg.starts_with("-")) {
            // A file whose name begins with a dash has to be given with a path, such as ./-a.qor.
            err << "qor check: unerwartetes Argument \"" << arg << "\"\n";
            return std::nullopt;
        } else {
            call.Files.push_back(arg);
        }
    }
    if (call.Files.empty() && !call.Help) {
        err << "Aufruf: qor check [--keine-zuweisung-zu-attributen] DATEI.qor…\n";
        return std::nullopt;
    }
    return call;
}

// The setting for the length of one check, as the settings dialog would have set it.
class TAttributeRule {
public:
    // The initializer reads the old value before the body overwrites it; the destructor depends on
    // that order.
    explicit TAttributeRule(bool on) : previous_(KeineZuweisungZuAttributen()) {
        SetKeineZuweisungZuAttributen(on);
    }
    ~TAttributeRule() { SetKeineZuweisungZuAttributen(previous_); }
    // With a copy, the first of the two to end would put the old value back while the other is
    // still in use.
    TAttributeRule(const TAttributeRule&) = delete;
    TAttributeRule& operator=(const TAttributeRule&) = delete;

private:
    bool previous_;
};

enum class TChecked { Clean, Hint, Unreadable };

// One file: its header warning on err after prefix, its hint (if any) on out after prefix.
TChecked CheckFile(const std::string& fileName, TCommandLineIo io, const std::string& prefix) {
    TTextModel program;
    const TLoadResult loaded = program.LoadFromFile(fileName);
    if (!loaded.Loaded) {
        io.Err << "qor: " << Cp1252ToUtf8(loaded.Error) << "\n";
        return TChecked::Unreadable;
    }
    if (!loaded.Notice.empty()) io.Err << prefix << loaded.Notice << "\n";
    WarnAboutHeader(loaded.Header, io.Err, prefix);
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(program.Count()));
    for (int i = 0; i < program.Count(); ++i)
        lines.push_back(program.Text(i));
    const TCheckResult result = CheckProgram(lines);
    if (!result.Error) return TChecked::Clean;
    io.Out << prefix << Cp1252ToUtf8(ErrorLineText(*result.Error)) << "\n";
    return TChecked::Hint;
}

} // namespace

int RunCheckCommand(const std::vector<std::string>& args, TCommandLineIo io) {
    const std::optional<TCheckCall> call = ParseCheckCall(args, io.Err);
    if (!call) return 2;
    if (call->Help) {
        io.Out << HelpText();
        return 0;
    }
    // This must stay a named local: an unnamed temporary would restore the setting at the end of
    // this statement, before any file is checked.
    const TAttributeRule rule(call->NoAttributeAssignment);
    if (call->Files.size() == 1) {
        const TChecked checked = CheckFile(call->Files.front(), io, "");
        return checked == TChecked::Unreadable ? 2 : checked == TChecked::Hint ? 1 : 0;
    }
    // Many files, as a teacher checks a class's programs: each one's hint after its name, then a count.
    int hints = 0;
    bool unreadable = false;
    for (const std::string& file : call->Files) {
        const TChecked checked = CheckFile(file, io, file + ": ");
        if (checked == TChecked::Clean) io.Out << file << ": ohne Tipp\n";
        hints += checked == TChecked::Hint ? 1 : 0;
        unreadable = unreadable || checked == TChecked::Unreadable;
    }
    // The total includes unreadable files, and an unreadable file outranks a hint. One clean, one
    // hinted and one unreadable file print "3 Programme geprüft, 1 mit Tipp" and give 2.
    io.Out << call->Files.size() << " Programme geprüft, " << hints << " mit Tipp\n";
    if (unreadable) return 2;
    return hints > 0 ? 1 : 0;
}

} // namespace qor
