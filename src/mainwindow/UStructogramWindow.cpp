/*
 * Turns program lines into diagrams and shows them stacked in a scrolling window. SetProgram
 * builds and lays them out once; the screen, the bitmap and the SVG are all painted by PaintAll
 * from those stored layouts, so they agree and all carry the mark of the running line. Two timers
 * keep the window current: one rebuilds after program changes, the other polls the running line.
 * Program text, running line, clicks and file names pass through callbacks that are tested before
 * use and may be empty.
 */
#include "mainwindow/UStructogramWindow.h"

#include "base/UCp1252.h"
#include "drawing/UPlatform.h"
#include "editor/USHControl.h"
#include "qt/UQtCanvas.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSvgGenerator>
#include <QTimer>
#include <QVBoxLayout>

namespace qor {

namespace {
constexpr int DiagramGap = 4;
} // namespace

// The diagrams stacked at their laid-out sizes.
class TStructogramView : public QWidget {
public:
    explicit TStructogramView(TFStruktogramm* owner) : QWidget(owner), owner_(owner) {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
    }

    void SetProgram(const std::vector<std::string>& lines) {
        structogram_ = BuildStructogram(lines);
        layouts_.clear();
        TCanvas& measure = Platform().MeasureCanvas();
        int width = 0, height = 0;
        for (const TStructDiagram& diagram : structogram_.Diagrams) {
            layouts_.push_back(LayoutDiagram(diagram, measure));
            width = std::max(width, layouts_.back().Width);
            // The gap is added after the last diagram too: heights 100 and 80 give 188. A program
            // without diagrams gives a size of 0 by 0.
            height += layouts_.back().Height + DiagramGap;
        }
        setFixedSize(width, height);
        update();
    }
    void SetMarkedLine(std::optional<int> line) {
        if (line == marked_) return;
        marked_ = line;
        update();
    }
    std::optional<int> MarkedLine() const { return marked_; }
    const TStructogram& Structogram() const { return structogram_; }

    // Every diagram below the one before it, on painter.
    void PaintAll(QPainter& painter, const QImage* pixels) const {
        TQtCanvas canvas;
        // pixels is the image being painted on, or nullptr where the painter's target is no
        // QImage, as for the widget and the SVG.
        canvas.Attach(&painter, pixels);
        int y = 0;
        for (const TDiagramLayout& layout : layouts_) {
            painter.save();
            painter.translate(0, y);
            PaintDiagram(layout, canvas, {}, marked_, CurrentLineColor);
            painter.restore();
            y += layout.Height + DiagramGap;
        }
        canvas.Detach();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        PaintAll(painter, nullptr);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        int y = event->position().toPoint().y();
        const int x = event->position().toPoint().x();
        // y is made relative to each diagram in turn. With heights 100 and 80, a click at 130
        // becomes 26 in the second; one at 102, in the gap, becomes -2, above that diagram's top.
        for (const TDiagramLayout& layout : layouts_) {
            if (y < layout.Height) {
                if (const TPlacedBox* box = BoxAt(layout, {x, y}); box && owner_->LineClicked)
                    owner_->LineClicked(box->Line);
                return;
            }
            y -= layout.Height + DiagramGap;
        }
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Kopieren"), this, [this] { owner_->CopyToClipboard(); });
        menu.addAction(QStringLiteral("Als PNG speichern ..."), this, [this] { Save("PNG-Bild (*.png)"); });
        menu.addAction(QStringLiteral("Als SVG speichern ..."), this, [this] { Save("SVG-Bild (*.svg)"); });
        menu.exec(event->globalPos());
    }

private:
    void Save(const QString& filter) {
        if (!owner_->SaveFileName) return;
        const QString file = owner_->SaveFileName(filter);
        if (!file.isEmpty()) owner_->SaveAs(file);
    }

    TFStruktogramm* owner_;
    TStructogram structogram_;
    std::vector<TDiagramLayout> layouts_;
    std::optional<int> marked_;
};

TFStruktogramm::TFStruktogramm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Struktogramm"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    view_ = new TStructogramView(this);
    scroll_->setWidget(view_);
    scroll_->setBackgroundRole(QPalette::Base);
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    status_->hide();
    layout->addWidget(scroll_, 1);
    layout->addWidget(status_);
    resize(480, 600);
    rebuild_ = new QTimer(this);
    rebuild_->setSingleShot(true);
    // An interval of 0 fires when the pending events are done, and starting a running timer
    // restarts it, so several changes in a row cause one rebuild.
    rebuild_->setInterval(0);
    connect(rebuild_, &QTimer::timeout, this, [this] {
        // Visibility is asked again, as the window may have been hidden since the timer was
        // started.
        if (Source && isVisible()) SetProgram(Source());
    });
    follow_ = new QTimer(this);
    follow_->setInterval(100);
    connect(follow_, &QTimer::timeout, this, [this] {
        // Hiding the window needs no code of its own: the next timeout stops the timer, and
        // ShowProgram starts it again.
        if (!isVisible()) return follow_->stop();
        SetMarkedLine(RunningLine ? RunningLine() : std::nullopt);
    });
    SaveFileName = [this](const QString& filter) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Struktogramm speichern"), {}, filter);
    };
}

void TFStruktogramm::SetProgram(const std::vector<std::string>& lines) {
    view_->SetProgram(lines);
    const auto& error = view_->Structogram().Error;
    status_->setVisible(error.has_value());
    // Line counts from 0 and is shown from 1; the message is held in code page 1252 and converted
    // for Qt.
    if (error)
        status_->setText(QStringLiteral("Das Struktogramm endet in Zeile %1: %2")
                             .arg(error->Line + 1)
                             .arg(QString::fromStdString(Cp1252ToUtf8(error->Message))));
}

void TFStruktogramm::ProgramChanged() {
    // A hidden window can skip the change, since ShowProgram reads Source anew.
    if (isVisible()) rebuild_->start();
}

void TFStruktogramm::ShowProgram() {
    // The first time beside the main window, so that it hides none of the program.
    if (!placed_ && parentWidget()) move(parentWidget()->frameGeometry().topRight() + QPoint(8, 0));
    // Set without a parent too; later calls leave the window where the user moved it.
    placed_ = true;
    show();
    raise();
    activateWindow();
    if (Source) SetProgram(Source());
    follow_->start();
}

void TFStruktogramm::SetMarkedLine(std::optional<int> line) {
    view_->SetMarkedLine(line);
}

std::optional<int> TFStruktogramm::MarkedLine() const {
    return view_->MarkedLine();
}

QWidget* TFStruktogramm::View() const {
    return view_;
}

const TStructogram& TFStruktogramm::Structogram() const {
    return view_->Structogram();
}

QImage TFStruktogramm::Picture() const {
    QImage image(view_->size(), QImage::Format_RGB32);
    // A new QImage has undefined contents, and PaintAll draws nothing in the gaps between the
    // diagrams.
    image.fill(Qt::white);
    QPainter painter(&image);
    view_->PaintAll(painter, &image);
    return image;
}

QByteArray TFStruktogramm::SvgPicture() const {
    QByteArray data;
    QBuffer buffer(&data);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(view_->size());
    generator.setViewBox(QRect(QPoint(0, 0), view_->size()));
    QPainter painter(&generator);
    view_->PaintAll(painter, nullptr);
    // Ends the drawing before data is returned, because the generator completes the document only
    // when painting ends.
    painter.end();
    return data;
}

void TFStruktogramm::CopyToClipboard() const {
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("image/svg+xml"), SvgPicture());
    mime->setImageData(Picture());
    // The clipboard takes ownership of mime. It offers both forms at once, and the program that
    // pastes picks the one it can read.
    QApplication::clipboard()->setMimeData(mime);
}

bool TFStruktogramm::SaveAs(const QString& file) const {
    if (file.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(SvgPicture()) >= 0;
    }
    // Any other extension, or none, yields PNG: the format is given outright, so "bild.txt" gets
    // PNG data as well.
    return Picture().save(file, "PNG");
}

} // namespace qor
