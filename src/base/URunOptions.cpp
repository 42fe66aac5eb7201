#include "base/URunOptions.h"

#include <atomic>

namespace qor {

// Read by the check thread while the main thread may write it.
static std::atomic<bool> gKeineZuweisungZuAttributen{false};

bool KeineZuweisungZuAttributen() {
    return gKeineZuweisungZuAttributen.load(std::memory_order_relaxed);
}

void SetKeineZuweisungZuAttributen(bool on) {
    gKeineZuweisungZuAttributen.store(on, std::memory_order_relaxed);
}

} // namespace qor
