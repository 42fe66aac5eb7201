// Window objects draw through the installed platform; the interpreter's tests use the recording fake.
#include "drawing/UPlatform.h"
#include "drawing/testing/UFakePlatform.h"

#include <gtest/gtest.h>

namespace {

class FakePlatformEnvironment : public ::testing::Environment {
public:
    void SetUp() override { qor::InstallPlatform(std::make_unique<qor::testing::TFakePlatform>()); }
    void TearDown() override { qor::InstallPlatform(nullptr); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new FakePlatformEnvironment);

} // namespace
