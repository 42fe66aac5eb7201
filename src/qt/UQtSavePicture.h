#pragma once
// "Bild speichern ..." of a drawing window: the save dialog with its two filters, and the choice of
// the format by the file's extension, or by the chosen filter when the name has none.

#include "drawing/UZeichenfensterForm.h"

#include <QString>
#include <memory>

class QFileDialog;
class QWidget;

namespace qor {

inline const QString kSavePictureCaption = QStringLiteral("Bild speichern");
inline const QString kPngFilter = QStringLiteral("PNG-Bild (*.png)");
inline const QString kSvgFilter = QStringLiteral("SVG-Bild (*.svg)");

// A modal save dialog asking before it overwrites a file; PNG is the filter chosen first.
std::unique_ptr<QFileDialog> NewSavePictureDialog(QWidget* parent);

// The file as it is written: ".png" or ".svg" appended when the name has neither.
QString PictureFileName(const QString& file, const QString& selectedFilter);

// Writes the window's picture to PictureFileName(file, selectedFilter); false when it could not.
bool SaveDrawingPicture(TZeichenfensterForm& form, const QString& file, const QString& selectedFilter);

} // namespace qor
