#pragma once
// Replaces the global operator new and delete of a test program. Include it in exactly one file of the
// program, which defines OnAllocation: it is told of every request first and may refuse it by throwing
// std::bad_alloc.

#include <cstddef>
#include <cstdlib>
#include <new>

void OnAllocation(std::size_t size);

// g++ inlines the replaced delete into library code that it believes pairs with its own new and warns
// about malloc/free there; both sides are replaced here, so the pairing is right.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    OnAllocation(size);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    operator delete(p);
}
