/*
 * Takes a picture from the save dialog to a file in three steps: the dialog yields a name and a
 * filter, the name is completed with an extension, and the completed name decides the format the
 * form writes.
 */
#include "qt/UQtSavePicture.h"

#include "base/UNumericFault.h"

#include <QFileDialog>

namespace qor {

namespace {

bool HasExtension(const QString& file, const QString& extension) {
    return file.endsWith(extension, Qt::CaseInsensitive);
}

} // namespace

std::unique_ptr<QFileDialog> NewSavePictureDialog(QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent, kSavePictureCaption);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters({kPngFilter, kSvgFilter});
    dialog->selectNameFilter(kPngFilter);
    dialog->setModal(true);
    return dialog;
}

// An extension in the name beats the filter: "a.SVG" stays as it is even under the PNG filter,
// while "plan.v2" under the SVG filter becomes "plan.v2.svg".
QString PictureFileName(const QString& file, const QString& selectedFilter) {
    if (HasExtension(file, QStringLiteral(".png")) || HasExtension(file, QStringLiteral(".svg"))) return file;
    return file + (selectedFilter == kSvgFilter ? QStringLiteral(".svg") : QStringLiteral(".png"));
}

bool SaveDrawingPicture(TZeichenfensterForm& form, const QString& file, const QString& selectedFilter) {
    const QString name = PictureFileName(file, selectedFilter);
    const auto kind = HasExtension(name, QStringLiteral(".svg")) ? TZeichenfensterHandler::TPictureFile::Svg
                                                                 : TZeichenfensterHandler::TPictureFile::Png;
    try {
        // The path is built from UTF-16, so umlauts in the name do not depend on the system's
        // narrow encoding.
        return form.BildSpeichern1Click(std::filesystem::path(name.toStdU16String()), kind);
    } catch (const TNumericFault&) {
        // A figure beyond the drawable range: there is no picture to save.
        return false;
    }
}

} // namespace qor
