#pragma once
// The program editor's behaviour without a window: the text with its line records, caret and
// selection, the editing operations, the undo history, the highlighting walk, the view geometry and
// scroll rules, and the painting of rows through a TCanvas. A window (TSHControlWidget) turns its
// events into calls of this class and shows the picture it paints; tests drive it directly.
//
// Everything runs on the main thread. The lines change only under LinesLock; other threads (the
// syntax check, the run's breakpoint refresh) read them under that lock. BreakpointHook and the
// completion handler are never called with LinesLock held.

#include "base/UFehler.h"
#include "drawing/UCanvas.h"
#include "editor/UPrint.h"
#include "editor/UUndo.h"
#include "frontend/UTextModel.h"
#include "syntaxcheck/USyntaxcheck.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

// Selection line after a load: an empty selection that keeps a drag from selecting until a click.
inline constexpr std::int32_t NoSelectionLine = 17000;

inline constexpr TColor EditableBackColor = 0xFFFFFF;
inline constexpr TColor ReadOnlyBackColor = 0xFFE8E8; // pale lavender
inline constexpr TColor CurrentLineColor = 0xFFFF00;  // cyan: the line about to run
inline constexpr TColor ErrorLineColor = 0x0000FF;    // red: the line of a run-time error
inline constexpr TColor SelectionColor = 0x700000;    // dark blue, characters white
inline constexpr TColor CommentColor = 0x00C000;
inline constexpr TColor LiteralColor = 0xFF0000; // strings and numbers: blue

inline constexpr std::int32_t UndoCapacity = 100;
// A paste longer than this is refused with PasteTooLargeMessage: it would hold the editor for long
// and fill the undo ring with copies of it.
inline constexpr std::size_t MaxPasteBytes = 4 * 1024 * 1024;
inline constexpr std::string_view PasteTooLargeMessage =
    "Der Text in der Zwischenablage ist zu groß zum Einfügen (höchstens 4 MB)."_cp;

// Key codes of the key-down table; characters come as their codes (3 Ctrl+C, 8 Backspace, 13 Enter,
// 22 Ctrl+V, 24 Ctrl+X, 32 and above typed).
enum TKeyCode : std::int32_t {
    KeyBackspace = 8,
    KeyTab = 9,
    KeyEnter = 13,
    KeyShift = 16,
    KeyControl = 17,
    KeyEscape = 27,
    KeyPageUp = 33,
    KeyPageDown = 34,
    KeyEnd = 35,
    KeyHome = 36,
    KeyArrowLeft = 37,
    KeyArrowUp = 38,
    KeyArrowRight = 39,
    KeyArrowDown = 40,
    KeyInsert = 45,
    KeyDelete = 46,
};

struct TShiftState {
    bool Shift = false;
    bool Ctrl = false;
};

enum class TMouseButton { Left, Right, Middle };

// What the editor's scroll bars show. Position runs from Min to Max - PageSize + 1.
struct TScrollBarState {
    bool Visible = false;
    std::int32_t Min = 0;
    std::int32_t Max = 100;
    std::int32_t PageSize = 1;
    std::int32_t LargeStep = 1;
    std::int32_t Position = 0;
    std::int32_t MaxPosition() const { return Max - PageSize + 1 > Min ? Max - PageSize + 1 : Min; }
};

// A gutter picture as pixels 0xAARRGGBB, row by row; pixels with alpha below 128 are not drawn.
struct TGutterImage {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::vector<std::uint32_t> Pixels;
};

enum TGutterImageIndex : std::int32_t { ImageError = 3, ImageErrorColumn = 4, ImageBreakpoint = 5 };

// What the editor needs of its window.
class TEditorHost {
public:
    virtual ~TEditorHost() = default;
    // The canvas of the editor's picture (the control's size), or null while there is none.
    virtual TCanvas* Canvas() = 0;
    // The picture changed; show it.
    virtual void Invalidate() = 0;
    // The scroll bars' state (visibility, range, position, places) changed.
    virtual void ScrollBarsChanged() = 0;
    virtual void SetCaretTimer(bool running) = 0;
    virtual bool HasFocus() = 0;
    virtual void TakeFocus() = 0;
    // One clipboard transaction with both formats.
    virtual void SetClipboard(const std::string& text, const std::string& rtf) = 0;
    // The clipboard's text in 1252 ("?" for what 1252 cannot hold), or none without text.
    virtual std::optional<std::string> ClipboardText() = 0;
    // A notice to the user (German, 1252).
    virtual void ShowMessage(std::string_view text) = 0;
    // The arrow over the gutter, the I-beam over the text.
    virtual void SetArrowCursor(bool arrow) = 0;
};

// Code completion as the editor sees it (the pop-up installs itself).
class TCompletionHandler {
public:
    virtual ~TCompletionHandler() = default;
    virtual bool Shown() const = 0;
    virtual void Hide() = 0;
    // After typing, Backspace and Delete that deleted no selection, and on Tab.
    virtual void AfterEdit() = 0;
    // After Left and Right.
    virtual void Refilter() = 0;
    virtual void SelectPrevious() = 0;
    virtual void SelectNext() = 0;
    // Enter while shown: insert the chosen proposal (through TSHControl::AcceptProposal).
    virtual void Accept() = 0;
};

// Arguments of the highlighting hook: the line's text (the hook may re-indent it), InComment and
// NextIndent of the previous line, the line's record; result: change in leading blanks.
using THighlightHook = std::function<std::int32_t(std::string& line, bool previousInComment,
                                                  TZeilenInformation& info, std::int32_t previousNextIndent)>;

// An ordered part of the text: (FirstLine, FirstCol) included, (LastLine, LastCol) excluded.
struct TTextRange {
    std::int32_t FirstLine = 0;
    std::int32_t FirstCol = 0;
    std::int32_t LastLine = 0;
    std::int32_t LastCol = 0;
};

class TSHControl {
public:
    // host: the window, not owned; null for an editor without one (nothing is painted, the
    // clipboard is empty).
    explicit TSHControl(TEditorHost* host = nullptr);
    TSHControl(const TSHControl&) = delete;
    TSHControl& operator=(const TSHControl&) = delete;
    ~TSHControl();

    // --- text model (Lines: other threads only under LinesLock) ---
    TTextModel& Lines() { return lines_; }
    const TTextModel& Lines() const { return lines_; }
    bool Modified() const { return lines_.Modified(); }
    void SetModified(bool modified) { lines_.SetModified(modified); }
    bool Editable() const { return editable_; }
    void SetEditable(bool editable);
    void Clear();
    // Every line colour back to none, then everything re-highlighted.
    void ResetLineColors();
    // The background of a line (CurrentLineColor, ErrorLineColor, NoLineColor to reset); the row is
    // repainted.
    void SetLineColor(std::int32_t line, TColor color);
    TColor LineColor(std::int32_t line);
    TColor BackColor() const { return backColor_; }

    // A file that cannot be read changes nothing and reports the error in Error.
    TLoadResult LoadFromFile(const std::filesystem::path& fileName);
    TSaveResult SaveToFile(const std::filesystem::path& fileName, std::string_view header);

    // --- hooks ---
    void SetHighlightHook(THighlightHook hook);
    // Called after a breakpoint mark was toggled (without LinesLock held).
    void SetBreakpointHook(std::function<void()> hook) { breakpointHook_ = std::move(hook); }
    // Asked before a load throws away changed text; true means discard.
    void SetDiscardHook(TTextModel::TDiscardHook hook) { lines_.SetDiscardHook(std::move(hook)); }
    // Told after every change of the text, next to the syntax check's request.
    void SetChangeHook(std::function<void()> hook) { changeHook_ = std::move(hook); }
    // Error records whose marks the gutter shows; not owned.
    void SetErrorList(const TFehlerVerwaltung* errorList) { errorList_ = errorList; }
    void SetCompletionHandler(TCompletionHandler* handler) { completion_ = handler; }
    // Where Print(selectionOnly, lineNumbers) prints (the print dialog's editor side installs the
    // program's printer); without one nothing is printed.
    using TPrinterFactory = std::function<std::unique_ptr<TPrinter>()>;
    void SetPrinterFactory(TPrinterFactory factory) { printerFactory_ = std::move(factory); }
    void SetGutterImage(std::int32_t index, TGutterImage image);
    // The platform's button face, the colour of the gutter.
    void SetButtonFaceColor(TColor color) { buttonFace_ = color; }

    // --- syntax check ---
    void CreateSyntaxcheck(TFehlerVerwaltung& errorList, TMainThreadDispatcher mainThread);
    TSyntaxcheck* Syntaxcheck() { return syntaxcheck_.get(); }
    void RequestSyntaxCheck();

    // --- caret and selection ---
    std::int32_t CaretLine() const { return caretLine_; }
    std::int32_t CaretCol() const { return caretCol_; }
    std::int32_t CaretRow() const { return caretRow_; }
    std::int32_t CaretColumnOnScreen() const { return caretColumnOnScreen_; }
    bool CaretShown() const { return caretShown_; }
    void SetCaret(std::int32_t line, std::int32_t col);
    void ScrollIntoView(std::int32_t line, std::int32_t col);
    std::int32_t SelAnchorLine() const { return selAnchorLine_; }
    std::int32_t SelAnchorCol() const { return selAnchorCol_; }
    std::int32_t SelEndLine() const { return selEndLine_; }
    std::int32_t SelEndCol() const { return selEndCol_; }
    void SetSelection(std::int32_t anchorLine, std::int32_t anchorCol, std::int32_t endLine,
                      std::int32_t endCol);
    bool HasSelection() const { return selAnchorLine_ != selEndLine_ || selAnchorCol_ != selEndCol_; }
    TTextRange OrderedSelection() const;
    // The selected text, lines joined by CR LF.
    std::string SelectedText();
    void ExtendSelection();
    void ShowCaret();
    void HideCaret();
    void ToggleCaret();
    void PointToPosition(std::int32_t x, std::int32_t y, std::int32_t& line, std::int32_t& col);

    // --- events from the window ---
    void KeyDown(std::int32_t key, TShiftState shift);
    void KeyPress(std::int32_t ch);
    void MouseDown(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y);
    void MouseMove(bool leftButtonHeld, std::int32_t x, std::int32_t y);
    void DoubleClick();
    void Wheel(std::int32_t delta);
    void FocusIn();
    void FocusOut();
    void Resize(std::int32_t width, std::int32_t height);
    void CaretTimerTick() { ToggleCaret(); }
    void HorizontalScrolled(std::int32_t position);
    void VerticalScrolled(std::int32_t position);

    // --- editing operations ---
    void TypeCharacter(char ch);
    void Backspace();
    void DeleteForward(bool shift);
    void SplitLine();
    bool DeleteSelection();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteText();
    void PasteFromClipboard();
    // Completion: replaces the word from 1-based completionStart up to the caret, and the rest of an
    // identifier right of it, by text, as one undo step.
    void AcceptProposal(std::string_view text, std::int32_t completionStart);
    bool TypingRun() const { return typingRun_; }
    void EndTypingRun() { typingRun_ = false; }

    // --- undo ---
    void UndoEdit();
    void RedoEdit();
    std::int32_t UndoCount() const { return undo_.UndoCount(); }
    std::int32_t RedoCount() const { return undo_.RedoCount(); }
    const TUndo& History() const { return undo_; }

    // --- highlighting ---
    void HighlightLine(std::int32_t line);
    void RehighlightFrom(std::int32_t line);
    void RehighlightRange(std::int32_t first, std::int32_t last);
    std::int32_t LineIndent(std::int32_t line);

    // --- geometry, scrolling and painting ---
    std::int32_t FontSize() const { return fontSize_; }
    void SetFontSize(std::int32_t size);
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    std::int32_t LineHeight() const { return lineHeight_; }
    std::int32_t CharWidth() const { return charWidth_; }
    std::int32_t LineSpacing() const { return lineSpacing_; }
    std::int32_t RowPitch() const { return lineHeight_ + lineSpacing_; }
    std::int32_t VisibleRows() const { return visibleRows_; }
    std::int32_t VisibleCols() const { return visibleCols_; }
    std::int32_t TopLine() const { return topLine_; }
    std::int32_t LeftCol() const { return leftCol_; }
    std::int32_t LongestLine() const { return longestLine_; }
    std::int32_t LeftMargin() const { return leftMargin_; }
    std::int32_t TopMargin() const { return topMargin_; }
    std::int32_t RightMargin() const { return rightMargin_; }
    std::int32_t BottomMargin() const { return bottomMargin_; }
    static constexpr std::int32_t ScrollBarSize = 16;
    const TScrollBarState& HorizontalBar() const { return hBar_; }
    const TScrollBarState& VerticalBar() const { return vBar_; }
    // Where the window places the bars (left, top, width, height).
    TRect HorizontalBarRect() const { return hBarRect_; }
    TRect VerticalBarRect() const { return vBarRect_; }
    void UpdateScrollBars(bool force);
    void LayoutScrollBars(bool verticalShown, bool horizontalShown);
    void RecomputeLongest();
    void UpdateLongest(std::int32_t line);
    void Paint();
    void PaintRows(std::int32_t firstRow);
    void PaintRow(std::int32_t row);

    // Print the whole text or the selection (nothing for an empty selection) with its highlighting on
    // the installed printer. May throw TPrintError.
    void Print(bool selectionOnly, bool lineNumbers);
    void Print(TPrinter& printer, bool selectionOnly, bool lineNumbers);
    // The plain text and the style codes of a range, lines joined by CR LF (styles CR LF too).
    void RangeTextAndStyles(const TTextRange& range, std::string& text, std::string& styles);

private:
    bool HasCanvas() { return host_ && host_->Canvas(); }
    void ComputeMetrics();
    void Repaint() { Paint(); }
    void PaintFrom(std::int32_t line) { PaintRows(line - topLine_); }
    void Invalidate();
    void SetBarPosition(TScrollBarState& bar, std::int32_t position, bool vertical);
    void SyncCaretToScroll();
    void CollapseSelectionAtCaret(bool paintIfChanged);
    // An empty selection at (line, col) in place of the no-selection mark of a load.
    void AnchorAtIfUnset(std::int32_t line, std::int32_t col);
    void AddFirstLineIfEmpty();
    void ApplyHistory(bool redo);
    void CloseCompletion();
    void CompletionAfterEdit();
    void FinishEdit();
    void ToggleBreakpointAt(std::int32_t y);
    void SelectWordAtCaret();
    std::int32_t LastLine() const { return lines_.Count() - 1; }
    std::int32_t LineLength(std::int32_t line) const;
    void DrawCaret();
    void DrawGutterImage(TCanvas& canvas, std::int32_t index, std::int32_t x, std::int32_t y);
    void SetStyleFont(TCanvas& canvas, char style);
    bool InSelection(const TTextRange& sel, std::int32_t line, std::int32_t col) const;
    bool BreakInSelection(const TTextRange& sel, std::int32_t line) const;

    TEditorHost* host_;
    TTextModel lines_;
    TUndo undo_{UndoCapacity};
    std::unique_ptr<TSyntaxcheck> syntaxcheck_;
    THighlightHook highlightHook_;
    std::function<void()> breakpointHook_;
    std::function<void()> changeHook_;
    TPrinterFactory printerFactory_;
    const TFehlerVerwaltung* errorList_ = nullptr;
    TCompletionHandler* completion_ = nullptr;
    std::vector<TGutterImage> gutterImages_;
    std::vector<TFehler> paintErrors_; // the error records, read once per PaintRows

    std::int32_t leftMargin_ = 34;
    std::int32_t rightMarginBase_ = 2;
    std::int32_t topMargin_ = 3;
    std::int32_t bottomMarginBase_ = 2;
    std::int32_t rightMargin_ = 2;
    std::int32_t bottomMargin_ = 2;
    std::int32_t lineHeight_ = 16;
    std::int32_t charWidth_ = 8;
    std::int32_t lineSpacing_ = 1;
    std::int32_t charSpacing_ = 0;
    std::int32_t metricsFontSize_ = 0; // the font size CharWidth was measured for
    bool fixedRuns_ = false;           // a run of characters is as wide as its cells: draw runs at once
    std::int32_t visibleRows_ = 0;
    std::int32_t visibleCols_ = 0;
    std::int32_t topLine_ = 0;
    std::int32_t leftCol_ = 0;
    TScrollBarState hBar_;
    TScrollBarState vBar_;
    TRect hBarRect_;
    TRect vBarRect_;
    bool caretShown_ = false;
    bool caretEnabled_ = true;
    bool caretTimerRunning_ = false;
    std::int32_t selAnchorLine_ = 0;
    std::int32_t selEndLine_ = 0;
    std::int32_t selAnchorCol_ = 0;
    std::int32_t selEndCol_ = 0;
    std::int32_t longestLine_ = 0;
    bool editable_ = true;
    TColor backColor_ = EditableBackColor;
    TColor buttonFace_ = 0xF0F0F0;
    bool ignoreNextMouseDown_ = false;
    bool typingRun_ = false;
    std::int32_t fontSize_ = 10;
    std::int32_t caretRow_ = 0;
    std::int32_t caretColumnOnScreen_ = 0;
    std::int32_t caretLine_ = 0;
    std::int32_t caretCol_ = 0;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
};

} // namespace qor
