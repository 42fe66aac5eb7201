#pragma once
// The variables view on screen: TDebugView's layout and painting in an off-screen buffer, shown
// opaquely, with its two scroll bars; and the panel below the editor that holds it together with
// the state of the button "Variablen zeigen".

#include "mainwindow/UDebugView.h"
#include "qt/UQtBitmap.h"

#include <QWidget>

class QAbstractButton;
class QScrollBar;

namespace qor {

class TVarSpace;

class TDebugControl : public QWidget {
    Q_OBJECT
public:
    explicit TDebugControl(QWidget* parent = nullptr);

    TDebugView& View() { return view_; }
    const TDebugView& View() const { return view_; }
    QScrollBar* HorizontalBar() const { return hBar_; }
    QScrollBar* VerticalBar() const { return vBar_; }
    // What the control shows: the area without the scroll bars.
    const QImage& Buffer() const { return buffer_.Image(); }

    // Fills the view from the variable space and lays it out; the caller holds StepLock.
    void ShowVariables(const TVarSpace& space);
    // Places entries and scroll bars for the current size, then paints.
    void Layout();
    void PaintBuffer();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Scrolled();
    static void Apply(const TViewScrollBar& state, QScrollBar& bar);

    TDebugView view_;
    TQtBitmap buffer_;
    QScrollBar* hBar_;
    QScrollBar* vBar_;
    bool applying_ = false; // Layout is setting the bars; their change signals are not the user's
};

// The panel below the editor ("Panelunten") with the variables view. Hidden at start; a splitter
// that holds it hides its handle with it.
class TVariablesPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int InitialHeight = 88;

    explicit TVariablesPanel(QWidget* parent = nullptr);

    TDebugControl& VariablesView() const { return *view_; }
    bool VariablesShown() const { return shown_; }
    // The button whose caption follows the state ("Variablen zeigen" / "Variablen ausblenden").
    void BindButton(QAbstractButton* button);
    static QString ButtonCaption(bool shown);

    // The button's handler, under StepLock: shows or hides the panel; a shown view is filled from the
    // space (none: no run, the view is empty).
    void BVariablenClick(const TVarSpace* space);
    // Refreshes the view from the space while it is shown; does nothing otherwise. Under StepLock.
    void ShowVariables(const TVarSpace* space);

private:
    void SetShown(bool shown);

    TDebugControl* view_;
    QAbstractButton* button_ = nullptr;
    bool shown_ = false;
};

} // namespace qor
