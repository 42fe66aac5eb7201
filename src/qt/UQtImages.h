#pragma once
// The program's own pictures: the image list shared by the editor gutter, the completion pop-up and the
// class tree, and the action images of the main window. Every SVG file in src/qt/images/ is compiled in
// under ":/images/<file name>".
//
// Image list entries are files named "<index>-<name>.svg" (0 class, 1 attribute, 2 method, 3 error,
// 4 error column, 5 breakpoint); action images are named "aktion-<action>.svg".

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace qor {

// The image list entry as a pixmap of the given size; a null pixmap when the entry does not exist.
QPixmap ImageListPixmap(int index, int size = 16);
// An action image ("aktion-<name>.svg") as an icon; a null icon when it does not exist.
QIcon ActionIcon(const QString& name);

} // namespace qor
