#pragma once
// The program's shared locks. All are re-entrant and created once, in the order below, before any
// other part of the program can take one. Order of taking, outer to inner:
//   RunLock -> StepLock -> ObjectsLock
//   RunLock -> LinesLock
//   StepLock -> ViewLock (one per variables view, owned by the view)
//   LinesLock -> SyntaxCheckLock, LinesLock -> ErrorListLock
// SyntaxCheckLock, DeclarationsLock and ErrorListLock are innermost: nothing else is taken while one
// of them is held.

#include <mutex>

namespace qor {

using TCriticalSection = std::recursive_mutex;
using TLock = std::lock_guard<std::recursive_mutex>;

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
