#pragma once
// The drawing window on the desktop: a top-level window that stays on top, whose client area is the
// paint box. The paint box keeps the surface's last picture in a bitmap of its size and shows that
// bitmap; only the surface paints it (through the form's paint handler), so the window itself never
// draws a figure. Mouse moves reach the caption, the pop-up menu offers "Koordinatenanzeige" and
// "Kopieren", and closing by hand keeps the picture and only hides the window.

#include "drawing/UZeichenfensterForm.h"
#include "qt/UQtHeadlessForm.h"

#include <QWidget>
#include <memory>

class QAction;
class QMenu;

namespace qor {

class TQtScreenZeichenfensterForm;

// The window and its paint box widget ("pb").
class TQtDrawingWindow : public QWidget {
public:
    explicit TQtDrawingWindow(TQtScreenZeichenfensterForm& form);

    QWidget* PaintBoxWidget() const { return pb_; }
    QMenu* PopupMenu() const { return popup_; }
    QAction* CoordinateAction() const { return koordinatenanzeige_; }
    QAction* CopyAction() const { return kopieren_; }
    QAction* SaveAction() const { return bildSpeichern_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TQtScreenZeichenfensterForm& form_;
    QWidget* pb_;
    QMenu* popup_;
    QAction* koordinatenanzeige_;
    QAction* kopieren_;
    QAction* bildSpeichern_;
    void BildSpeichernClick();
};

// The paint box: its picture is a bitmap; a repaint paints the bitmap through the form, then shows it.
class TQtScreenPaintBox : public TQtBitmapPaintBox {
public:
    TQtScreenPaintBox(TZeichenfensterForm& form, std::int32_t width, std::int32_t height)
        : TQtBitmapPaintBox(form, width, height) {}
    // A fault of the paint passes on (the run's refresh reports it); the widget shows what is there.
    void Repaint() override;
    void SetWidget(QWidget* widget) { widget_ = widget; }

private:
    QWidget* widget_ = nullptr; // not owned
};

class TQtScreenZeichenfensterForm : public TZeichenfensterForm {
public:
    TQtScreenZeichenfensterForm();
    ~TQtScreenZeichenfensterForm() override;

    std::int32_t Left() const override;
    std::int32_t Top() const override;
    std::int32_t Width() const override;
    std::int32_t Height() const override;
    void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override;
    std::string Caption() const override;
    void SetCaption(std::string_view caption) override;
    bool Visible() const override;
    void Show() override;
    void Hide() override;
    void Invalidate() override { paintBox_.Repaint(); }
    TQtScreenPaintBox& PaintBox() override { return paintBox_; }
    TScreenMetrics ScreenMetrics() const override;

    TQtDrawingWindow& Window() const { return *window_; }

    // From the window's events: the client area has this size now. Paint faults end here: an event
    // handler has nobody to report to, and the run reports its own at the next statement.
    void ClientResized(std::int32_t width, std::int32_t height);
    void RepaintQuietly();

private:
    TQtScreenPaintBox paintBox_;
    std::unique_ptr<TQtDrawingWindow> window_;
};

// Metrics of the desktop's screens: the primary screen, its work area and the virtual desktop over
// all monitors. Without any screen, the command line's virtual screen.
TScreenMetrics DesktopScreenMetrics();

} // namespace qor
