/*
 * Holds the one installed platform in a function-local static, and runs FormCreate on each new
 * window before handing it out.
 */
#include "drawing/UPlatform.h"

#include <stdexcept>

namespace qor {

namespace {
std::unique_ptr<TPlatform>& Installed() {
    static std::unique_ptr<TPlatform> platform;
    return platform;
}
} // namespace

std::unique_ptr<TZeichenfensterForm> TPlatform::CreateZeichenfensterForm() {
    auto form = NewZeichenfensterForm();
    form->FormCreate();
    return form;
}

// After the swap the parameter holds the previous platform, so its ownership passes to the caller;
// null uninstalls.
std::unique_ptr<TPlatform> InstallPlatform(std::unique_ptr<TPlatform> platform) {
    Installed().swap(platform);
    return platform;
}

bool PlatformInstalled() {
    return Installed() != nullptr;
}

TPlatform& Platform() {
    if (!Installed()) throw std::logic_error("no drawing platform installed");
    return *Installed();
}

} // namespace qor
