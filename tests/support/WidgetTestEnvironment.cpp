// Widget tests need a QApplication; one lives for the whole run.
#include "QtApplicationEnvironment.h"

#include <QApplication>

namespace {
const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qor::test::QtApplicationEnvironment<QApplication>);
} // namespace
