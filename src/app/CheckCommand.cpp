#include "app/CheckCommand.h"

#include "base/UCp1252.h"
#include "base/URunOptions.h"
#include "frontend/UTextModel.h"
#include "syntaxcheck/UCheckProgram.h"

#include <optional>
#include <ostream>

namespace qor {

namespace {

constexpr std::string_view kNoAttributeAssignment = "--keine-zuweisung-zu-attributen";

struct TCheckCall {
    std::string FileName;
    bool NoAttributeAssignment = false;
};

// The call's options and file, or none after telling what is wrong.
std::optional<TCheckCall> ParseCheckCall(const std::vector<std::string>& args, std::ostream& err) {
    TCheckCall call;
    for (const std::string& arg : args) {
        if (arg == kNoAttributeAssignment) {
            call.NoAttributeAssignment = true;
        } else if (arg.starts_with("-") || !call.FileName.empty()) {
            err << "qor check: unerwartetes Argument \"" << arg << "\"\n";
            return std::nullopt;
        } else {
            call.FileName = arg;
        }
    }
    if (call.FileName.empty()) {
        err << "Aufruf: qor check [--keine-zuweisung-zu-attributen] DATEI.qor\n";
        return std::nullopt;
    }
    return call;
}

// The setting for the length of one check, as the settings dialog would have set it.
class TAttributeRule {
public:
    explicit TAttributeRule(bool on) : previous_(KeineZuweisungZuAttributen()) {
        SetKeineZuweisungZuAttributen(on);
    }
    ~TAttributeRule() { SetKeineZuweisungZuAttributen(previous_); }
    TAttributeRule(const TAttributeRule&) = delete;
    TAttributeRule& operator=(const TAttributeRule&) = delete;

private:
    bool previous_;
};

} // namespace

int RunCheckCommand(const std::vector<std::string>& args, TCommandLineIo io) {
    const std::optional<TCheckCall> call = ParseCheckCall(args, io.Err);
    if (!call) return 2;

    TTextModel program;
    const TLoadResult loaded = program.LoadFromFile(call->FileName);
    if (!loaded.Loaded) {
        io.Err << "qor: " << Cp1252ToUtf8(loaded.Error) << "\n";
        return 2;
    }
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(program.Count()));
    for (int i = 0; i < program.Count(); ++i)
        lines.push_back(program.Text(i));

    const TAttributeRule rule(call->NoAttributeAssignment);
    const TCheckResult result = CheckProgram(lines);
    if (!result.Error) return 0;
    io.Out << Cp1252ToUtf8(ErrorLineText(*result.Error)) << "\n";
    return 1;
}

} // namespace qor
