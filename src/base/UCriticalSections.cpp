/*
 * Holds the one shared lock set, built on first call.
 */
#include "base/UCriticalSections.h"

namespace qor {

TCriticalSections& CriticalSections() {
    static TCriticalSections sections;
    return sections;
}

} // namespace qor
