#pragma once
// One Qt application object (QGuiApplication, or QApplication for widgets) for a whole test run:
// fonts, the clipboard and windows need it. Headless unless a platform is chosen.
#include <QByteArray>
#include <QtGlobal>
#include <gtest/gtest.h>
#include <memory>

namespace qor::test {

template <typename Application>
class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<Application>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[8] = "qortest";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<Application> app_;
};

} // namespace qor::test
