#include "syntaxcheck/USyntaxcheck.h"

#include "base/UCriticalSections.h"

#include <chrono>
#include <system_error>
#include <thread>

namespace qor {

// --- TSyntaxcheckThread ----------------------------------------------------------------------------

TSyntaxcheckThread::TSyntaxcheckThread(TSyntaxcheck& syntaxCheck)
    : TCheckPass(syntaxCheck.Classes(),
                 [&syntaxCheck](const std::function<void()>& work) { syntaxCheck.PlaceHint(work); }),
      syntaxCheck_(syntaxCheck) {
    SetCancelFlag(&syntaxCheck.terminating_);
}

TSyntaxcheckThread::~TSyntaxcheckThread() {
    Join();
}

void TSyntaxcheckThread::Start() {
    thread_ = std::make_unique<TStackThread>([this] { Execute(); });
}

void TSyntaxcheckThread::Join() {
    if (thread_) thread_->Join();
}

void TSyntaxcheckThread::Execute() {
    for (;;) {
        do
            RunOnePass();
        while (RestartRequested() && !syntaxCheck_.Terminating());
        if (!syntaxCheck_.Terminating()) PublishErrors();

        // Deciding to end and giving up the count happen in one hold of the lock, so a request
        // either finds this thread still going or starts a new one.
        TLock lock(SyntaxCheckLock());
        if (syntaxCheck_.restartRequested_ && !syntaxCheck_.Terminating()) continue;
        --syntaxCheck_.runningThreads_;
        return;
    }
}

void TSyntaxcheckThread::RunOnePass() {
    {
        TLock lock(SyntaxCheckLock());
        syntaxCheck_.restartRequested_ = false;
    }
    ++syntaxCheck_.passes_;
    Scanner().LoadProgram(syntaxCheck_.editor_); // takes LinesLock while it copies
    RunPass();
    syntaxCheck_.HandOver(TakeSpace());
}

bool TSyntaxcheckThread::RestartRequested() {
    TLock lock(SyntaxCheckLock());
    return syntaxCheck_.restartRequested_;
}

void TSyntaxcheckThread::PublishErrors() {
    TFehlerVerwaltung& errorList = syntaxCheck_.errorList_;
    {
        TLock lock(ErrorListLock());
        errorList.RemoveKind(KindTipp);
        if (Failed()) errorList.Add(TakeError());
    }
    // The list box lives on the main thread; a window that is closing is not redrawn.
    if (!syntaxCheck_.Terminating()) syntaxCheck_.CallOnMainThread([&errorList] { errorList.Redraw(); });
}

// --- TSyntaxcheck ----------------------------------------------------------------------------------

TSyntaxcheck::TSyntaxcheck(const TTextModel& editor, TFehlerVerwaltung& errorList,
                           TMainThreadDispatcher mainThread, std::unique_ptr<TCheckClasses> classes)
    : editor_(editor), errorList_(errorList), mainThread_(std::move(mainThread)),
      classes_(classes ? std::move(classes) : std::make_unique<TFactoryClasses>()) {}

TSyntaxcheck::~TSyntaxcheck() {
    terminating_ = true;
    for (;;) {
        {
            TLock lock(SyntaxCheckLock());
            if (runningThreads_ == 0) break;
        }
        // The thread may be waiting for the main thread, which is here.
        if (mainThread_.ServePending) mainThread_.ServePending();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (thread_) thread_->Join();
    thread_.reset();
    TLock lock(DeclarationsLock());
    handOverSpace_.reset();
    publishedSpace_.reset();
}

void TSyntaxcheck::RequestCheck() {
    TLock lock(SyntaxCheckLock());
    restartRequested_ = true;
    if (runningThreads_ != 0 || terminating_) return;
    // The thread of the previous run has given up its count and has nothing left but to end.
    thread_.reset();
    auto thread = std::make_unique<TSyntaxcheckThread>(*this);
    runningThreads_ = 1;
    try {
        thread->Start();
    } catch (const std::system_error&) {
        // The system has no thread to spare: no hint this time, the next request tries again.
        runningThreads_ = 0;
        return;
    }
    thread_ = std::move(thread);
}

bool TSyntaxcheck::Idle() const {
    TLock lock(SyntaxCheckLock());
    return runningThreads_ == 0;
}

void TSyntaxcheck::HandOver(std::unique_ptr<TVarSpace> space) {
    TLock lock(DeclarationsLock());
    handOverSpace_ = std::move(space);
    publishedSpace_ = std::move(handOverSpace_);
    needsDefaultWindow_ = publishedSpace_ && SpaceNeedsDefaultWindow(*publishedSpace_);
}

void TSyntaxcheck::CallOnMainThread(const std::function<void()>& work) {
    if (mainThread_.Call)
        mainThread_.Call(work);
    else
        work();
}

void TSyntaxcheck::PlaceHint(const std::function<void()>& work) {
    // The place comes from the thread's own scanner; once the owner is going away the main thread
    // is busy waiting, so the thread computes it itself.
    if (Terminating())
        work();
    else
        CallOnMainThread(work);
}

} // namespace qor
