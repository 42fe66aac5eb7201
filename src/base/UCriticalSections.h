#pragma once
// The program's shared locks. All are re-entrant and created once, in the order below, before any
// other part of the program can take one. Order of taking, outer to inner:
//   RunLock -> StepLock -> ObjectsLock
//   RunLock -> LinesLock
//   StepLock -> ViewLock (one per variables view, owned by the view)
//   LinesLock -> SyntaxCheckLock, LinesLock -> ErrorListLock
// SyntaxCheckLock, DeclarationsLock and ErrorListLock are innermost: nothing else is taken while one
// of them is held.

#include <atomic>
#include <mutex>
#include <thread>

namespace qor {

// A re-entrant lock whose re-entry costs no atomic read-modify-write: the interpreter takes
// ObjectsLock for every statement while the run already holds it. Only the owning thread can find
// its own id in owner_, so a relaxed read decides re-entry; depth_ is touched by the owner alone.
class TCriticalSection {
public:
    void lock() {
        const std::thread::id self = std::this_thread::get_id();
        if (owner_.load(std::memory_order_relaxed) == self) {
            ++depth_;
            return;
        }
        mutex_.lock();
        owner_.store(self, std::memory_order_relaxed);
        depth_ = 1;
    }
    bool try_lock() {
        const std::thread::id self = std::this_thread::get_id();
        if (owner_.load(std::memory_order_relaxed) == self) {
            ++depth_;
            return true;
        }
        if (!mutex_.try_lock()) return false;
        owner_.store(self, std::memory_order_relaxed);
        depth_ = 1;
        return true;
    }
    void unlock() {
        if (--depth_ > 0) return;
        owner_.store(std::thread::id(), std::memory_order_relaxed);
        mutex_.unlock();
    }

private:
    std::mutex mutex_;
    std::atomic<std::thread::id> owner_{};
    int depth_ = 0;
};

using TLock = std::lock_guard<TCriticalSection>;

struct TCriticalSections {
    TCriticalSection RunLock;          // run state: scanner, interpreter, Running, InTick
    TCriticalSection StepLock;         // one interpreter statement against the variables view
    TCriticalSection ObjectsLock;      // the run's objects: changed, painted, destroyed
    TCriticalSection LinesLock;        // the editor's lines and their line records
    TCriticalSection SyntaxCheckLock;  // the check's request flag and running-thread count
    TCriticalSection DeclarationsLock; // the declarations published by the last check
    TCriticalSection ErrorListLock;    // the error manager's records
};

// The process-wide set, created on first use (the main window and the command line touch it first
// thing) and destroyed at process exit, after every thread that used it has ended.
TCriticalSections& CriticalSections();

inline TCriticalSection& RunLock() {
    return CriticalSections().RunLock;
}
inline TCriticalSection& StepLock() {
    return CriticalSections().StepLock;
}
inline TCriticalSection& ObjectsLock() {
    return CriticalSections().ObjectsLock;
}
inline TCriticalSection& LinesLock() {
    return CriticalSections().LinesLock;
}
inline TCriticalSection& SyntaxCheckLock() {
    return CriticalSections().SyntaxCheckLock;
}
inline TCriticalSection& DeclarationsLock() {
    return CriticalSections().DeclarationsLock;
}
inline TCriticalSection& ErrorListLock() {
    return CriticalSections().ErrorListLock;
}

} // namespace qor
