#pragma once
// A joinable thread with a stack of a chosen size. The check rules recurse once per block and per
// expression level, so a deeply nested program needs far more stack than a thread gets by default,
// and std::thread offers no way to ask for it.

#include <cstddef>
#include <functional>
#include <pthread.h>

namespace qor {

class TStackThread {
public:
    static constexpr std::size_t kDefaultStackSize = std::size_t{64} << 20;

    // Starts body on a new thread; std::system_error when the thread cannot be created.
    explicit TStackThread(std::function<void()> body, std::size_t stackSize = kDefaultStackSize);
    TStackThread(const TStackThread&) = delete;
    TStackThread& operator=(const TStackThread&) = delete;
    // Joins a thread that was not joined yet.
    ~TStackThread();

    void Join();
    bool Joinable() const { return joinable_; }

private:
    static void* Run(void* self);

    std::function<void()> body_;
    pthread_t thread_{};
    bool joinable_ = false;
};

// Runs body on a thread with a large stack and waits for it.
void RunWithLargeStack(const std::function<void()>& body);

} // namespace qor
