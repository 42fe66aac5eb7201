/*
 * Builds the headless window around a paint box of the initial size.
 */
#include "qt/UQtHeadlessForm.h"

namespace qor {

TQtHeadlessZeichenfensterForm::TQtHeadlessZeichenfensterForm(const TScreenMetrics& screen)
    : screen_(screen), paintBox_(*this, kInitialWidth, kInitialHeight) {}

} // namespace qor
