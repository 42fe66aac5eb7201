#pragma once
// A window for the editor's logic without a window: it paints into a real off-screen picture, keeps
// the clipboard in memory and records what the editor asks of its window.

#include "editor/USHControl.h"
#include "frontend/UScanner.h"
#include "qt/UQtBitmap.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qor::test {

class TEditorTestHost : public TEditorHost {
public:
    TEditorTestHost() : picture(640, 480) {}

    TQtBitmap picture;
    bool focused = true;
    bool caretTimer = false;
    int invalidated = 0;
    std::optional<std::string> clipboardText;
    std::string clipboardRtf;
    std::vector<std::string> messages;

    TCanvas* Canvas() override { return &picture.Canvas(); }
    void Invalidate() override { ++invalidated; }
    void ScrollBarsChanged() override {}
    void SetCaretTimer(bool running) override { caretTimer = running; }
    bool HasFocus() override { return focused; }
    void TakeFocus() override { focused = true; }
    void SetClipboard(const std::string& text, const std::string& rtf) override {
        clipboardText = text;
        clipboardRtf = rtf;
    }
    std::optional<std::string> ClipboardText() override { return clipboardText; }
    void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
    void SetArrowCursor(bool) override {}
};

// An editor of 640 x 480 pixels with the program highlighter, holding the given lines.
struct TEditorFixture {
    TEditorTestHost host;
    TSHControl editor{&host};

    explicit TEditorFixture(const std::vector<std::string>& lines = {}, int width = 640, int height = 480) {
        host.picture.SetSize(width, height);
        editor.SetHighlightHook(FormatProgramLine);
        for (const std::string& line : lines)
            editor.Lines().Add(line);
        editor.Resize(width, height);
        editor.RehighlightFrom(0);
        editor.SetCaret(0, 0);
    }
    std::vector<std::string> Text() const {
        std::vector<std::string> lines;
        for (int i = 0; i < editor.Lines().Count(); ++i)
            lines.push_back(editor.Lines().Text(i));
        return lines;
    }
    void Type(std::string_view text) {
        for (char c : text)
            editor.KeyPress(static_cast<unsigned char>(c));
    }
};

} // namespace qor::test
