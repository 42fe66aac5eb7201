#pragma once
// The program editor as a Qt widget: it owns the editor's logic (TSHControl), keeps the picture the
// logic paints in an off-screen bitmap and shows it, places the two scroll bars where the logic says,
// blinks the caret every 400 ms and turns keys, characters, mouse, wheel and focus into the logic's
// calls. Arrows and Tab stay with the editor (no focus chain takes them).

#include "editor/UQtPrint.h"
#include "editor/USHControl.h"

#include <QWidget>
#include <memory>

class QScrollBar;
class QTimer;

namespace qor {

class TEditorCompletion;
class TFCodeComplete;
class TQtBitmap;

class TSHControlWidget : public QWidget, public TPrintEditor, private TEditorHost {
public:
    explicit TSHControlWidget(QWidget* parent = nullptr);
    ~TSHControlWidget() override;

    TSHControl& Editor() { return *editor_; }
    const TSHControl& Editor() const { return *editor_; }

    // The key code of the editor's tables for a Qt key, 0 for keys the editor does not know.
    static std::int32_t KeyCodeOf(int qtKey);

    // TPrintEditor, for the print dialog: prints on the program's printer.
    bool HasSelection() const override { return editor_->HasSelection(); }
    void Print(bool selectionOnly, bool lineNumbers) override;

    // The picture as the editor painted it (for tests and screenshots).
    QImage Picture() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent* event) override;

private:
    // TEditorHost
    TCanvas* Canvas() override;
    void Invalidate() override;
    void ScrollBarsChanged() override;
    void SetCaretTimer(bool running) override;
    bool HasFocus() override;
    void TakeFocus() override;
    void SetClipboard(const std::string& text, const std::string& rtf) override;
    std::optional<std::string> ClipboardText() override;
    void ShowMessage(std::string_view text) override;
    void SetArrowCursor(bool arrow) override;

    void LoadGutterImages();

    std::unique_ptr<TQtBitmap> picture_;
    std::unique_ptr<TSHControl> editor_;
    QScrollBar* hBar_ = nullptr;
    QScrollBar* vBar_ = nullptr;
    QTimer* caretTimer_ = nullptr;
    bool syncingBars_ = false;
    // Code completion: the pop-up and its link to the logic; the link goes before the logic.
    std::unique_ptr<TFCodeComplete> completionPopup_;
    std::unique_ptr<TEditorCompletion> completion_;
};

} // namespace qor
