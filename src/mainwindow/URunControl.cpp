/*
 * Executes the editor's program statement by statement, paced by a timer or by single steps, and
 * keeps the line marks and the window's controls in accord with it. PrepareRun builds a scanner
 * over the editor's lines and an interpreter on top of it; after that the statements go through
 * Step, called by TimerTimer, SchrittExecute and RebuildAt. Starting a run only sets running_,
 * which the next tick acts on. A step back replays the program from its beginning with the same
 * generator seed and the recorded readings. RunLock and LinesLock are taken again by the thread
 * that already holds them, so they have to be re-entrant.
 */
#include "mainwindow/URunControl.h"

#include "base/UCriticalSections.h"
#include "base/UNumericFault.h"
#include "classes/UFenster.h"
#include "drawing/UPlatform.h"
#include "drawing/UZeichenfenster.h"
#include "mainwindow/UStepBack.h"
#include "runtime/UVariablen.h"

#include <algorithm>

namespace qor {

namespace {

// Positions 1 … 21 only slow the timer down; from 22 on the budget grows instead.
constexpr int kIntervals[] = {2000, 1000, 900, 800, 700, 600, 500, 400, 300, 200, 100,
                              50,   40,   30,  20,  10,  5,   4,   3,   2,   1};
constexpr int kLastMarkedPosition = 14;
// Bounds a tick whose statements use up no budget: only those that began with a name lower it, so
// a loop without them would otherwise hold the tick.
constexpr int kStatementLimit = 100;

// Clears a flag when the scope ends, also when a statement leaves by an exception.
class TFlagScope {
public:
    explicit TFlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    // Sets false and not the value found before, so scopes on the same flag must not nest.
    ~TFlagScope() { flag_ = false; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& flag_;
};

// The run's record is installed for the windows the statements open, and knows that a window
// resized now is resized by the program.
class TProbeScope {
public:
    explicit TProbeScope(TProbeRecord& record) : record_(record) {
        InstallProbeRecord(&record_);
        record_.SetInStatement(true);
    }
    ~TProbeScope() {
        record_.SetInStatement(false);
        InstallProbeRecord(nullptr);
    }
    TProbeScope(const TProbeScope&) = delete;
    TProbeScope& operator=(const TProbeScope&) = delete;

private:
    TProbeRecord& record_;
};

} // namespace

TSpeed SpeedOf(int position) {
    const int p = std::clamp(position, MinSpeed, MaxSpeed);
    const int count = static_cast<int>(std::size(kIntervals));
    if (p <= count) return {kIntervals[p - 1], 1, p <= kLastMarkedPosition};
    // Subtracting 20 carries on from position 21, which has 1 ms and a budget of 1: position 22
    // gives a budget of 2, position 30 one of 10.
    return {1, p - 20, false};
}

TRunControl::TRunControl(TRunEditor& editor, TFehlerVerwaltung& errorList, THooks hooks)
    : editor_(editor), errorList_(errorList), hooks_(std::move(hooks)) {}

// Ending the run here frees the interpreter while probes_ still exists; left to the members' own
// destruction, probes_ would go first, being declared later.
TRunControl::~TRunControl() {
    closing_ = true;
    FinishRun();
}

// --- modes ---

void TRunControl::BStartenClick() {
    if (runMode_ || closing_) return;
    editor_.SetEditable(false);
    editor_.ResetLineColors();
    errorList_.Clear();
    PrepareRun();
    editor_.SetCaret(0, 0);
    editor_.Repaint();
    runMode_ = true;
    pauseButton_ = false;
    if (variablesWereShown_ && !variablesShown_ && hooks_.ClickVariablen) hooks_.ClickVariablen();
    RefreshVariablesIfShown();
    NotifyControls();
}

void TRunControl::BBearbeitenClick() {
    if (!runMode_) return;
    ClearCurrentLineColor();
    FinishRun();
    runMode_ = false;
    pauseButton_ = false;
    // Taken before the click, which hides the view and thereby changes variablesShown_;
    // BStartenClick reads it to open the view again.
    variablesWereShown_ = variablesShown_;
    if (variablesShown_ && hooks_.ClickVariablen) hooks_.ClickVariablen();
    NotifyControls();
    editor_.ResetLineColors();
    editor_.SetEditable(true);
    editor_.SetFocus();
    editor_.Repaint();
    errorList_.Clear();
    editor_.RequestSyntaxCheck();
}

void TRunControl::PrepareRun() {
    {
        TLock run(RunLock());
        interpreter_.reset(); // before the scanner it reads from
        scanner_.reset();
        scanner_ = std::make_unique<TScanner>();
        scanner_->LoadProgram(editor_.Lines());
        if (!rebuilding_) probes_.Drop();
        if (PlatformInstalled()) probes_.BeginBuild(Platform().ScreenMetrics());
        TProbeScope scope(probes_);
        interpreter_ = std::make_unique<TInterpreter>(*scanner_, editor_.NeedsDefaultWindow(), &errorList_);
        // Zero here also makes the next Step record the generator's state as the new run's seed.
        executedSteps_ = 0;
        executedNames_ = 0;
        ticks_ = 0;
    }
    BreakpointsChanged();
    TLock run(RunLock());
    ShowPictures();
    // Moves to the first statement, so that the mark skips blanks in front of it. If the line then
    // lies past the text, nothing is coloured, and SetLineColor ignores it when the mark is
    // cleared later.
    scanner_->SkipBlanks();
    const int line = scanner_->GetLineCol().first;
    if (line < editor_.Lines().Count()) SetLineColor(line, kRunLineColor);
    editor_.Repaint();
    currentLine_ = line;
}

void TRunControl::FinishRun() {
    {
        TLock run(RunLock());
        running_ = false;
    }
    // Only the main thread sets InTick, and a tick processes no input after setting it: a command
    // that gets here finds it clear, unless it was called from inside the tick itself.
    TLock run(RunLock());
    interpreter_.reset();
    scanner_.reset();
    // Frees the readings; the next run would drop them anyway.
    if (!rebuilding_) probes_.Drop();
}

void TRunControl::BeginClosing() {
    closing_ = true;
    FinishRun();
}

// --- run commands ---

void TRunControl::StartExecute() {
    if (!runMode_) return;
    editor_.ResetLineColors();
    editor_.Repaint();
    ShowSpeedButtons(true);
    ClearCurrentLineColor();
    running_ = true;
}

void TRunControl::PauseExecute() {
    if (!runMode_) return;
    {
        TLock run(RunLock());
        running_ = false;
    }
    ClearCurrentLineColor();
    if (scanner_) {
        const int line = MarkScannerLine();
        editor_.ScrollIntoView(line, 0);
    }
    editor_.Repaint();
    ShowSpeedButtons(false);
    RefreshVariablesIfShown();
}

void TRunControl::StopExecute() {
    if (!runMode_) return;
    {
        TLock run(RunLock());
        running_ = false;
    }
    editor_.ResetLineColors();
    // Before the rebuild, so that a pre-scan error of the new run stays listed.
    errorList_.RemoveKind(KindLaufzeitfehler);
    PrepareRun();
    errorList_.Redraw();
    editor_.SetCaret(0, 0);
    editor_.ScrollIntoView(0, 0);
    editor_.Repaint();
    ShowSpeedButtons(false);
    RefreshVariablesIfShown();
}

bool TRunControl::CanStep() const {
    // The interpreter is freed before the scanner and built after it, so testing interpreter_
    // covers scanner_ as well.
    return interpreter_ && !scanner_->AtEnd() && !interpreter_->HasError();
}

void TRunControl::SchrittExecute() {
    if (!runMode_) return;
    editor_.Repaint();
    if (inTick_ || !CanStep()) return;
    errorList_.RemoveKind(KindLaufzeitfehler);
    {
        TLock run(RunLock());
        Step(TStepMode::SingleStep);
        ShowPictures();
    }
    ShowCurrentLine();
    // After ShowCurrentLine, so that the error colour wins when both fall on the same line.
    if (interpreter_->HasError()) ShowError();
    editor_.SetFocus();
    errorList_.Redraw();
}

TStepResult TRunControl::Step(TStepMode mode) {
    // Read before the first statement can draw a number; a replay starting from this state draws
    // the same ones.
    if (executedSteps_ == 0) runSeed_ = RandomSeed();
    TStepResult result;
    {
        TLock step(StepLock());
        TProbeScope scope(probes_);
        result = interpreter_->ExecuteStatement(mode);
    }
    // A stop at a breakpoint executed nothing. Counting it would make a replay to executedSteps_ -
    // 1 end one statement too late.
    if (!result.Stopped) ++executedSteps_;
    if (result.RanName) ++executedNames_;
    return result;
}

void TRunControl::ShowPictures() {
    if (!interpreter_) return;
    for (const TFenster* window : interpreter_->Windows()) {
        TFZeichnen* form = window->Form();
        if (!form || !form->PaintsOnDemand() || !form->PictureChanged()) continue;
        try {
            form->PaintNow();
        } catch (const TNumericFault&) {
            // The statement's refresh met the same fault and reported it.
        }
    }
}

void TRunControl::TimerTimer() {
    // A tick inside the input processing of another tick, or after the window began to close, does
    // nothing; the closing window may already have ended the run.
    if (closing_ || inPendingInput_) return;
    {
        // Handlers run here before this tick takes RunLock or sets inTick_, so a click may pause,
        // stop or rebuild the run, or close the window. What they changed is picked up by the
        // tests that follow.
        TFlagScope pending(inPendingInput_);
        if (hooks_.ProcessPendingInput) hooks_.ProcessPendingInput();
    }
    if (closing_) return;
    TLock run(RunLock());
    if (inTick_) return;
    bool stopped = false;
    {
        TFlagScope tick(inTick_);
        if (running_ && interpreter_) {
            ++ticks_;
            ClearCurrentLineColor();
            int budget = statementsPerTick_;
            int limit = oneStatementPerTick_ ? 1 : kStatementLimit;
            // Two counters end the loop. At position 30, ten statements that began with a name use
            // up the budget, while statements of other kinds go on up to 100; at positions 1 to 14
            // the limit is 1, so a tick runs a single statement of whatever kind.
            while (CanStep() && budget > 0 && limit > 0 && !stopped) {
                const TStepResult result = Step(TStepMode::Timer);
                stopped = result.Stopped;
                if (result.RanName) --budget;
                --limit;
                if (markEachStatement_) ShowCurrentLine();
            }
            ShowPictures();
            if (scanner_->AtEnd()) {
                ShowCurrentLine();
                running_ = false;
            }
            if (interpreter_->HasError()) {
                ShowError();
                errorList_.Redraw();
                running_ = false;
            }
        }
    }
    // Only once inTick_ is clear again: PauseExecute notifies the controls, and CanStepBack
    // answers no during a tick. A run that ended or failed has running_ clear already and is not
    // paused here.
    if (stopped && running_) {
        running_ = false;
        PauseExecute();
    }
}

void TRunControl::ShowError() {
    const TFehler* error = interpreter_->Error();
    if (error == nullptr) return;
    editor_.SetCaret(error->Line, error->Column);
    if (error->Line >= 0 && error->Line < editor_.Lines().Count()) SetLineColor(error->Line, kRunErrorColor);
    RefreshVariablesIfShown();
    editor_.Repaint();
    editor_.SetFocus();
}

void TRunControl::TBSpeedChange(int position) {
    const TSpeed speed = SpeedOf(position);
    speedPosition_ = std::clamp(position, MinSpeed, MaxSpeed);
    statementsPerTick_ = speed.StatementsPerTick;
    timerInterval_ = speed.IntervalMs;
    if (hooks_.IntervalChanged) hooks_.IntervalChanged(timerInterval_);
    markEachStatement_ = speed.MarkEachStatement;
    oneStatementPerTick_ = speed.MarkEachStatement;
    if (!speed.MarkEachStatement) {
        ClearCurrentLineColor();
        editor_.Repaint();
    }
}

void TRunControl::BreakpointsChanged() {
    TLock run(RunLock());
    if (scanner_) scanner_->MarkBreakpoints();
}

void TRunControl::ShowCurrentLine() {
    if (!scanner_) return;
    const int line = MarkScannerLine();
    RefreshVariablesIfShown();
    editor_.ScrollIntoView(line, 0);
    editor_.Repaint();
}

void TRunControl::RebuildAt(std::int64_t count, std::uint32_t seed) {
    if (!runMode_) return;
    {
        TLock run(RunLock());
        running_ = false;
    }
    // Read before PrepareRun frees the interpreter that knows the old windows.
    const std::vector<TWindowPlace> places =
        interpreter_ ? WindowPlaces(*interpreter_) : std::vector<TWindowPlace>{};
    editor_.ResetLineColors();
    errorList_.RemoveKind(KindLaufzeitfehler);
    // The readings recorded are this run's only when it starts from the same generator state.
    if (seed != runSeed_) probes_.Drop();
    {
        TFlagScope rebuilding(rebuilding_);
        PrepareRun();
    }
    {
        TLock run(RunLock());
        // After the build, at the same point where Step reads the state of a fresh run, so that
        // numbers drawn during the build cannot shift the sequence.
        SetRandomSeed(seed);
        runSeed_ = seed;
        // The replay takes the sensor readings the run recorded; past them it records anew.
        probes_.SetReplaying(true);
        struct TReplayEnd {
            TProbeRecord& Record;
            ~TReplayEnd() { Record.SetReplaying(false); }
        } replayEnd{probes_};
        // A single step passes over a breakpoint mark and executes the statement behind it, as the
        // step that followed the breakpoint's pause did.
        while (executedSteps_ < count - 1 && CanStep())
            Step(TStepMode::SingleStep);
        // The last statement is held back until the flags are cleared. For count 6, five
        // statements run, the flags go, and the sixth sets only its own; for count 0 nothing runs
        // and the run stands at its start.
        MarkAllValuesShown(interpreter_->VarSpace());
        if (executedSteps_ < count && CanStep()) Step(TStepMode::SingleStep);
    }
    // The replayed statements open the windows, so their places can be set only now.
    RestoreWindowPlaces(*interpreter_, places);
    ShowSpeedButtons(false);
    ShowPictures();
    ClearCurrentLineColor();
    ShowCurrentLine();
    if (interpreter_->HasError()) ShowError();
    errorList_.Redraw();
}

bool TRunControl::CanStepBack() const {
    // With no statement executed, the step back would ask for a count of -1.
    return runMode_ && interpreter_ && !running_ && !inTick_ && executedSteps_ > 0;
}

void TRunControl::SchrittZurueckExecute() {
    if (!CanStepBack()) return;
    RebuildAt(executedSteps_ - 1, runSeed_);
}

// --- helpers ---

int TRunControl::LastLine() const {
    // 0 for an empty text, since std::clamp needs an upper bound not below the lower one.
    return std::max(editor_.Lines().Count() - 1, 0);
}

void TRunControl::SetLineColor(int line, std::uint32_t color) {
    TTextModel& lines = editor_.Lines();
    if (line < 0 || line >= lines.Count()) return;
    TLock guard(LinesLock());
    if (color == NoLineColor) {
        if (TZeilenInformation* info = lines.ExistingLineInfo(line)) info->LineColor = color;
    } else {
        lines.LineInfo(line).LineColor = color;
    }
}

void TRunControl::ClearCurrentLineColor() {
    SetLineColor(currentLine_, NoLineColor);
}

int TRunControl::MarkScannerLine() {
    const int line = std::clamp(scanner_->GetLineCol().first, 0, LastLine());
    {
        // Held across both calls, though each takes the lock itself, so that no reader holding it
        // finds the old mark gone and the new one not yet set.
        TLock guard(LinesLock());
        ClearCurrentLineColor();
        SetLineColor(line, kRunLineColor);
    }
    currentLine_ = line;
    return line;
}

void TRunControl::ShowSpeedButtons(bool pause) {
    pauseButton_ = pause;
    NotifyControls();
}

void TRunControl::RefreshVariablesIfShown() {
    if (variablesShown_ && hooks_.RefreshVariables) hooks_.RefreshVariables();
}

void TRunControl::NotifyControls() {
    if (hooks_.ControlsChanged) hooks_.ControlsChanged();
}

} // namespace qor
