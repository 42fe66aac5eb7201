// The Qt tests need an application object for fonts and the clipboard; one lives for the whole run.
#include "../support/QtApplicationEnvironment.h"

#include <QGuiApplication>

namespace {
const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qor::test::QtApplicationEnvironment<QGuiApplication>);
} // namespace
