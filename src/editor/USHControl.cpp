/*
 * Implements an editor control that paints its own text through a host's canvas and keeps caret,
 * selection, scroll position, undo and lazily built highlighting records in step with a shared
 * line model. Keys and mouse events become edits that follow a common path: record an undo step,
 * change the lines under LinesLock, place the caret, highlight again, paint, then request a syntax
 * check. Code holding LinesLock calls methods that take it again, so the lock must allow nesting
 * on one thread. Caret and text positions are 0-based, and the caret is drawn by inverting pixels,
 * so it has to be hidden before anything beneath it moves or is painted.
 */
#include "editor/USHControl.h"

#include "base/UCp1252.h"
#include "base/UCriticalSections.h"
#include "frontend/UScanner.h"

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// The default highlighter: everything plain, no comment carried, indentation untouched.
std::int32_t PlainHighlight(std::string& line, bool, TZeilenInformation& info, std::int32_t) {
    // Readers of Styles accept a string longer or shorter than the line: they cut what they need
    // and treat a missing code as plain.
    info.Styles.assign(line.size() + 1, static_cast<char>(StylePlain));
    info.InComment = false;
    return 0;
}

// Letters and digits of a word for a double click; no underscore.
bool IsWordCharacter(unsigned char c) {
    // Lines hold one byte per character, so the letters are converted to that form first; in UTF-8
    // each would be two bytes and a search for a single char would not match.
    static constexpr std::string_view umlauts = "ÄÖÜßäöü"_cp;
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return umlauts.find(static_cast<char>(c)) != std::string_view::npos;
}

constexpr TColor kGray = 0x808080;
constexpr TColor k3DLight = 0xE3E3E3;

} // namespace

// The image table gets its full size here because SetGutterImage ignores an index beyond it. Until
// an image is set, its entry is empty and DrawGutterImage draws nothing for it.
TSHControl::TSHControl(TEditorHost* host) : host_(host), highlightHook_(PlainHighlight) {
    gutterImages_.resize(ImageBreakpoint + 1);
    SetEditable(true);
    RecomputeLongest();
}

TSHControl::~TSHControl() = default;

// ---------------------------------------------------------------- text model

void TSHControl::SetEditable(bool editable) {
    // With caretEnabled_ off, ShowCaret only hides, and with editable_ off, SetCaret returns at
    // once. A read-only view is therefore moved with ScrollIntoView, which does not ask for either
    // flag.
    caretEnabled_ = editable;
    editable_ = editable;
    lines_.SetEditable(editable);
    backColor_ = editable ? EditableBackColor : ReadOnlyBackColor;
    if (!editable) HideCaret();
}

// Empties an editable text and sets every position back to the start. Does nothing on a read-only
// editor, so a caller must make it editable first.
void TSHControl::Clear() {
    if (!editable_) return;
    lines_.Clear();
    topLine_ = leftCol_ = caretLine_ = caretCol_ = 0;
    // A selection over the old text would have the next paste or key delete lines that are gone.
    selAnchorLine_ = selEndLine_ = selAnchorCol_ = selEndCol_ = 0;
    // The recorded steps name lines of the old text and could not be applied to the empty one.
    undo_.Clear();
    // The longest line of the old text would keep a horizontal bar over an empty editor.
    RecomputeLongest();
    UpdateScrollBars(false);
    Repaint();
}

// Removes the color from lines that already have a record; a line without one has no color to
// remove. Highlighting the whole text afterwards gives every line a record, which LoadFromFile
// relies on for a new text.
void TSHControl::ResetLineColors() {
    {
        TLock lock(LinesLock());
        for (std::int32_t i = 0; i < lines_.Count(); ++i)
            if (TZeilenInformation* info = lines_.ExistingLineInfo(i)) info->LineColor = NoLineColor;
    }
    RehighlightFrom(0);
}

// Colors one whole row and repaints just that row if it is in view. A line outside the text is
// ignored.
void TSHControl::SetLineColor(std::int32_t line, TColor color) {
    if (line < 0 || line > LastLine()) return;
    {
        TLock lock(LinesLock());
        // LineInfo would create an empty record for a line without one. The painter highlights
        // only lines that have no record, so it would then show this line without its styles.
        if (!lines_.ExistingLineInfo(line)) HighlightLine(line);
        lines_.LineInfo(line).LineColor = color;
    }
    if (line >= topLine_ && line - topLine_ < visibleRows_) {
        HideCaret();
        PaintRow(line - topLine_);
        ShowCaret();
        Invalidate();
    }
}

// Gives NoLineColor for a line outside the text as well as for one that has no color or no record
// yet.
TColor TSHControl::LineColor(std::int32_t line) {
    if (line < 0 || line > LastLine()) return NoLineColor;
    const TZeilenInformation* info = lines_.ExistingLineInfo(line);
    return info ? info->LineColor : NoLineColor;
}

// Replaces the text and starts with a fresh undo history, caret and view. A read-only editor
// returns an empty result, and after a failed load the caret, undo steps and selection stay as
// they were.
TLoadResult TSHControl::LoadFromFile(const std::filesystem::path& fileName) {
    if (!editable_) return {};
    TLoadResult result = lines_.LoadFromFile(fileName);
    if (!result.Loaded) return result;
    topLine_ = leftCol_ = caretLine_ = caretCol_ = 0;
    // The bars start at the top too; left where they were, the next click on one would jump back.
    hBar_.Position = vBar_.Position = 0;
    // Ends the run of typed characters, so that the first key in the new text records an undo step
    // of its own.
    typingRun_ = false;
    undo_.Clear();
    SetCaret(0, 0);
    // This mark differs from an empty selection at the caret: AnchorAtIfUnset and MouseMove test
    // for it to tell that no selection was ever started.
    selAnchorLine_ = selEndLine_ = NoSelectionLine;
    selAnchorCol_ = selEndCol_ = 0;
    ResetLineColors();
    RecomputeLongest();
    UpdateScrollBars(false);
    Repaint();
    RequestSyntaxCheck();
    return result;
}

TSaveResult TSHControl::SaveToFile(const std::filesystem::path& fileName, std::string_view header) {
    return lines_.SaveToFile(fileName, header);
}

// ---------------------------------------------------------------- hooks and check

void TSHControl::SetHighlightHook(THighlightHook hook) {
    // An empty hook is replaced by the plain one, so HighlightLine can call highlightHook_ without
    // testing it.
    highlightHook_ = hook ? std::move(hook) : THighlightHook(PlainHighlight);
}

void TSHControl::SetGutterImage(std::int32_t index, TGutterImage image) {
    if (index < 0 || index >= static_cast<std::int32_t>(gutterImages_.size())) return;
    gutterImages_[static_cast<std::size_t>(index)] = std::move(image);
}

void TSHControl::CreateSyntaxcheck(TFehlerVerwaltung& errorList, TMainThreadDispatcher mainThread) {
    // The old checker is destroyed before the new one is built. A plain assignment would construct
    // the new one first, and for a moment both would work on the same lines.
    syntaxcheck_.reset();
    syntaxcheck_ = std::make_unique<TSyntaxcheck>(lines_, errorList, std::move(mainThread));
    // A list that is already set stays the one that PaintRows reads. Only its address is kept, so
    // the list must outlive the painting.
    if (!errorList_) errorList_ = &errorList;
}

// Edits end here, which makes it the signal that the text changed: the change hook runs even when
// no checker has been created.
void TSHControl::RequestSyntaxCheck() {
    if (syntaxcheck_) syntaxcheck_->RequestCheck();
    if (changeHook_) changeHook_();
}

// ---------------------------------------------------------------- caret and selection

std::int32_t TSHControl::LineLength(std::int32_t line) const {
    // Length 0 for a line outside the text lets callers clamp a column without testing the line
    // first.
    if (line < 0 || line > LastLine()) return 0;
    return static_cast<std::int32_t>(lines_.Text(line).size());
}

// Gives an empty text one empty, highlighted line, so that editing code can index the caret line.
// Does nothing when there is at least one line.
void TSHControl::AddFirstLineIfEmpty() {
    if (lines_.Count() != 0) return;
    {
        TLock lock(LinesLock());
        lines_.Add("");
        HighlightLine(0);
    }
    caretLine_ = caretCol_ = topLine_ = leftCol_ = 0;
    caretRow_ = caretColumnOnScreen_ = 0;
    Repaint();
}

// Moves the caret and scrolls by the smallest amount that keeps it visible. The column is cut to
// the line's length; a negative line or one past the end is ignored, except that an empty text
// gets its first line. The selection is left to the caller.
void TSHControl::SetCaret(std::int32_t line, std::int32_t col) {
    if (!editable_) return;
    col = std::max(col, 0);
    if (line < 0) return;
    if (line > LastLine()) {
        AddFirstLineIfEmpty();
        return;
    }
    col = std::min(col, LineLength(line));
    // The caret is erased by inverting the same pixels again, so this must happen while caretRow_
    // and caretColumnOnScreen_ still name the place where it was drawn.
    HideCaret();
    const std::int32_t oldTop = topLine_;
    const std::int32_t oldLeft = leftCol_;
    const std::int32_t d = line - topLine_;
    if (d > visibleRows_ - 1) {
        topLine_ += d - visibleRows_ + 1;
        caretRow_ = visibleRows_ - 1;
    } else if (d < 0) {
        topLine_ += d;
        caretRow_ = 0;
    } else {
        caretRow_ = d;
    }
    const std::int32_t e = col - leftCol_;
    // The caret stands between characters, so a place right behind the last visible cell still
    // counts as in view. With 80 visible columns, leftCol_ 0 and col 85, leftCol_ becomes 5 and
    // the caret is drawn at 80.
    if (e > visibleCols_) {
        leftCol_ += e - visibleCols_;
        caretColumnOnScreen_ = visibleCols_;
    } else if (e < 0) {
        leftCol_ += e;
        caretColumnOnScreen_ = 0;
    } else {
        caretColumnOnScreen_ = e;
    }
    caretLine_ = line;
    caretCol_ = col;
    if (topLine_ != oldTop || leftCol_ != oldLeft) {
        if (hBar_.Visible) hBar_.Position = leftCol_;
        if (vBar_.Visible) vBar_.Position = topLine_;
        if (host_) host_->ScrollBarsChanged();
        Repaint();
    }
    ShowCaret();
}

// Scrolls a position into view with three lines of context above or below it, where the text has
// them. Unlike SetCaret it works on a read-only editor and leaves the caret's place in the text
// alone.
void TSHControl::ScrollIntoView(std::int32_t line, std::int32_t col) {
    if (line < 0) return;
    if (line > LastLine()) {
        AddFirstLineIfEmpty();
        return;
    }
    col = std::clamp(col, 0, LineLength(line));
    HideCaret();
    const std::int32_t oldTop = topLine_;
    const std::int32_t oldLeft = leftCol_;
    const std::int32_t d = line - topLine_;
    if (d > visibleRows_ - 4) {
        topLine_ = topLine_ + d - visibleRows_ + 1 + 3;
        topLine_ = std::min(topLine_, lines_.Count() - visibleRows_);
        // Must follow the min: for a text shorter than the window the difference above is
        // negative, and this brings it back to 0.
        topLine_ = std::max(topLine_, 0);
    } else if (d < 3) {
        topLine_ = std::max(topLine_ + d - 3, 0);
    }
    const std::int32_t e = col - leftCol_;
    if (e > visibleCols_)
        leftCol_ += e - visibleCols_;
    else if (e < 0)
        leftCol_ += e;
    if (topLine_ != oldTop || leftCol_ != oldLeft) {
        if (hBar_.Visible) hBar_.Position = leftCol_;
        if (vBar_.Visible) vBar_.Position = topLine_;
        if (host_) host_->ScrollBarsChanged();
        SyncCaretToScroll();
        Repaint();
    }
    ShowCaret();
}

// Stores the selection as given, without checking it against the text or moving the caret. The
// methods that read or delete it cut it to the lines that exist.
void TSHControl::SetSelection(std::int32_t anchorLine, std::int32_t anchorCol, std::int32_t endLine,
                              std::int32_t endCol) {
    selAnchorLine_ = anchorLine;
    selAnchorCol_ = anchorCol;
    selEndLine_ = endLine;
    selEndCol_ = endCol;
    PaintRows(0);
}

TTextRange TSHControl::OrderedSelection() const {
    const bool anchorFirst =
        selAnchorLine_ < selEndLine_ || (selAnchorLine_ == selEndLine_ && selAnchorCol_ <= selEndCol_);
    if (anchorFirst) return {selAnchorLine_, selAnchorCol_, selEndLine_, selEndCol_};
    return {selEndLine_, selEndCol_, selAnchorLine_, selAnchorCol_};
}

void TSHControl::RangeTextAndStyles(const TTextRange& range, std::string& text, std::string& styles) {
    text.clear();
    styles.clear();
    TLock lock(LinesLock());
    const std::int32_t last = std::min(range.LastLine, LastLine());
    for (std::int32_t d = range.FirstLine; d <= last; ++d) {
        if (d < 0) continue;
        if (!lines_.ExistingLineInfo(d)) HighlightLine(d);
        const std::string& line = lines_.Text(d);
        const std::string& codes = lines_.LineInfo(d).Styles;
        const std::size_t from =
            d == range.FirstLine ? std::min<std::size_t>(range.FirstCol, line.size()) : 0;
        const std::size_t to = d == range.LastLine
                                   ? std::min<std::size_t>(std::max(range.LastCol, 0), line.size())
                                   : line.size();
        // The break comes before the test for an empty part, so an empty line inside the range
        // still yields its line break.
        if (d != range.FirstLine) {
            text += "\r\n";
            styles += "\r\n";
        }
        if (to <= from) continue;
        text.append(line, from, to - from);
        // The start is cut to the size of the codes because substr throws beyond it. The resize
        // then fills missing codes with plain; without it the styles after this line would shift
        // against the text.
        std::string part = codes.substr(std::min(from, codes.size()), to - from);
        part.resize(to - from, static_cast<char>(StylePlain));
        styles += part;
    }
}

std::string TSHControl::SelectedText() {
    if (!HasSelection()) return {};
    std::string text, styles;
    RangeTextAndStyles(OrderedSelection(), text, styles);
    return text;
}

// Call it after the caret has moved: the end jumps to the caret while the anchor stays.
void TSHControl::ExtendSelection() {
    selEndLine_ = caretLine_;
    selEndCol_ = caretCol_;
    PaintRows(0);
}

void TSHControl::AnchorAtIfUnset(std::int32_t line, std::int32_t col) {
    // After a load the selection is the no-selection mark; extending from there would select from
    // the caret to the end of the text, and the next key would delete all of it.
    if (selAnchorLine_ != NoSelectionLine || selEndLine_ != NoSelectionLine) return;
    selAnchorLine_ = selEndLine_ = line;
    selAnchorCol_ = selEndCol_ = col;
}

// Makes the selection empty at the caret, which also replaces the mark left by a load. Paints only
// if something was selected, as nothing else on the screen changes.
void TSHControl::CollapseSelectionAtCaret(bool paintIfChanged) {
    const bool had = HasSelection();
    selAnchorLine_ = selEndLine_ = caretLine_;
    selAnchorCol_ = selEndCol_ = caretCol_;
    if (had && paintIfChanged) PaintRows(0);
}

void TSHControl::DrawCaret() {
    if (!HasCanvas()) return;
    TCanvas& canvas = *host_->Canvas();
    const TPen saved = canvas.Pen;
    canvas.Pen.Color = kBlack;
    canvas.Pen.Style = TPenStyle::Solid;
    canvas.Pen.Width = 1;
    // Not inverts what is on the canvas, so drawing the same lines a second time restores the
    // picture. Drawing and erasing therefore share this method.
    canvas.Pen.Mode = TPenMode::Not;
    const std::int32_t x = leftMargin_ + caretColumnOnScreen_ * (charWidth_ + charSpacing_);
    const std::int32_t top = topMargin_ + caretRow_ * RowPitch() + 2;
    const std::int32_t height = lineHeight_ + lineSpacing_ - 1;
    // Two neighboring lines make the caret two pixels wide, around the left edge of its cell.
    for (std::int32_t cx : {x - 1, x}) {
        canvas.MoveTo(cx, top);
        canvas.LineTo(cx, top + height);
    }
    canvas.Pen = saved;
    Invalidate();
}

// Draws or erases the caret, whichever is due. Outside the visible cells nothing is drawn and
// caretShown_ keeps its value, so the flag goes on telling whether inverted pixels are on the
// canvas.
void TSHControl::ToggleCaret() {
    if (caretRow_ < 0 || caretRow_ > visibleRows_ - 1) return;
    if (caretColumnOnScreen_ < 0 || caretColumnOnScreen_ > visibleCols_) return;
    caretShown_ = !caretShown_;
    DrawCaret();
}

void TSHControl::ShowCaret() {
    if (!caretEnabled_) {
        HideCaret();
        return;
    }
    // A running timer means that the caret is already blinking; without the focus it stays hidden
    // until FocusIn.
    if (caretTimerRunning_ || !host_ || !host_->HasFocus()) return;
    // With the flag cleared, the toggle draws rather than erases, so the caret is visible at once
    // instead of after the first tick.
    caretShown_ = false;
    ToggleCaret();
    caretTimerRunning_ = true;
    host_->SetCaretTimer(true);
}

// Stops the blinking and erases the caret if it is on the canvas. Calling it again has no effect,
// so callers need not know the state.
void TSHControl::HideCaret() {
    if (caretTimerRunning_) {
        caretTimerRunning_ = false;
        if (host_) host_->SetCaretTimer(false);
    }
    if (caretShown_) ToggleCaret();
}

// Recomputes the caret's cell after the view has moved while its place in the text stays the same.
// The cell may lie outside the view, even at a negative row, and ToggleCaret then draws nothing.
void TSHControl::SyncCaretToScroll() {
    HideCaret();
    caretRow_ = caretLine_ - topLine_;
    caretColumnOnScreen_ = caretCol_ - leftCol_;
    ShowCaret();
}

void TSHControl::PointToPosition(std::int32_t x, std::int32_t y, std::int32_t& line, std::int32_t& col) {
    // The division drops the remainder, which gives the cell under the pointer: 20 pixels right of
    // the margin, with cells of 8 and leftCol_ 10, is column 2 + 10 = 12. The lower bound of 1
    // prevents a division by zero.
    col = (x - leftMargin_) / std::max(charWidth_ + charSpacing_, 1) + leftCol_;
    line = (y - topMargin_) / std::max(RowPitch(), 1) + topLine_;
    // An empty text has a last line below 0; the inner max keeps the upper bound of the clamp from
    // falling under its lower one.
    line = std::clamp(line, 0, std::max(LastLine(), 0));
    col = std::clamp(col, 0, LineLength(line));
}

// ---------------------------------------------------------------- keys, mouse, focus

void TSHControl::CloseCompletion() {
    if (completion_ && completion_->Shown()) completion_->Hide();
}

void TSHControl::CompletionAfterEdit() {
    if (completion_) completion_->AfterEdit();
}

// Handles the keys that produce no character: movement, Insert, Delete, Escape and Tab. Movement
// goes through SetCaret, and the selection is then extended or collapsed in one place at the end,
// depending on Shift.
void TSHControl::KeyDown(std::int32_t key, TShiftState shift) {
    if (!editable_ || key == KeyShift) return;
    if (lines_.Count() == 0) AddFirstLineIfEmpty();
    // The place before the key is kept because SetCaret changes the fields, while the Shift
    // handling at the end needs the old place as its anchor.
    const std::int32_t L = caretLine_;
    const std::int32_t C = caretCol_;
    switch (key) {
    case KeyTab:
        typingRun_ = false;
        CompletionAfterEdit();
        break;
    case KeyEscape: CloseCompletion(); break;
    case KeyPageUp:
        typingRun_ = false;
        CloseCompletion();
        SetCaret(L < visibleRows_ ? 0 : L - visibleRows_, C);
        break;
    case KeyPageDown:
        typingRun_ = false;
        CloseCompletion();
        SetCaret(std::min(L + visibleRows_, LastLine()), C);
        break;
    case KeyEnd:
        typingRun_ = false;
        CloseCompletion();
        SetCaret(L, LineLength(L));
        break;
    case KeyHome:
        typingRun_ = false;
        CloseCompletion();
        SetCaret(L, 0);
        break;
    case KeyArrowLeft:
        typingRun_ = false;
        // The caret does not enter the indentation. On a line indented by 4, Left at column 4 goes
        // to the end of the previous line.
        if (C > LineIndent(L)) {
            SetCaret(L, C - 1);
        } else {
            CloseCompletion();
            if (L > 0) SetCaret(L - 1, LineLength(L - 1));
        }
        if (completion_ && completion_->Shown()) completion_->Refilter();
        break;
    case KeyArrowUp:
        typingRun_ = false;
        // While the completion list is shown, the vertical arrows choose in it and the caret stays
        // put.
        if (completion_ && completion_->Shown())
            completion_->SelectPrevious();
        else if (L >= 1)
            SetCaret(L - 1, std::max(C, LineIndent(L - 1)));
        break;
    case KeyArrowRight:
        typingRun_ = false;
        // At the end of a line the caret goes to the first column behind the next line's
        // indentation, the counterpart of Left.
        if (C < LineLength(L)) {
            SetCaret(L, C + 1);
        } else {
            CloseCompletion();
            if (L < LastLine()) SetCaret(L + 1, LineIndent(L + 1));
        }
        // The caret has moved within or out of the word being completed, so the list is filtered
        // again from the new place.
        if (completion_ && completion_->Shown()) completion_->Refilter();
        break;
    case KeyArrowDown:
        typingRun_ = false;
        if (completion_ && completion_->Shown())
            completion_->SelectNext();
        else if (L < LastLine())
            SetCaret(L + 1, std::max(C, LineIndent(L + 1)));
        break;
    case KeyInsert:
        typingRun_ = false;
        lines_.SetModified(true);
        if (shift.Shift) {
            CloseCompletion();
            // The paste replaces the selection; the deletion has to come first because it moves
            // the caret to where the text goes in.
            DeleteSelection();
            PasteText();
            Repaint();
        } else if (shift.Ctrl) {
            CloseCompletion();
            CopyToClipboard();
        }
        RequestSyntaxCheck();
        break;
    case KeyDelete: DeleteForward(shift.Shift); break;
    default: break;
    }
    // The tests here compare ranges of key codes, so they depend on the numeric order of the
    // constants from KeyPageUp through KeyArrowDown to KeyDelete.
    const bool moveKey = key >= KeyPageUp && key <= KeyArrowDown;
    if (shift.Shift && moveKey) {
        // The caret has already moved, so an unset selection is anchored at the old place L, C;
        // ExtendSelection then takes the new caret as its end.
        AnchorAtIfUnset(L, C);
        ExtendSelection();
    } else if (!shift.Shift && key >= KeyPageUp && key <= KeyDelete && !(key == KeyInsert && shift.Ctrl)) {
        CollapseSelectionAtCaret(true);
    }
    UpdateScrollBars(false);
}

// Handles keys that arrive as characters, including the control characters for copy, paste and
// cut. Except for copying, the selection is collapsed at the caret afterwards.
void TSHControl::KeyPress(std::int32_t ch) {
    if (!editable_) return;
    if (lines_.Count() == 0) AddFirstLineIfEmpty();
    switch (ch) {
    case 3:
        CloseCompletion();
        CopyToClipboard();
        UpdateScrollBars(false);
        // Returning here skips the collapse below, so the copied text stays selected.
        return;
    case KeyBackspace: Backspace(); break;
    case KeyEnter:
        if (completion_ && completion_->Shown())
            completion_->Accept();
        else
            SplitLine();
        lines_.SetModified(true);
        break;
    case 22:
        lines_.SetModified(true);
        CloseCompletion();
        // DeleteSelection links its undo step to the next one, so one undo takes back both the
        // paste and the removal of the selected text.
        DeleteSelection();
        PasteText();
        Repaint();
        RequestSyntaxCheck();
        typingRun_ = false;
        break;
    case 24:
        lines_.SetModified(true);
        CloseCompletion();
        CopyToClipboard();
        // Only the cut's own step is to stand alone; with nothing selected the newest step belongs to
        // an earlier change, maybe to a pair that one undo must keep taking back together.
        if (DeleteSelection()) undo_.ClearLinkOfNewest();
        RequestSyntaxCheck();
        typingRun_ = false;
        break;
    default:
        // Lines store single bytes, so only codes that fit into one are accepted; the remaining
        // control characters fall through unused.
        if (ch >= 32 && ch <= 255) TypeCharacter(static_cast<char>(ch));
        break;
    }
    CollapseSelectionAtCaret(true);
    UpdateScrollBars(false);
}

void TSHControl::MouseDown(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y) {
    // SelectWordAtCaret sets the flag, because a press arriving after the double click would
    // collapse the selected word. The next press of any button clears it.
    if (ignoreNextMouseDown_ || button != TMouseButton::Left) {
        ignoreNextMouseDown_ = false;
        return;
    }
    CloseCompletion();
    if (host_) host_->TakeFocus();
    // Right of the margin a click places the caret; left of it, in the gutter, it toggles a
    // breakpoint.
    if (x > leftMargin_) {
        typingRun_ = false;
        if (lines_.Count() == 0 && editable_) AddFirstLineIfEmpty();
        std::int32_t line = 0, col = 0;
        PointToPosition(x, y, line, col);
        col = std::max(col, LineIndent(line));
        // A Shift click without an earlier selection selects from the caret's old place, so the
        // anchor must be set before SetCaret moves it.
        if (shift.Shift) AnchorAtIfUnset(caretLine_, caretCol_);
        SetCaret(line, col);
        if (!shift.Shift) {
            selAnchorLine_ = line;
            selAnchorCol_ = col;
        }
        selEndLine_ = line;
        selEndCol_ = col;
        PaintRows(0);
    } else {
        ToggleBreakpointAt(y);
    }
}

void TSHControl::ToggleBreakpointAt(std::int32_t y) {
    const double row = static_cast<double>(y - topMargin_ - lineSpacing_) / std::max(RowPitch(), 1);
    const auto line = static_cast<std::int32_t>(std::trunc(row + topLine_));
    if (line < 0 || line > LastLine()) return;
    {
        TLock lock(LinesLock());
        // The record must come from highlighting before the flag is set; an empty one made by
        // LineInfo would keep the painter from highlighting the line.
        if (!lines_.ExistingLineInfo(line)) HighlightLine(line);
        TZeilenInformation& info = lines_.LineInfo(line);
        info.Breakpoint = !info.Breakpoint;
        HideCaret();
        PaintRow(line - topLine_);
        ShowCaret();
        Invalidate();
    }
    // The hook runs after the block has released its lock.
    if (breakpointHook_) breakpointHook_();
}

void TSHControl::MouseMove(bool leftButtonHeld, std::int32_t x, std::int32_t y) {
    if (x <= leftMargin_) {
        if (host_) host_->SetArrowCursor(true);
        return;
    }
    if (host_) host_->SetArrowCursor(false);
    if (!leftButtonHeld) return;
    // The selection is still the mark left by a load, so no press has set an anchor to drag from.
    if (selAnchorLine_ == NoSelectionLine && selEndLine_ == NoSelectionLine) return;
    std::int32_t line = 0, col = 0;
    PointToPosition(x, y, line, col);
    // Small movements within one cell change nothing and need no painting.
    if (line == selEndLine_ && col == selEndCol_) return;
    selEndLine_ = line;
    selEndCol_ = col;
    PaintRows(0);
    // The line is limited to the text, not to the window, so dragging below the last row names a
    // line out of view and SetCaret scrolls to it.
    SetCaret(line, col);
}

void TSHControl::DoubleClick() {
    SelectWordAtCaret();
}

// Selects the run of letters and digits around the caret. In "x := Wert1;" with the caret at
// column 7, the selection runs from 5 up to, not including, 10.
void TSHControl::SelectWordAtCaret() {
    std::string line;
    {
        TLock lock(LinesLock());
        if (caretLine_ < 0 || caretLine_ > LastLine()) return;
        line = lines_.Text(caretLine_);
    }
    const auto at = static_cast<std::size_t>(caretCol_);
    // Behind the last character or on a character outside a word nothing is selected, and the next
    // mouse press is not ignored.
    if (at >= line.size() || !IsWordCharacter(static_cast<unsigned char>(line[at]))) return;
    std::size_t first = at;
    while (first > 0 && IsWordCharacter(static_cast<unsigned char>(line[first - 1])))
        --first;
    std::size_t end = at;
    while (end < line.size() && IsWordCharacter(static_cast<unsigned char>(line[end])))
        ++end;
    selAnchorLine_ = selEndLine_ = caretLine_;
    selAnchorCol_ = static_cast<std::int32_t>(first);
    selEndCol_ = static_cast<std::int32_t>(end);
    PaintRows(0);
    // Set only when a word was selected; MouseDown consumes it.
    ignoreNextMouseDown_ = true;
}

void TSHControl::Wheel(std::int32_t delta) {
    const std::int32_t maxTop = std::max(0, lines_.Count() - visibleRows_);
    // A wheel step counts 120, and a positive one scrolls up by a line. From topLine_ 5, a delta
    // of -360 gives 5 + 3 = 8, limited so that the last line stays at the bottom. The caret keeps
    // its place in the text.
    topLine_ = std::clamp(topLine_ - delta / 120, 0, maxTop);
    SyncCaretToScroll();
    vBar_.Position = topLine_;
    if (host_) host_->ScrollBarsChanged();
    Repaint();
}

void TSHControl::FocusIn() {
    if (caretEnabled_) ShowCaret();
}

void TSHControl::FocusOut() {
    HideCaret();
    CloseCompletion();
}

void TSHControl::HorizontalScrolled(std::int32_t position) {
    // PaintRows hides the caret first, and its cell still holds the old value at that point, so it
    // is erased where it was drawn. SyncCaretToScroll moves it afterwards.
    if (position != leftCol_) {
        leftCol_ = position;
        hBar_.Position = position;
        PaintRows(0);
    }
    SyncCaretToScroll();
}

void TSHControl::VerticalScrolled(std::int32_t position) {
    if (position != topLine_) {
        topLine_ = position;
        vBar_.Position = position;
        PaintRows(0);
    }
    SyncCaretToScroll();
}

void TSHControl::Resize(std::int32_t width, std::int32_t height) {
    width_ = width;
    height_ = height;
    // Below this size Paint draws nothing either, so there is no layout to compute.
    if (width_ > 30 && height_ > 30) {
        Paint();
        // Forced, because the bars need new rectangles even when neither appears nor disappears.
        // The margins may change with them, hence the second Paint.
        UpdateScrollBars(true);
        Paint();
    }
}

// ---------------------------------------------------------------- editing

void TSHControl::FinishEdit() {
    RequestSyntaxCheck();
}

// Inserts one character in place of the selection, if there is one. Successive characters share
// one undo step until another action clears typingRun_.
void TSHControl::TypeCharacter(char ch) {
    lines_.SetModified(true);
    DeleteSelection();
    if (lines_.Count() == 0) AddFirstLineIfEmpty();
    const std::int32_t L = caretLine_;
    const std::int32_t C = caretCol_;
    {
        TLock lock(LinesLock());
        // Here as in the other edits the step is recorded before the text changes, while the old
        // line can still be read. The two counts are the lines after the edit and the lines before
        // it.
        if (!typingRun_) undo_.Record(lines_, L, 1, 1, UndoReplace, L, C);
        typingRun_ = true;
        std::string text = lines_.Text(L);
        text.insert(static_cast<std::size_t>(C), 1, ch);
        lines_.SetText(L, std::move(text));
    }
    // The caret moves before the highlighting: if that re-indents the line, HighlightLine shifts
    // the caret from this place. A caret at column 1 on a line moved right by 2 ends at 3.
    SetCaret(L, C + 1);
    RehighlightRange(L, L);
    UpdateLongest(L);
    PaintFrom(L);
    FinishEdit();
    CompletionAfterEdit();
}

// Deletes the selection, or else the character before the caret. At the start of a line, or with
// only spaces before the caret, it joins the line to the previous one.
void TSHControl::Backspace() {
    lines_.SetModified(true);
    typingRun_ = false;
    std::int32_t paintLine = caretLine_;
    if (!DeleteSelection()) {
        const std::int32_t L = caretLine_;
        const std::int32_t C = caretCol_;
        paintLine = L;
        bool blankPrefix = false;
        {
            TLock lock(LinesLock());
            const std::string& text = lines_.Text(L);
            // True when the caret stands inside or right behind the indentation. The spaces there
            // come from the formatter, so removing them one by one would be undone by the next
            // highlighting.
            blankPrefix = C > 0 && static_cast<std::size_t>(C) <= text.size() &&
                          std::all_of(text.begin(), text.begin() + C, [](char c) { return c == ' '; });
        }
        if (C < 1 || blankPrefix) {
            CloseCompletion();
            // The first line has no previous one to join, so the text stays as it is.
            if (L > 0) {
                std::int32_t m = 0;
                {
                    TLock lock(LinesLock());
                    undo_.Record(lines_, L - 1, 1, 2, UndoReplace, L, C);
                    // The old length of the previous line is the column of the joint. With "begin"
                    // above and the caret at column 2 of "  x;", the result is "beginx;" with the
                    // caret at 5; the spaces before the caret are dropped.
                    m = LineLength(L - 1);
                    lines_.SetText(L - 1,
                                   lines_.Text(L - 1) + lines_.Text(L).substr(static_cast<std::size_t>(C)));
                    lines_.Delete(L);
                }
                SetCaret(L - 1, m);
                UpdateLongest(L - 1);
                // The range includes line L, which now holds the line that moved up; its
                // indentation was computed after a line that is gone.
                RehighlightRange(L - 1, L);
                paintLine = L - 1;
            }
        } else {
            {
                TLock lock(LinesLock());
                undo_.Record(lines_, L, 1, 1, UndoReplace, L, C);
                std::string text = lines_.Text(L);
                text.erase(static_cast<std::size_t>(C - 1), 1);
                lines_.SetText(L, std::move(text));
            }
            SetCaret(L, C - 1);
            HideCaret();
            ShowCaret();
            if (completion_ && completion_->Shown()) completion_->Refilter();
            RehighlightRange(L, L);
        }
        CompletionAfterEdit();
    }
    PaintFrom(paintLine);
    FinishEdit();
}

// Deletes the selection, or else the character at the caret; at the end of a line it pulls up the
// next one, and at the end of the text it changes nothing. With Shift the selection is copied
// first, which makes it a cut.
void TSHControl::DeleteForward(bool shift) {
    typingRun_ = false;
    lines_.SetModified(true);
    if (shift) CopyToClipboard();
    const std::int32_t L = caretLine_;
    if (DeleteSelection()) {
        CloseCompletion();
    } else {
        const std::int32_t C = caretCol_;
        bool joined = false;
        {
            TLock lock(LinesLock());
            if (C < LineLength(L)) {
                undo_.Record(lines_, L, 1, 1, UndoReplace, L, C);
                std::string text = lines_.Text(L);
                text.erase(static_cast<std::size_t>(C), 1);
                lines_.SetText(L, std::move(text));
            } else if (L < LastLine()) {
                undo_.Record(lines_, L, 1, 2, UndoReplace, L, C);
                lines_.SetText(L, lines_.Text(L) + lines_.Text(L + 1));
                lines_.Delete(L + 1);
                joined = true;
            }
        }
        // The line that moved up was indented after the line that went away, so it is highlighted
        // again even when the joined line hands on the same state as before.
        RehighlightRange(L, joined ? L + 1 : L);
        UpdateLongest(L);
        CompletionAfterEdit();
    }
    // A selection may have started above the old caret line, and DeleteSelection leaves the caret
    // at its start, so painting begins at the higher of the two.
    PaintFrom(caretLine_ < L ? caretLine_ : L);
    FinishEdit();
}

// Breaks the line at the caret and puts the caret behind the indentation of the new line.
void TSHControl::SplitLine() {
    if (lines_.Count() == 0) AddFirstLineIfEmpty();
    const std::int32_t L = caretLine_;
    const std::int32_t C = caretCol_;
    typingRun_ = false;
    {
        TLock lock(LinesLock());
        undo_.Record(lines_, L, 0, 0, UndoSplit, L, C);
        const std::string text = lines_.Text(L);
        lines_.SetText(L, text.substr(0, static_cast<std::size_t>(C)));
        lines_.Insert(L + 1, text.substr(static_cast<std::size_t>(C)));
    }
    RehighlightRange(L, L + 1);
    // The new line's indentation is known only after the highlighting, so the caret is placed
    // after it.
    SetCaret(L + 1, LineIndent(L + 1));
    // Rows above the split line are unchanged; those from it downwards have shifted by one and are
    // painted again.
    PaintRows(caretLine_ - 1 - topLine_);
    RecomputeLongest();
    FinishEdit();
}

// Removes the selected text and tells whether there was any, which callers use to decide between
// this and deleting a single character. The caret and an empty selection end up at the start of
// the range.
bool TSHControl::DeleteSelection() {
    if (!HasSelection()) {
        RecomputeLongest();
        return false;
    }
    lines_.SetModified(true);
    TTextRange sel = OrderedSelection();
    {
        TLock lock(LinesLock());
        // A selection beyond the text (the mark after a load) deletes nothing that is not there.
        sel.FirstLine = std::clamp(sel.FirstLine, 0, LastLine());
        sel.LastLine = std::clamp(sel.LastLine, 0, LastLine());
        sel.FirstCol = std::clamp(sel.FirstCol, 0, LineLength(sel.FirstLine));
        sel.LastCol = std::clamp(sel.LastCol, 0, LineLength(sel.LastLine));
        undo_.Record(lines_, sel.FirstLine, 1, sel.LastLine - sel.FirstLine + 1, UndoReplace, caretLine_,
                     caretCol_);
        // Ties this step to the one recorded next, so that typing or pasting over a selection is
        // undone as one change. A cut has no second half and removes the link in KeyPress.
        undo_.SetLinkNext();
        std::string joined = lines_.Text(sel.FirstLine).substr(0, static_cast<std::size_t>(sel.FirstCol)) +
                             lines_.Text(sel.LastLine).substr(static_cast<std::size_t>(sel.LastCol));
        lines_.SetText(sel.FirstLine, std::move(joined));
        // From the bottom up, so that the numbers of the lines still to be deleted stay valid.
        for (std::int32_t i = sel.LastLine; i > sel.FirstLine; --i)
            lines_.Delete(i);
    }
    SetCaret(sel.FirstLine, sel.FirstCol);
    selAnchorLine_ = selEndLine_ = sel.FirstLine;
    selAnchorCol_ = selEndCol_ = sel.FirstCol;
    // The line after the joint followed another line until now, so it is highlighted again too.
    RehighlightRange(sel.FirstLine, sel.FirstLine + 1);
    PaintFrom(sel.FirstLine);
    RecomputeLongest();
    return true;
}

void TSHControl::CopyToClipboard() {
    // Without a selection the clipboard keeps what it holds.
    if (!HasSelection()) return;
    std::string text, styles;
    RangeTextAndStyles(OrderedSelection(), text, styles);
    // The clipboard keeps the length itself, so the RTF needs no byte 0 behind it.
    if (host_) host_->SetClipboard(text, BuildRtf(text, styles));
}

void TSHControl::CutToClipboard() {
    if (!editable_) return;
    {
        // One lock over both calls keeps the text from changing between them, so exactly what was
        // copied is deleted.
        TLock lock(LinesLock());
        CopyToClipboard();
        DeleteSelection();
        Repaint();
    }
    // The window's cut changes the text like any other edit: its hint must not stay behind.
    RequestSyntaxCheck();
}

// Inserts the clipboard's text at the caret as one undo step. Callers delete the selection
// beforehand and request the syntax check afterwards.
void TSHControl::PasteText() {
    lines_.SetModified(true);
    std::optional<std::string> clip = host_ ? host_->ClipboardText() : std::nullopt;
    // Oversized text is refused whole with a message rather than cut; what follows then treats it
    // like an empty clipboard.
    if (clip && clip->size() > MaxPasteBytes) {
        host_->ShowMessage(PasteTooLargeMessage);
        clip.reset();
    }
    if (clip) {
        std::int32_t current = 0;
        std::int32_t m = 0;
        std::int32_t L = 0;
        {
            TLock lock(LinesLock());
            // Without a valid caret line there is nothing to insert into, so a line is appended
            // and becomes the caret line.
            if (caretLine_ > LastLine() || caretLine_ < 0) {
                lines_.Add("");
                caretLine_ = LastLine();
                caretCol_ = 0;
            }
            L = caretLine_;
            const std::int32_t C = std::min(caretCol_, LineLength(L));
            // CR alone separates lines and LF is dropped below, so CR LF counts as one break. The
            // number of CRs plus one equals the size of pieces, which the undo step needs before
            // the lines exist.
            const std::int32_t n =
                1 + static_cast<std::int32_t>(std::count(clip->begin(), clip->end(), '\r'));
            undo_.Record(lines_, L, n, 1, UndoReplace, L, C);
            const std::string& old = lines_.Text(L);
            const std::string tail = old.substr(static_cast<std::size_t>(C));
            std::string head = old.substr(0, static_cast<std::size_t>(C));
            // Build the new lines first and insert them at once: a big paste stays linear.
            std::vector<std::string> pieces;
            std::string cur = std::move(head);
            for (const char c : *clip) {
                switch (c) {
                case '\n': break;
                case '\0': break; // a byte 0 would cut the program where the scanner reads it
                case '\f': cur += "   "; break;
                case '\r':
                    pieces.push_back(std::move(cur));
                    cur.clear();
                    break;
                default: cur += c; break;
                }
            }
            // Taken before the old rest of the line is added, so the caret lands behind the pasted
            // text. Pasting "a", CR LF, "b" at column 2 of "xxyy" gives "xxa" and "byy" with the
            // caret at column 1 of the second.
            m = static_cast<std::int32_t>(cur.size());
            cur += tail;
            pieces.push_back(std::move(cur));
            lines_.SetText(L, std::move(pieces.front()));
            for (std::size_t i = 1; i < pieces.size(); ++i)
                lines_.Insert(L + static_cast<std::int32_t>(i), std::move(pieces[i]));
            current = L + static_cast<std::int32_t>(pieces.size()) - 1;
        }
        RehighlightRange(L, current);
        SetCaret(current, m);
        // SetCaret alone may leave the last pasted line in the bottom row; this adds the lines of
        // context around it.
        ScrollIntoView(current, m);
    }
    RecomputeLongest();
}

void TSHControl::PasteFromClipboard() {
    if (!editable_) return;
    DeleteSelection();
    PasteText();
    UpdateScrollBars(false);
    Repaint();
    RequestSyntaxCheck();
}

// Replaces the word at the caret with a proposal from the completion list. completionStart is the
// 1-based column where that word begins.
void TSHControl::AcceptProposal(std::string_view text, std::int32_t completionStart) {
    if (!editable_ || lines_.Count() == 0) return;
    const std::int32_t L = caretLine_;
    const std::int32_t C = caretCol_;
    // With "x := Wri;" and completionStart 6, keep is 5, which retains "x := ". The proposal
    // "WriteLn" gives "x := WriteLn;" and the caret ends at 7 + 6 - 1 = 12, right behind it.
    const std::int32_t keep = std::clamp(completionStart - 1, 0, LineLength(L));
    // The insertion is a step of its own: what is typed after it is undone first, without it.
    typingRun_ = false;
    {
        TLock lock(LinesLock());
        undo_.Record(lines_, L, 1, 1, UndoReplace, L, C);
        const std::string& line = lines_.Text(L);
        std::size_t restAt = std::min<std::size_t>(static_cast<std::size_t>(C), line.size());
        // The rest of the word behind the caret is replaced too, underscores included, as they
        // belong to an identifier although a double click stops at them.
        while (restAt < line.size() &&
               (IsWordCharacter(static_cast<unsigned char>(line[restAt])) || line[restAt] == '_'))
            ++restAt;
        std::string result = line.substr(0, static_cast<std::size_t>(keep));
        result += text;
        result += line.substr(restAt);
        lines_.SetText(L, std::move(result));
        // A click may accept while the list stayed open over a save, with no key to mark the change.
        lines_.SetModified(true);
        HighlightLine(L);
    }
    SetCaret(L, static_cast<std::int32_t>(text.size()) + completionStart - 1);
    CloseCompletion();
    PaintFrom(L);
    RecomputeLongest();
    RequestSyntaxCheck();
}

// ---------------------------------------------------------------- undo

void TSHControl::UndoEdit() {
    ApplyHistory(false);
}

void TSHControl::RedoEdit() {
    ApplyHistory(true);
}

// Applies one undo or redo step. The current caret is handed in along with the lines, and the step
// names the place where the caret goes afterwards.
void TSHControl::ApplyHistory(bool redo) {
    if (!editable_) return;
    bool applied = false;
    {
        TLock lock(LinesLock());
        applied =
            redo ? undo_.Redo(lines_, caretLine_, caretCol_) : undo_.Undo(lines_, caretLine_, caretCol_);
    }
    if (applied) {
        CloseCompletion();
        typingRun_ = false;
        SetCaret(undo_.CaretLine(), undo_.CaretCol());
        // A selection over text that the step replaced would mark something else now.
        selAnchorLine_ = selEndLine_ = caretLine_;
        selAnchorCol_ = selEndCol_ = caretCol_;
        // A step may replace any number of lines, so the whole text is highlighted again instead
        // of working out a range.
        RehighlightFrom(0);
        RequestSyntaxCheck();
        RecomputeLongest();
    }
    Repaint();
}

// ---------------------------------------------------------------- highlighting

void TSHControl::HighlightLine(std::int32_t line) {
    TLock lock(LinesLock());
    if (line < 0 || line > LastLine()) return;
    // Walk back to the nearest line with a record, then forward: no recursion over long texts.
    std::int32_t start = line;
    while (start > 0 && !lines_.ExistingLineInfo(start - 1))
        --start;
    for (std::int32_t i = start; i <= line; ++i) {
        TZeilenInformation& info = lines_.LineInfo(i);
        bool inComment = false;
        std::int32_t nextIndent = 0;
        if (i > 0) {
            const TZeilenInformation& previous = lines_.LineInfo(i - 1);
            inComment = previous.InComment;
            nextIndent = previous.NextIndent;
        }
        // The hook works on a copy because it may rewrite the line with a new indentation. It
        // returns by how many columns the text moved, and with 0 the stored line is left alone.
        std::string text = lines_.Text(i);
        const std::int32_t change = highlightHook_(text, inComment, info, nextIndent);
        if (change != 0) lines_.SetText(i, std::move(text));
        // Keeps the caret at the same character when its line is re-indented. The new text must be
        // stored first, since SetCaret cuts the column to the line's length.
        if (i == caretLine_ && change != 0) SetCaret(i, caretCol_ + change);
    }
}

// Highlights every line to the end without stopping early, for changes whose extent is unknown.
void TSHControl::RehighlightFrom(std::int32_t line) {
    TLock lock(LinesLock());
    for (std::int32_t i = std::max(line, 0); i <= LastLine(); ++i)
        HighlightLine(i);
}

// Highlights the given lines and then goes on for as long as a line hands a different state to the
// next one. Typing the start of a comment thus reaches down to the line where the old and new
// states agree again, while an ordinary edit stops right after the range.
void TSHControl::RehighlightRange(std::int32_t first, std::int32_t last) {
    TLock lock(LinesLock());
    last = std::min(last, LastLine());
    first = std::max(first, 0);
    // The lines of the range that have no record yet. A paint in the middle of the walk (the caret
    // following a re-indented line may scroll the view) can give them one, highlighted from the new
    // state; the line after them still holds what it was highlighted from before, so they count as
    // changed all the same.
    std::vector<bool> fresh;
    for (std::int32_t i = first; i <= last; ++i)
        fresh.push_back(lines_.ExistingLineInfo(i) == nullptr);
    std::int32_t i = first;
    bool changed = true;
    while (i <= LastLine() && (i <= last || changed)) {
        const bool isFresh = i <= last && fresh[static_cast<std::size_t>(i - first)];
        if (const TZeilenInformation* info = isFresh ? nullptr : lines_.ExistingLineInfo(i)) {
            // Copied out first because HighlightLine overwrites this record; the comparison
            // afterwards needs the old values.
            const std::int32_t nextIndent = info->NextIndent;
            const bool inComment = info->InComment;
            HighlightLine(i);
            const TZeilenInformation& now = lines_.LineInfo(i);
            changed = now.NextIndent != nextIndent || now.InComment != inComment;
        } else {
            HighlightLine(i);
            // There is no old state to compare with, so the line after it is highlighted as well.
            changed = true;
        }
        ++i;
    }
}

// Gives the column where a line's text starts, highlighting the line first if needed. It may
// therefore rewrite the line and move the caret.
std::int32_t TSHControl::LineIndent(std::int32_t line) {
    TLock lock(LinesLock());
    if (line < 0 || line > LastLine()) return 0;
    if (!lines_.ExistingLineInfo(line)) RehighlightRange(line, line);
    return lines_.LineInfo(line).Indent;
}

// ---------------------------------------------------------------- geometry and scroll bars

void TSHControl::SetFontSize(std::int32_t size) {
    // Sizes below 10 are ignored and the old size stays.
    if (size > 9) fontSize_ = size;
    Resize(width_, height_);
}

void TSHControl::ComputeMetrics() {
    // All heights follow from the font size: size 10 gives a line height of 16 and a spacing of 1,
    // size 18 gives 24 and 8 / 4 + 1 = 3.
    lineHeight_ = fontSize_ + 6;
    lineSpacing_ = (lineHeight_ - 16) / 4 + 1;
    charSpacing_ = 0;
    // Measuring is repeated only for a new size. Without a canvas metricsFontSize_ stays as it is,
    // so the measurement is made up for on a later call.
    if (HasCanvas() && metricsFontSize_ != fontSize_) {
        metricsFontSize_ = fontSize_;
        TCanvas& canvas = *host_->Canvas();
        canvas.Font = TFont{"Courier New", fontSize_, 0, kBlack};
        charWidth_ = std::max(canvas.TextWidth("W"), 1);
        // A fixed-pitch font whose runs are exactly as wide as their cells may be drawn run by run.
        canvas.Font.Style = FontBold;
        fixedRuns_ = canvas.TextWidth("WWWWWWWWWWWWWWWWWWWW") == 20 * charWidth_ &&
                     canvas.TextWidth("W") == charWidth_;
        canvas.Font.Style = 0;
        // Narrow and wide letters mixed must fill the same cells; in a proportional font the i is
        // narrower, and characters are then drawn one at a time.
        fixedRuns_ = fixedRuns_ && canvas.TextWidth("iWiWiWiWiWiWiWiWiWiW") == 20 * charWidth_;
    }
    visibleCols_ = std::max((width_ - leftMargin_ - rightMargin_ - 4) / charWidth_, 0);
    visibleRows_ = std::max((height_ - topMargin_ - bottomMargin_) / RowPitch(), 0);
}

// Decides which bars the text needs and updates their range and position. LayoutScrollBars then
// shows or hides them; it runs last because the tests here compare with the old visibility.
void TSHControl::UpdateScrollBars(bool force) {
    ComputeMetrics();
    const bool hNeeded = visibleCols_ < longestLine_;
    if (hNeeded && !hBar_.Visible) {
        hBar_.Position = 0;
        hBar_.Min = 0;
        hBar_.Max = longestLine_ - 1;
        hBar_.PageSize = visibleCols_;
        hBar_.LargeStep = visibleCols_ - 1;
        // Starting from position 0, this moves the new bar to the column where the view already
        // stands.
        SetBarPosition(hBar_, leftCol_, false);
    } else if (!hNeeded && hBar_.Visible) {
        // The longest line fits now, so the view goes back to column 0 before the bar disappears;
        // otherwise the text would stay shifted with no bar to bring it back.
        SetBarPosition(hBar_, 0, false);
        hBar_.PageSize = 1;
    }
    const std::int32_t count = lines_.Count();
    const bool vNeeded = visibleRows_ < count;
    if (vNeeded && vBar_.Visible) {
        vBar_.PageSize = visibleRows_;
        vBar_.Max = count - 1;
    } else if (vNeeded) {
        vBar_.Position = 0;
        vBar_.Min = 0;
        vBar_.Max = count - 1;
        vBar_.PageSize = visibleRows_ - 1;
        vBar_.LargeStep = visibleRows_ - 1;
        SetBarPosition(vBar_, topLine_, true);
    } else if (vBar_.Visible) {
        SetBarPosition(vBar_, 0, true);
        vBar_.PageSize = 1;
    }
    if (host_) host_->ScrollBarsChanged();
    if (hNeeded != hBar_.Visible || vNeeded != vBar_.Visible || force) {
        LayoutScrollBars(vNeeded, hNeeded);
        // The margins have changed and with them the number of visible cells, so the caret's line
        // may have to be scrolled into view again.
        SetCaret(caretLine_, caretCol_);
    }
}

// Sets a bar's position from the program with the effect of a user's move: the view scrolls along.
// An unchanged position returns early and paints nothing.
void TSHControl::SetBarPosition(TScrollBarState& bar, std::int32_t position, bool vertical) {
    position = std::clamp(position, bar.Min, bar.MaxPosition());
    if (position == bar.Position) return;
    bar.Position = position;
    // What the bar's change event does.
    if (vertical)
        VerticalScrolled(position);
    else
        HorizontalScrolled(position);
}

void TSHControl::LayoutScrollBars(bool verticalShown, bool horizontalShown) {
    const std::int32_t W = width_;
    const std::int32_t H = height_;
    const std::int32_t S = ScrollBarSize;
    // Compared before the fields are overwritten below, since a repaint is due only when a bar
    // comes or goes.
    const bool changed = verticalShown != vBar_.Visible || horizontalShown != hBar_.Visible;
    // When both bars are shown, the lower one leaves the corner free. At width 400 and a bar size
    // of 16 it spans 3 to 381 and the vertical one starts at 382; alone it reaches to 398.
    const std::int32_t hWidth = verticalShown ? W - 2 - S - 4 : W - 2 - 3;
    hBarRect_ = {3, H - 2 - S, 3 + hWidth, H - 2};
    hBar_.Visible = horizontalShown;
    // The bars take their space from the margins, so ComputeMetrics counts fewer rows and columns
    // on its next call.
    bottomMargin_ = horizontalShown ? bottomMarginBase_ + S : bottomMarginBase_;
    if (horizontalShown)
        vBarRect_ = {W - S - 2, 3, W - 2, 3 + H - 2 - S - 3 - 1};
    else
        vBarRect_ = {W - S - 2 - 1, 3, W - 2 - 1, 3 + H - 2 - 3};
    vBar_.Visible = verticalShown;
    rightMargin_ = verticalShown ? rightMarginBase_ + S + 1 : rightMarginBase_;
    if (host_) host_->ScrollBarsChanged();
    if (changed) Repaint();
}

// Finds the longest line by scanning the whole text, which is needed after a deletion because the
// longest line may be gone.
void TSHControl::RecomputeLongest() {
    hBar_.Position = std::clamp(leftCol_, hBar_.Min, hBar_.MaxPosition());
    std::size_t longestSize = 0;
    {
        TLock lock(LinesLock());
        for (std::int32_t i = 0, count = lines_.Count(); i < count; ++i)
            longestSize = std::max(longestSize, lines_.Text(i).size());
    }
    const auto longest = static_cast<std::int32_t>(longestSize);
    if (longest != longestLine_) {
        longestLine_ = longest;
        if (longest > visibleCols_) hBar_.Max = longest - 1;
        if (host_) host_->ScrollBarsChanged();
    }
}

// Cheaper than RecomputeLongest, as it looks at a single line. It can only raise the maximum; a
// line that became shorter needs the full scan.
void TSHControl::UpdateLongest(std::int32_t line) {
    hBar_.Position = std::clamp(leftCol_, hBar_.Min, hBar_.MaxPosition());
    const std::int32_t length = LineLength(line);
    if (length > longestLine_) {
        longestLine_ = length;
        if (length > visibleCols_) hBar_.Max = length - 1;
        if (host_) host_->ScrollBarsChanged();
    }
}

// ---------------------------------------------------------------- painting

void TSHControl::Invalidate() {
    if (host_) host_->Invalidate();
}

// Draws the frame, the strips outside the rows and then all visible rows. Nothing is drawn without
// a canvas or at 30 pixels or less in either direction.
void TSHControl::Paint() {
    if (width_ < 31 || height_ <= 30 || !HasCanvas()) return;
    if (host_) host_->ScrollBarsChanged();
    TCanvas& canvas = *host_->Canvas();
    const std::int32_t W = width_;
    const std::int32_t H = height_;
    canvas.Pen = TPen{};
    auto hline = [&](std::int32_t x0, std::int32_t x1, std::int32_t y, TColor c) {
        canvas.Brush = TBrush{c, TBrushStyle::Solid};
        canvas.FillRect({x0, y, x1, y + 1});
    };
    auto vline = [&](std::int32_t x, std::int32_t y0, std::int32_t y1, TColor c) {
        canvas.Brush = TBrush{c, TBrushStyle::Solid};
        canvas.FillRect({x, y0, x + 1, y1});
    };
    // Sunken frame: outer gray and white, inner black and 3-D light.
    hline(0, W, 0, kGray);
    vline(0, 0, H, kGray);
    hline(0, W, H - 1, kWhite);
    vline(W - 1, 0, H, kWhite);
    hline(1, W - 1, 1, kBlack);
    vline(1, 1, H - 1, kBlack);
    hline(1, W - 1, H - 2, k3DLight);
    vline(W - 2, 1, H - 1, k3DLight);
    // Comes before the rows are painted, because PaintRows runs up to visibleRows_, which depends
    // on the current size and margins.
    ComputeMetrics();
    // The strip above the first row and right of the text belong to no row.
    canvas.Brush = TBrush{backColor_, TBrushStyle::Solid};
    canvas.FillRect({leftMargin_, 2, W - 2, topMargin_});
    canvas.FillRect({W - rightMargin_, 2, W - 2, H - 2});
    canvas.FillRect({2, H - bottomMargin_, W - 2, H - 2});
    PaintRows(0);
}

// Paints from the given row down to the last visible one; a negative start counts as 0.
void TSHControl::PaintRows(std::int32_t firstRow) {
    if (width_ < 31 || height_ <= 30 || !HasCanvas()) return;
    // Painting over an inverted caret would erase it while caretShown_ still says it is there, and
    // the next toggle would leave a stray mark.
    HideCaret();
    {
        TLock lock(LinesLock());
        // One copy serves all rows of this pass, and a later PaintRow on its own uses it again.
        paintErrors_ = errorList_ ? errorList_->Items() : std::vector<TFehler>{};
        for (std::int32_t r = std::max(firstRow, 0); r < visibleRows_; ++r)
            PaintRow(r);
    }
    ShowCaret();
    Invalidate();
}

// The end column is excluded: a selection from column 2 to 5 in one line covers columns 2, 3 and
// 4.
bool TSHControl::InSelection(const TTextRange& sel, std::int32_t line, std::int32_t col) const {
    if (line < sel.FirstLine || line > sel.LastLine) return false;
    if (line == sel.FirstLine && col < sel.FirstCol) return false;
    if (line == sel.LastLine && col >= sel.LastCol) return false;
    return true;
}

bool TSHControl::BreakInSelection(const TTextRange& sel, std::int32_t line) const {
    // The line break belongs to the selection on every selected line but the last; PaintRow then
    // colors the rest of the row as selected.
    return line >= sel.FirstLine && line < sel.LastLine;
}

void TSHControl::SetStyleFont(TCanvas& canvas, char style) {
    switch (style) {
    case StyleKeyword:
        canvas.Font.Style = FontBold;
        canvas.Font.Color = kBlack;
        break;
    case StyleString:
    case StyleNumber:
        canvas.Font.Style = 0;
        canvas.Font.Color = LiteralColor;
        break;
    case StylePlain:
        canvas.Font.Style = 0;
        canvas.Font.Color = kBlack;
        break;
    case StyleComment:
        canvas.Font.Style = FontItalic;
        canvas.Font.Color = CommentColor;
        break;
    default: break; // the previous character's font stays
    }
}

void TSHControl::DrawGutterImage(TCanvas& canvas, std::int32_t index, std::int32_t x, std::int32_t y) {
    if (index < 0 || index >= static_cast<std::int32_t>(gutterImages_.size())) return;
    const TGutterImage& image = gutterImages_[static_cast<std::size_t>(index)];
    for (std::int32_t py = 0; py < image.Height; ++py)
        for (std::int32_t px = 0; px < image.Width; ++px) {
            // Pixels are stored row by row as ARGB: in an image 12 wide, row 2 and column 3 are at
            // 2 * 12 + 3 = 27. Less than half opaque counts as transparent and leaves the
            // background.
            const std::uint32_t argb = image.Pixels[static_cast<std::size_t>(py * image.Width + px)];
            if ((argb >> 24) < 128) continue;
            canvas.SetPixel(x + px, y + py, Rgb(argb >> 16 & 0xFF, argb >> 8 & 0xFF, argb & 0xFF));
        }
}

// Paints one row completely: gutter, background, text and markers. Callers hide the caret first,
// since the row is drawn over it.
void TSHControl::PaintRow(std::int32_t r) {
    if (!HasCanvas() || r < 0 || r >= visibleRows_) return;
    TCanvas& canvas = *host_->Canvas();
    const std::int32_t pitch = RowPitch();
    const std::int32_t rowTop = topMargin_ + r * pitch;
    // The text starts lineSpacing_ below the top of the row, while the background of the text area
    // fills the whole pitch so that rows join without gaps.
    const std::int32_t y = rowTop + lineSpacing_;
    const std::int32_t d = topLine_ + r;
    const std::int32_t textRight = width_ - rightMargin_;
    const std::int32_t cell = charWidth_ + charSpacing_;
    canvas.Pen = TPen{};
    // Gutter and its black edge.
    canvas.Brush = TBrush{buttonFace_, TBrushStyle::Solid};
    canvas.FillRect({2, y - 2, leftMargin_, y + lineHeight_ + 2});
    canvas.Brush.Color = kBlack;
    canvas.FillRect({leftMargin_ - 3, y - 2, leftMargin_ - 2, y + lineHeight_ + 2});
    auto fillText = [&](std::int32_t x0, TColor color) {
        if (x0 >= textRight) return;
        canvas.Brush = TBrush{color, TBrushStyle::Solid};
        canvas.FillRect({x0, rowTop, textRight, rowTop + pitch});
    };
    if (d > LastLine()) {
        fillText(leftMargin_, backColor_);
    } else {
        // Highlighting happens here on demand, and it must come before the references below are
        // taken because it may rewrite the line.
        if (!lines_.ExistingLineInfo(d)) HighlightLine(d);
        const std::string& text = lines_.Text(d);
        const TZeilenInformation& info = lines_.LineInfo(d);
        const TColor rowColor = info.LineColor != NoLineColor ? info.LineColor : backColor_;
        const TTextRange sel = OrderedSelection();
        const bool breakSelected = BreakInSelection(sel, d);
        const std::int32_t length = static_cast<std::int32_t>(text.size());
        // The line is empty or scrolled out to the left, so the row needs only one color.
        if (length <= leftCol_) {
            fillText(leftMargin_, breakSelected ? SelectionColor : rowColor);
        } else {
            canvas.Font = TFont{"Courier New", fontSize_, 0, kBlack};
            // With leftCol_ 10, 80 visible columns and a length of 50, this is the smaller of 89
            // and 49, so the loop ends with the text.
            const std::int32_t lastCol = std::min(leftCol_ + visibleCols_ - 1, length - 1);
            std::int32_t i = leftCol_;
            while (i <= lastCol) {
                // A run of characters with one style and one selection state.
                const bool selected = InSelection(sel, d, i);
                const char style = static_cast<std::size_t>(i) < info.Styles.size()
                                       ? info.Styles[i]
                                       : static_cast<char>(StylePlain);
                std::int32_t end = i + 1;
                // A control character (a Tab from another editor) is one cell wide here, but the font
                // would widen it inside a run and push the rest of the run out of its cells.
                const auto isControl = [&](std::int32_t at) {
                    return static_cast<unsigned char>(text[static_cast<std::size_t>(at)]) < 32;
                };
                if (fixedRuns_ && !isControl(i))
                    while (end <= lastCol && !isControl(end) && InSelection(sel, d, end) == selected &&
                           (static_cast<std::size_t>(end) < info.Styles.size()
                                ? info.Styles[end]
                                : static_cast<char>(StylePlain)) == style)
                        ++end;
                const std::int32_t x = leftMargin_ + (i - leftCol_) * cell;
                const std::int32_t xEnd = leftMargin_ + (end - leftCol_) * cell;
                canvas.Brush = TBrush{selected ? SelectionColor : rowColor, TBrushStyle::Solid};
                // One pixel more on each outer side: at the left edge this covers the pixel before
                // the text, where the caret at that cell also draws.
                canvas.FillRect({i == leftCol_ ? x - 1 : x, rowTop, xEnd + 1, rowTop + pitch});
                SetStyleFont(canvas, style);
                // White is only for this run. Putting the style's own color back matters because
                // an unknown style code keeps the font of the run before it.
                const TColor styleColor = canvas.Font.Color;
                if (selected) canvas.Font.Color = kWhite;
                // The background is already filled, so the text is drawn without one of its own.
                canvas.Brush.Style = TBrushStyle::Clear;
                if (fixedRuns_) {
                    canvas.TextOut(x, y,
                                   std::string_view(text).substr(static_cast<std::size_t>(i),
                                                                 static_cast<std::size_t>(end - i)));
                } else {
                    canvas.TextOut(x, y, std::string_view(text).substr(static_cast<std::size_t>(i), 1));
                }
                canvas.Font.Color = styleColor;
                i = end;
            }
            // Starts one pixel further right because the last run's background already reaches
            // there. If the line break is selected, the rest of the row shows it.
            fillText(leftMargin_ + (lastCol + 1 - leftCol_) * cell + 1,
                     breakSelected ? SelectionColor : rowColor);
        }
        if (info.Breakpoint) DrawGutterImage(canvas, ImageBreakpoint, 17, y);
        for (const TFehler& error : paintErrors_) {
            if (error.Line != d) continue;
            DrawGutterImage(canvas, ImageError, 3, y);
            const std::int32_t c = error.Column;
            // Error columns are 1-based: with leftCol_ 0, column 5 is marked at cell 4. Columns
            // outside the view get no mark, though the gutter still shows the error.
            if (leftCol_ < c && c <= leftCol_ + visibleCols_)
                DrawGutterImage(canvas, ImageErrorColumn,
                                leftMargin_ + charSpacing_ + (c - 1 - leftCol_) * cell, y - 1);
        }
    }
    // The height is seldom a multiple of the pitch, so the last row also fills the strip that
    // remains below it, gutter and black edge included.
    if (r == visibleRows_ - 1) {
        const std::int32_t below = rowTop + pitch;
        const std::int32_t bottom = height_ - bottomMargin_;
        if (below < bottom) {
            canvas.Brush = TBrush{backColor_, TBrushStyle::Solid};
            canvas.FillRect({leftMargin_, below, textRight, bottom});
            canvas.Brush.Color = buttonFace_;
            canvas.FillRect({2, below, leftMargin_, bottom});
            canvas.Brush.Color = kBlack;
            canvas.FillRect({leftMargin_ - 3, below, leftMargin_ - 2, bottom});
        }
    }
}

// ---------------------------------------------------------------- printing

void TSHControl::Print(bool selectionOnly, bool lineNumbers) {
    // Without a factory there is no printer to print on, and the call has no effect.
    if (!printerFactory_) return;
    // The printer lives for this one job and is destroyed even when a TPrintError passes through
    // to the caller.
    const std::unique_ptr<TPrinter> printer = printerFactory_();
    if (printer) Print(*printer, selectionOnly, lineNumbers);
}

void TSHControl::Print(TPrinter& printer, bool selectionOnly, bool lineNumbers) {
    // An empty selection prints nothing, and the printer is not touched.
    if (selectionOnly && !HasSelection()) return;
    const TTextRange sel = OrderedSelection();
    TPrintRange range;
    range.SelectionOnly = selectionOnly;
    range.From = {sel.FirstLine, sel.FirstCol};
    range.To = {sel.LastLine, sel.LastCol};
    // The formatter may re-indent a line that is highlighted for the first time during the job;
    // going through HighlightLine shifts the caret along with it.
    PrintLines(printer, lines_, range, lineNumbers, [this](int line) { HighlightLine(line); });
}

} // namespace qor
