#pragma once
// The kind of numeric fault a call raises; a test failure when it raises none.

#include "base/UNumericFault.h"

#include <functional>
#include <gtest/gtest.h>

namespace qor::test {

inline TFaultKind FaultOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const TNumericFault& fault) {
        return fault.Kind;
    }
    ADD_FAILURE() << "no fault";
    return TFaultKind::RangeError;
}

} // namespace qor::test
