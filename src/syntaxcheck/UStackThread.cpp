/*
 * Runs a callable on a pthread with a chosen stack size; the thread uses the callable stored in
 * the object, so the object must outlive it.
 */
#include "syntaxcheck/UStackThread.h"

#include <cerrno>
#include <system_error>

namespace qor {

namespace {
[[noreturn]] void Fail(int code, const char* what) {
    throw std::system_error(code, std::generic_category(), what);
}
} // namespace

TStackThread::TStackThread(std::function<void()> body, std::size_t stackSize) : body_(std::move(body)) {
    pthread_attr_t attributes;
    if (int rc = pthread_attr_init(&attributes); rc != 0) Fail(rc, "pthread_attr_init");
    int rc = pthread_attr_setstacksize(&attributes, stackSize);
    // Skipped if the size was refused, so both failures reach the one destroy call before anything
    // is thrown.
    if (rc == 0) rc = pthread_create(&thread_, &attributes, &TStackThread::Run, this);
    pthread_attr_destroy(&attributes);
    if (rc != 0) Fail(rc, "pthread_create");
    joinable_ = true;
}

TStackThread::~TStackThread() {
    Join();
}

void TStackThread::Join() {
    // Lets the destructor follow an explicit Join, since joining a pthread twice is undefined.
    if (!joinable_) return;
    pthread_join(thread_, nullptr);
    joinable_ = false;
}

void* TStackThread::Run(void* self) {
    static_cast<TStackThread*>(self)->body_();
    return nullptr;
}

void RunWithLargeStack(const std::function<void()>& body) {
    // A failed start throws std::system_error from here, before body has run.
    TStackThread thread(body);
    thread.Join();
}

} // namespace qor
