#pragma once
// How much stack a piece of work takes: it runs on a thread whose stack is memory of our own, filled
// with a pattern beforehand; afterwards the pattern is intact exactly where the stack never reached.
// A guard page below the stack turns an overflow into a crash instead of silent damage.

#include <cstddef>
#include <cstring>
#include <functional>
#include <pthread.h>
#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>

namespace qor::test {

inline std::size_t MeasureStackUse(const std::function<void()>& work, std::size_t stackSize) {
    constexpr unsigned char kPattern = 0xA5;
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    stackSize = (stackSize + page - 1) / page * page;
    void* mapping =
        mmap(nullptr, stackSize + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) throw std::runtime_error("mmap");
    auto* guard = static_cast<unsigned char*>(mapping);
    unsigned char* stack = guard + page;
    mprotect(guard, page, PROT_NONE);
    std::memset(stack, kPattern, stackSize);

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstack(&attributes, stack, stackSize);
    pthread_t thread;
    auto run = [](void* body) -> void* {
        (*static_cast<const std::function<void()>*>(body))();
        return nullptr;
    };
    const int rc = pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work));
    pthread_attr_destroy(&attributes);
    if (rc != 0) {
        munmap(mapping, stackSize + page);
        throw std::runtime_error("pthread_create");
    }
    pthread_join(thread, nullptr);

    std::size_t untouched = 0;
    while (untouched < stackSize && stack[untouched] == kPattern)
        ++untouched;
    munmap(mapping, stackSize + page);
    return stackSize - untouched;
}

} // namespace qor::test
