#pragma once
// An empty window title that stays empty on the screen. Qt shows the application's name in the title
// bar of a window whose title is empty; a drawing window whose name was never set and whose
// coordinate display is off has an empty caption, and the pupil should see exactly that.

class QWidget;

namespace qor {

// Sets the window's title to empty, also in the window system where Qt would put a fallback.
void SetEmptyWindowTitle(QWidget& window);

} // namespace qor
