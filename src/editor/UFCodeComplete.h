#pragma once
// The completion pop-up: a borderless, always-on-top window under the word being typed that shows
// the proposals of TCodeComplete. It never keeps the keyboard focus: keys go to the editor, and a
// key that reaches the pop-up anyway is passed on to the editor.

#include "editor/UCodeComplete.h"
#include "editor/USHControl.h"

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
    const TCodeComplete& Logic() const { return logic_; }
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

// Joins an editor and the pop-up: completion as the editor calls it, and the editor as completion
// reads and changes it. Proposals come from the editor's own syntax check.
class TEditorCompletion : public TCompletionHandler, public TCompletionEditor {
public:
    // editorWidget: the editor's window, where the pop-up is placed; may be none.
    TEditorCompletion(TSHControl& editor, TFCodeComplete& popup, QWidget* editorWidget);
    ~TEditorCompletion() override;
    TEditorCompletion(const TEditorCompletion&) = delete;
    TEditorCompletion& operator=(const TEditorCompletion&) = delete;

    // TCompletionHandler
    bool Shown() const override { return logic_.CompletionShown(); }
    void Hide() override { logic_.HideCompletion(); }
    void AfterEdit() override { logic_.CompletionAfterEdit(); }
    void Refilter() override { logic_.RefilterCompletion(); }
    void SelectPrevious() override { logic_.SelectPrevious(); }
    void SelectNext() override { logic_.SelectNext(); }
    void Accept() override { logic_.AcceptProposal(); }

    // TCompletionEditor
    const TTextModel& Lines() const override { return editor_.Lines(); }
    std::int32_t CaretLine() const override { return editor_.CaretLine(); }
    std::int32_t CaretCol() const override { return editor_.CaretCol(); }
    void AcceptProposal(std::string_view text, std::int32_t completionStart) override {
        editor_.AcceptProposal(text, completionStart);
    }
    std::int32_t LeftMargin() const override { return editor_.LeftMargin(); }
    std::int32_t TopMargin() const override { return editor_.TopMargin(); }
    std::int32_t LeftCol() const override { return editor_.LeftCol(); }
    std::int32_t CharWidth() const override { return editor_.CharWidth(); }
    std::int32_t LineHeight() const override { return editor_.LineHeight(); }
    std::int32_t LineSpacing() const override { return editor_.LineSpacing(); }
    std::int32_t CaretRow() const override { return editor_.CaretRow(); }

private:
    TSHControl& editor_;
    TCodeComplete& logic_;
};

} // namespace qor
