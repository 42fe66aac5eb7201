#pragma once
// The background syntax check of one editor. Every change of the text asks for a check; a thread of
// its own copies the lines, runs a pass of the check rules and publishes what it found: the variable
// space for code completion (after every pass), the default-window flag for the next run, and the
// first error as a hint in the error list (only once no further request is pending, so an error that
// typing makes and removes again is never shown). Requests during a pass cost at most one more pass.
//
// Locks: SyntaxCheckLock guards the request flag and the running-thread count, DeclarationsLock the
// published space, ErrorListLock the error list; the thread holds LinesLock only while it copies the
// lines, and never holds two locks at once, nor any while it waits for the main thread.

#include "base/UFehler.h"
#include "frontend/UTextModel.h"
#include "runtime/UVariablen.h"
#include "syntaxcheck/UCheckRules.h"
#include "syntaxcheck/UStackThread.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace qor {

// How the check thread reaches the main thread. Call runs work on the main thread and returns when it
// has run there (the check thread waits meanwhile); ServePending, called on the main thread, runs the
// calls that are waiting, so that the main thread can wait for the check thread without a deadlock.
struct TMainThreadDispatcher {
    TMainThreadCall Call;
    std::function<void()> ServePending;
};

class TSyntaxcheck;

// One check thread: passes until no request is pending, then the hint. Created by RequestCheck for a
// run of requests; its owner joins and frees it when the next run starts or the owner goes.
class TSyntaxcheckThread : public TCheckPass {
public:
    explicit TSyntaxcheckThread(TSyntaxcheck& syntaxCheck);
    ~TSyntaxcheckThread() override;

    void Start();
    void Join();
    // The thread's work: passes as long as requests come, the hint in between.
    void Execute();
    // Replaces the check's hint in the error list by this pass's error (if any), then has the main
    // thread redraw the list.
    void PublishErrors();

private:
    void RunOnePass();
    bool RestartRequested();

    TSyntaxcheck& syntaxCheck_;
    std::unique_ptr<TStackThread> thread_;
};

class TSyntaxcheck {
public:
    // classes: where the check finds classes; none means a factory of its own.
    TSyntaxcheck(const TTextModel& editor, TFehlerVerwaltung& errorList, TMainThreadDispatcher mainThread,
                 std::unique_ptr<TCheckClasses> classes = nullptr);
    TSyntaxcheck(const TSyntaxcheck&) = delete;
    TSyntaxcheck& operator=(const TSyntaxcheck&) = delete;
    // Waits for a running thread (serving its calls on the main thread meanwhile), then frees the
    // spaces and the classes.
    ~TSyntaxcheck();

    // Cheap and never waiting for a pass: sets the request flag, and starts a thread unless one runs
    // (when the system cannot start one, the next request tries again). May be called while LinesLock
    // is held.
    void RequestCheck();

    // The space of the last complete pass, or none before the first one ends. Hold DeclarationsLock()
    // while using it.
    const TVarSpace* PublishedSpace() const { return publishedSpace_.get(); }
    // Whether the last complete pass found figures but no window; read without a lock.
    bool NeedsDefaultWindow() const { return needsDefaultWindow_.load(); }

    // Passes started so far, and whether no thread is running; for tests and diagnostics.
    std::int64_t Passes() const { return passes_.load(); }
    bool Idle() const;

    const TCheckClasses& Classes() const { return *classes_; }

private:
    friend class TSyntaxcheckThread;

    // The thread, at the end of every pass: the space of that pass becomes the published one.
    void HandOver(std::unique_ptr<TVarSpace> space);
    bool Terminating() const { return terminating_.load(); }
    // Runs work on the main thread through the dispatcher (without one: right here).
    void CallOnMainThread(const std::function<void()>& work);
    // Where ReportError computes a hint's place.
    void PlaceHint(const std::function<void()>& work);

    const TTextModel& editor_;
    TFehlerVerwaltung& errorList_;
    TMainThreadDispatcher mainThread_;
    std::unique_ptr<TCheckClasses> classes_;

    // Under SyntaxCheckLock.
    bool restartRequested_ = false;
    int runningThreads_ = 0;
    std::unique_ptr<TSyntaxcheckThread> thread_;

    // Under DeclarationsLock.
    std::unique_ptr<TVarSpace> publishedSpace_;
    std::unique_ptr<TVarSpace> handOverSpace_;

    std::atomic<bool> needsDefaultWindow_{false};
    std::atomic<bool> terminating_{false};
    std::atomic<std::int64_t> passes_{0};
};

} // namespace qor
