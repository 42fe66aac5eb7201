#pragma once
// The completion pop-up: a borderless, always-on-top window under the word being typed that shows
// the proposals of TCodeComplete. It never keeps the keyboard focus: keys go to the editor, and a
// key that reaches the pop-up anyway is passed on to the editor.

#include "editor/UCodeComplete.h"

#include <QListWidget>
#include <QWidget>

namespace qor {

class TFCodeComplete : public QWidget, public TCompletionView {
public:
    static constexpr int ClientWidth = 390;
    static constexpr int ClientHeight = 220;
    static constexpr int ItemHeight = 18;

    explicit TFCodeComplete(QWidget* parent = nullptr);

    TCodeComplete& Logic() { return logic_; }
    // The editor's window: the pop-up is placed in its coordinates and hands the focus back to it.
    void SetEditorWidget(QWidget* editor) { editorWidget_ = editor; }

    QListWidget* ListBox = nullptr;

    // TCompletionView
    void ShowAt(std::int32_t x, std::int32_t y) override;
    void HideView() override;
    void ItemsChanged() override;

protected:
    // A platform that activates the pop-up anyway gets the editor activated again at once.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ListBoxClick(QListWidgetItem* item);
    bool PassKeyToEditor(QKeyEvent* event);
    void GiveFocusToEditor();

    TCodeComplete logic_;
    QWidget* editorWidget_ = nullptr;
};

} // namespace qor
