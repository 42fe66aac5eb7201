#pragma once
// Plays the main thread for the check thread: Call queues the work and waits until the test serves
// it, so a test decides exactly when the check thread gets on.

#include "syntaxcheck/USyntaxcheck.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace qor::test {

class TFakeMainThread {
public:
    using TClock = std::chrono::steady_clock;

    TMainThreadDispatcher Dispatcher() {
        return {[this](const std::function<void()>& work) { Call(work); }, [this] { ServePending(); }};
    }

    // From the check thread: returns once a ServePending has run work.
    void Call(const std::function<void()>& work) {
        TRequest request{&work};
        std::unique_lock lock(mutex_);
        queue_.push_back(&request);
        changed_.notify_all();
        changed_.wait(lock, [&] { return request.Done; });
    }

    // Runs every waiting call; returns how many ran.
    int ServePending() {
        std::deque<TRequest*> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(queue_);
        }
        for (TRequest* request : batch) {
            (*request->Work)();
            std::lock_guard lock(mutex_);
            request->Done = true;
            ++served_;
        }
        changed_.notify_all();
        return static_cast<int>(batch.size());
    }

    // Serves calls until done() holds; false when it still does not after the timeout.
    template <class Done>
    bool ServeUntil(Done done, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        const auto deadline = TClock::now() + timeout;
        while (!done()) {
            if (TClock::now() > deadline) return false;
            if (ServePending() == 0) {
                std::unique_lock lock(mutex_);
                changed_.wait_for(lock, std::chrono::milliseconds(1), [&] { return !queue_.empty(); });
            }
        }
        return true;
    }

    // Waits, without serving, until the check thread waits for a call.
    bool WaitForPendingCall(std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return !queue_.empty(); });
    }

    int Served() const {
        std::lock_guard lock(mutex_);
        return served_;
    }

private:
    struct TRequest {
        const std::function<void()>* Work;
        bool Done = false;
    };

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<TRequest*> queue_;
    int served_ = 0;
};

} // namespace qor::test
