#pragma once
// The run control of the main window: edit mode and run mode, the timer's tick with its budgets, the
// speed table, and the marks of the current line and of an error line in the editor. A plain class:
// the window binds its buttons, its track bar and its QTimer to it; tests call Tick() themselves.
//
// Threads: main thread only. Locks in their order: RunLock for the run state (scanner, interpreter,
// Running, InTick), StepLock around each statement, LinesLock while line colours are written.
// The error list takes ErrorListLock itself and is never called with LinesLock held.

#include "base/UFehler.h"
#include "drawing/UProbeRecord.h"
#include "frontend/UScanner.h"
#include "frontend/UTextModel.h"
#include "interpreter/UInterpreter.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace qor {

// What the run control needs of the editor. The editor's own class satisfies it through a small
// adapter in the window; tests give it a plain text model.
class TRunEditor {
public:
    virtual ~TRunEditor() = default;
    // The lines with their records; outlives every scanner loaded from it.
    virtual TTextModel& Lines() = 0;
    virtual void SetEditable(bool editable) = 0;
    // Every line's LineColor back to none.
    virtual void ResetLineColors() = 0;
    // Ignored by a read-only editor.
    virtual void SetCaret(int line, int column) = 0;
    virtual void ScrollIntoView(int line, int column) = 0;
    virtual void Repaint() = 0;
    virtual void SetFocus() = 0;
    virtual void RequestSyntaxCheck() = 0;
    // The flag of the last syntax check: figures but no window.
    virtual bool NeedsDefaultWindow() const = 0;
};

inline constexpr std::uint32_t kRunLineColor = 0xFFFF00;  // cyan, 0x00BBGGRR
inline constexpr std::uint32_t kRunErrorColor = 0x0000FF; // red

inline constexpr int MinSpeed = 1;
inline constexpr int MaxSpeed = 30;

struct TSpeed {
    int IntervalMs;
    int StatementsPerTick;
    bool MarkEachStatement; // also one statement of any kind per tick
};
// The track bar's position (clamped to 1 … 30) as timer interval and budget.
TSpeed SpeedOf(int position);

class TRunControl {
public:
    struct THooks {
        // "Process pending input" at the start of a tick: input and paint messages.
        std::function<void()> ProcessPendingInput;
        // The run mode or the speed buttons changed; the window shows or hides its controls.
        std::function<void()> ControlsChanged;
        // The variables view's contents, called only while it is shown.
        std::function<void()> RefreshVariables;
        // A click on "Variablen zeigen" (shows or hides the view, which then calls SetVariablesShown).
        std::function<void()> ClickVariablen;
        // The timer's interval changed.
        std::function<void(int intervalMs)> IntervalChanged;
    };

    TRunControl(TRunEditor& editor, TFehlerVerwaltung& errorList, THooks hooks = {});
    TRunControl(const TRunControl&) = delete;
    TRunControl& operator=(const TRunControl&) = delete;
    ~TRunControl();

    // --- the handlers the window binds ---
    void BStartenClick();
    void BBearbeitenClick(); // does nothing in edit mode
    void StartExecute();
    void PauseExecute();
    void StopExecute();
    void SchrittExecute();
    void TimerTimer();
    void TBSpeedChange(int position);
    void BreakpointsChanged();
    void ShowCurrentLine();

    void PrepareRun();
    void FinishRun();

    // The window is closing: from now on a tick does nothing, and the run ends.
    void BeginClosing();
    bool Closing() const { return closing_; }

    // --- rebuilding a run (a step back) ---
    // Statements executed since the run was built: by ticks and single steps alike.
    std::int64_t ExecutedSteps() const { return executedSteps_; }
    // Of those, the statements that began with a name (declarations, assignments, calls).
    std::int64_t ExecutedNameStatements() const { return executedNames_; }
    // Ticks that ran statements since the run was built.
    std::int64_t Ticks() const { return ticks_; }
    // The state of the "zufall" generator before the run's first statement.
    std::uint32_t RunSeed() const { return runSeed_; }
    // Rebuilds the run as Stop does with the generator set back to seed, executes count statements
    // without marking anything, then marks the line as after a single step. The drawing windows keep
    // their places and stay closed where the pupil closed them; the variables view shows in red what
    // the last of those statements changed.
    void RebuildAt(std::int64_t count, std::uint32_t seed);
    // "Schritt zurück": paused, finished or failed, after at least one statement.
    bool CanStepBack() const;
    void SchrittZurueckExecute();
    // The turtles' sensor readings of this run, which a rebuild replays instead of probing again.
    // Kept across rebuilds with the run's seed; dropped by a new run, Stop and "Programm bearbeiten".
    TProbeRecord& ProbeRecord() { return probes_; }

    // --- state ---
    bool RunMode() const { return runMode_; }
    bool PauseButtonShown() const { return pauseButton_; } // else the start and step buttons are
    bool Running() const { return running_; }
    bool InTick() const { return inTick_; }
    int CurrentLine() const { return currentLine_; }
    int StatementsPerTick() const { return statementsPerTick_; }
    bool MarkEachStatement() const { return markEachStatement_; }
    bool OneStatementPerTick() const { return oneStatementPerTick_; }
    int TimerInterval() const { return timerInterval_; }
    int SpeedPosition() const { return speedPosition_; }
    bool VariablesShown() const { return variablesShown_; }
    void SetVariablesShown(bool shown) { variablesShown_ = shown; }
    bool VariablesWereShown() const { return variablesWereShown_; }

    // None in edit mode. Read them under RunLock (StepLock for the variable space).
    TScanner* Scanner() { return scanner_.get(); }
    TInterpreter* Interpreter() { return interpreter_.get(); }

private:
    int LastLine() const;
    void SetLineColor(int line, std::uint32_t color); // takes LinesLock
    void ClearCurrentLineColor();
    // Marks the scanner's line (clamped) as the next statement; no refresh, no scrolling.
    int MarkScannerLine();
    void ShowSpeedButtons(bool pause);
    void RefreshVariablesIfShown();
    void NotifyControls();
    // Windows that paint on demand show what a tick's or a step's statements left, once.
    void ShowPictures();
    // One statement under StepLock; counts it unless it stopped at a breakpoint mark.
    TStepResult Step(TStepMode mode);
    void ShowError();
    bool CanStep() const;

    TRunEditor& editor_;
    TFehlerVerwaltung& errorList_;
    THooks hooks_;

    std::unique_ptr<TScanner> scanner_;
    std::unique_ptr<TInterpreter> interpreter_;
    bool runMode_ = false;
    bool pauseButton_ = false;
    bool running_ = false;
    bool inTick_ = false;
    bool inPendingInput_ = false;
    bool closing_ = false;
    int currentLine_ = 0;
    int statementsPerTick_ = 10;
    bool markEachStatement_ = false;
    bool oneStatementPerTick_ = false;
    int timerInterval_ = 1;
    int speedPosition_ = MaxSpeed;
    bool variablesShown_ = false;
    bool variablesWereShown_ = false;
    std::int64_t executedSteps_ = 0;
    std::int64_t executedNames_ = 0;
    std::int64_t ticks_ = 0;
    std::uint32_t runSeed_ = 0;
    TProbeRecord probes_;
    bool rebuilding_ = false; // PrepareRun keeps the record
};

} // namespace qor
