#include "app/RunCommand.h"

#include "app/RunPictures.h"
#include "base/UCp1252.h"
#include "base/UCriticalSections.h"
#include "base/UFehler.h"
#include "base/URunOptions.h"
#include "classes/UFenster.h"
#include "drawing/UZeichenfenster.h"
#include "frontend/UTextModel.h"
#include "interpreter/UInterpreter.h"
#include "interpreter/UVariablenText.h"
#include "runtime/UVariablen.h"
#include "syntaxcheck/UCheckProgram.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>

namespace qor {

namespace {

enum class TRunEnd { Finished, Failed, StepLimit };

template <class T> bool ParseCount(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && value >= 0;
}

// The option at args[i]; i moves past a value it takes. False with error set when it is unusable.
bool ParseOption(const std::vector<std::string>& args, std::size_t& i, TRunCommandOptions& options,
                 std::string& error) {
    const std::string& arg = args[i];
    if (arg == "--vars")
        options.Vars = true;
    else if (arg == "--trace")
        options.Trace = true;
    else if (arg == "--keine-zuweisung-zu-attributen")
        options.KeineZuweisungZuAttributen = true;
    else if (arg == "--help")
        options.Help = true;
    else if (arg == "--png" || arg == "--max-steps" || arg == "--zufall") {
        if (i + 1 >= args.size()) {
            error = "Nach " + arg + " fehlt ein Wert.";
            return false;
        }
        const std::string& value = args[++i];
        if (arg == "--png") {
            error = PicturePrefixError("--png", value);
            if (!error.empty()) return false;
            options.PngPrefix = value;
        } else if (arg == "--zufall") {
            std::uint32_t start = 0;
            if (value == "uhr") {
                options.ZufallUhr = true;
            } else if (ParseCount(value, start)) {
                options.ZufallStart = start;
            } else {
                error =
                    "--zufall erwartet eine Zahl von 0 bis 4294967295 oder \"uhr\", nicht \"" + value + "\".";
                return false;
            }
        } else if (!ParseCount(value, options.MaxSteps)) {
            error = "--max-steps erwartet eine Zahl ab 0, nicht \"" + value + "\".";
            return false;
        }
    } else {
        error = "Unbekannte Option \"" + arg + "\".";
        return false;
    }
    return true;
}

std::vector<std::string> LinesOf(const TTextModel& model) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(model.Count()));
    for (int i = 0; i < model.Count(); ++i)
        lines.push_back(model.Text(i));
    return lines;
}

// The editor line the run control would mark: the scanner's line, clamped to the last line.
int MarkedLine(const TScanner& scanner, int lineCount) {
    return std::clamp(scanner.GetLineCol().first, 0, std::max(lineCount - 1, 0));
}

class TRun {
public:
    TRun(const TRunCommandOptions& options, const std::vector<std::string>& lines, bool needsDefaultWindow,
         TCommandLineIo io)
        : options_(options), io_(io), lineCount_(static_cast<int>(lines.size())) {
        TLock lock(RunLock());
        scanner_.LoadLines(lines);
        interpreter_ = std::make_unique<TInterpreter>(scanner_, needsDefaultWindow, &errors_);
        scanner_.SkipBlanks();
    }

    ~TRun() {
        TLock lock(RunLock());
        interpreter_.reset();
    }

    // Steps in timer mode until the end of the text, an error or the step limit. No other thread
    // runs meanwhile, so the locks of a step are taken once for the whole run (in their order);
    // ExecuteStatement takes ObjectsLock again, which a re-entrant lock grants without waiting.
    TRunEnd Execute() {
        TLock lock(RunLock());
        TLock step(StepLock());
        TLock objects(ObjectsLock());
        for (std::int64_t steps = 0; !scanner_.AtEnd() && !interpreter_->HasError();) {
            if (steps == options_.MaxSteps) return TRunEnd::StepLimit;
            if (!options_.Trace) {
                // Nothing to show between the steps: the interpreter runs them in one go.
                steps += interpreter_->ExecuteStatements(options_.MaxSteps - steps);
                continue;
            }
            interpreter_->ExecuteStatement(TStepMode::Timer);
            ++steps;
            io_.Out << "Z." << MarkedLine(scanner_, lineCount_) << '\n';
        }
        return interpreter_->HasError() ? TRunEnd::Failed : TRunEnd::Finished;
    }

    // A refresh of a window that paints on demand met a figure beyond the pixel range.
    bool RefreshFailed() const {
        return std::ranges::any_of(interpreter_->Windows(), [](const TFenster* window) {
            return window->Form() && window->Form()->Surface().RefreshFailed();
        });
    }

    void PrintError() {
        if (const TFehler* error = interpreter_->Error())
            io_.Out << Cp1252ToUtf8(ErrorLineText(*error)) << '\n';
    }

    void PrintVariables() {
        TLock step(StepLock());
        std::vector<std::string> texts = VariablesViewTexts(interpreter_->VarSpace());
        if (texts.size() > MaxVariableEntries) texts.resize(MaxVariableEntries);
        for (const std::string& text : texts)
            io_.Out << Cp1252ToUtf8(WithoutStyleBytes(text)) << '\n';
    }

    // The pictures of the windows still in the run's list; false, with a line each on stderr, when a
    // file could not be written.
    bool WritePictures(const std::string& prefix) {
        TLock lock(RunLock());
        TLock step(StepLock());
        const std::vector<std::string> failed = WriteWindowPictures(interpreter_->Windows(), prefix);
        for (const std::string& file : failed)
            io_.Err << "qor run: Das Bild \"" << file << "\" kann nicht geschrieben werden.\n";
        return failed.empty();
    }

private:
    const TRunCommandOptions& options_;
    TCommandLineIo io_;
    int lineCount_;
    TScanner scanner_;
    TFehlerVerwaltung errors_;
    std::unique_ptr<TInterpreter> interpreter_;
};

// None when painting on demand met a failed refresh and the run's pictures are wanted.
std::optional<int> RunOnce(const TRunCommandOptions& options, const std::vector<std::string>& lines,
                           bool needsDefaultWindow, TCommandLineIo io, bool onDemand) {
    const bool wasOnDemand = PaintOnDemandInstalled();
    InstallPaintOnDemand(onDemand);
    struct TRestore {
        bool OnDemand;
        ~TRestore() { InstallPaintOnDemand(OnDemand); }
    } restore{wasOnDemand};

    TRun run(options, lines, needsDefaultWindow, io);
    const TRunEnd end = run.Execute();
    if (onDemand && options.PngPrefix && end == TRunEnd::Failed && run.RefreshFailed()) return std::nullopt;
    run.PrintError();
    if (options.Vars) run.PrintVariables();
    // A picture that cannot be written is a file error, whatever the program did.
    if (options.PngPrefix && !run.WritePictures(*options.PngPrefix)) return 2;
    if (end == TRunEnd::StepLimit) {
        io.Err << "Abbruch: Schrittgrenze " << options.MaxSteps << " erreicht\n";
        return 3;
    }
    return end == TRunEnd::Failed ? 1 : 0;
}

} // namespace

std::optional<TRunCommandOptions> ParseRunOptions(const std::vector<std::string>& args, std::string& error) {
    TRunCommandOptions options;
    bool haveFile = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i].starts_with("--")) {
            if (!ParseOption(args, i, options, error)) return std::nullopt;
        } else if (args[i] == "-h") {
            options.Help = true;
        } else if (haveFile) {
            error = "Nur eine Programmdatei kann ausgeführt werden.";
            return std::nullopt;
        } else {
            options.File = args[i];
            haveFile = true;
        }
    }
    if (!haveFile && !options.Help) {
        error = "Es fehlt die Programmdatei (qor run [OPTIONEN] DATEI.qor).";
        return std::nullopt;
    }
    return options;
}

int RunRunCommand(const std::vector<std::string>& args, TCommandLineIo io) {
    std::string error;
    const auto options = ParseRunOptions(args, error);
    if (!options) {
        io.Err << "qor run: " << error << '\n';
        return 2;
    }
    if (options->Help) {
        io.Out << HelpText();
        return 0;
    }
    return RunWithOptions(*options, io);
}

int RunWithOptions(const TRunCommandOptions& options, TCommandLineIo io) {
    TTextModel model;
    const TLoadResult loaded = model.LoadFromFile(options.File);
    if (!loaded.Loaded) {
        io.Err << "qor run: " << Cp1252ToUtf8(loaded.Error) << '\n';
        return 2;
    }
    if (!loaded.Notice.empty()) io.Err << loaded.Notice << '\n';
    WarnAboutHeader(loaded.Header, io.Err);
    SetKeineZuweisungZuAttributen(options.KeineZuweisungZuAttributen);
    const std::vector<std::string> lines = LinesOf(model);
    // The check pass the run makes anyway (for the default window) tells its hint too, as the desktop
    // program's error list would; standard output stays the run's.
    const TCheckResult check = CheckProgram(lines);
    if (check.Error) io.Err << Cp1252ToUtf8(ErrorLineText(*check.Error)) << '\n';
    if (options.ZufallUhr)
        RandomizeFromClock();
    else if (options.ZufallStart)
        SetRandomSeed(*options.ZufallStart);
    const std::uint32_t seed = RandomSeed();

    // Painting on demand gives every result that painting after each statement gives, save one:
    // the picture a failed refresh leaves in the box, the one of the statement before. A run whose
    // pictures are wanted and that ends so is run again the slow way, which is exact; it has no
    // effect outside but its output, which waits until it is clear which run counts.
    if (!options.PaintEveryStatement && !options.PngPrefix)
        return *RunOnce(options, lines, check.NeedsDefaultWindow, io, true);
    if (!options.PaintEveryStatement) {
        std::ostringstream out;
        std::ostringstream err;
        const std::optional<int> status =
            RunOnce(options, lines, check.NeedsDefaultWindow, {out, err, io.In}, true);
        if (status) {
            io.Out << out.str();
            io.Err << err.str();
            return *status;
        }
        SetRandomSeed(seed);
    }
    return *RunOnce(options, lines, check.NeedsDefaultWindow, io, false);
}

} // namespace qor
