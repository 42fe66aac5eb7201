/*
 * Loads SVG pictures from the compiled-in resources, either rendered to a pixmap by list number or
 * handed out as an icon by name. Both ways register the resources before they look anything up.
 */
#include "UQtImages.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

// Q_INIT_RESOURCE does not work inside a namespace, so this function stands outside.
static void InitImageResources() { Q_INIT_RESOURCE(qor_images); }

namespace qor {

namespace {

QString ResourcePath(const QString& fileName) { return QStringLiteral(":/images/") + fileName; }

// The file of an image list entry, found by its "<index>-" prefix.
QString ImageListFile(int index) {
    // Built once, on the first request; the directory is not read again.
    static const QHash<int, QString> files = [] {
        InitImageResources();
        QHash<int, QString> byIndex;
        const QStringList names = QDir(QStringLiteral(":/images")).entryList({QStringLiteral("*.svg")});
        for (const QString& name : names) {
            bool ok = false;
            const int dash = name.indexOf(QLatin1Char('-'));
            // "3-error.svg" gives 3; in "aktion-x.svg" the part before the dash is no number, so
            // ok stays false and the file is skipped.
            const int index = dash > 0 ? name.left(dash).toInt(&ok) : -1;
            if (ok) byIndex.insert(index, name);
        }
        return byIndex;
    }();
    return files.value(index);
}

QPixmap RenderSvg(const QString& path, int size) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) return {};
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

} // namespace

QPixmap ImageListPixmap(int index, int size) {
    const QString file = ImageListFile(index);
    if (file.isEmpty()) return {};
    return RenderSvg(ResourcePath(file), size);
}

QIcon ActionIcon(const QString& name) {
    InitImageResources();
    const QString path = ResourcePath(QStringLiteral("aktion-") + name + QStringLiteral(".svg"));
    if (!QFile::exists(path)) return {};
    return QIcon(path);
}

} // namespace qor
