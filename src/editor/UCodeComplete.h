#pragma once
// Code completion without a window: what to propose after "name." (the attributes and methods of the
// object's class, over the variable space the last syntax check published) and after the ":" of a
// declaration (the classes and the basic types), the list narrowed by the word typed so far, the
// selection in it, and the editor's side: when the list opens, narrows, closes and what Enter
// inserts. The pop-up window (TFCodeComplete) only shows this list.
//
// Locks: FindCompletions and GatherMembers hold DeclarationsLock while they read the published space
// and the prototypes; the editor's caret line is read under LinesLock, never while DeclarationsLock is
// held.

#include "classes/UKlassen.h"
#include "frontend/UTextModel.h"
#include "runtime/UVariablen.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

enum TProposalKind : std::uint8_t {
    ProposalAttribute = 0,
    ProposalMethod = 1,
    ProposalBasicType = 4,
    ProposalClass = 5,
};

// One proposal of the list.
struct TVorschlag {
    std::uint8_t ProposalKind = ProposalAttribute;
    bool HasParameters = false;
    std::string Name;
    std::string Description; // shown after the name; empty for classes and basic types
};

// What completion needs of the editor it serves.
class TCompletionEditor {
public:
    virtual ~TCompletionEditor() = default;
    virtual const TTextModel& Lines() const = 0;
    virtual std::int32_t CaretLine() const = 0;
    virtual std::int32_t CaretCol() const = 0;
    // Replaces the word from the 1-based completionStart up to the caret, and the rest of an
    // identifier right of the caret, by text, as one undo step; the caret goes after text.
    virtual void AcceptProposal(std::string_view text, std::int32_t completionStart) = 0;
    // Where the pop-up goes, in the editor's own pixels: under the caret row, at the word's start.
    virtual std::int32_t LeftMargin() const = 0;
    virtual std::int32_t TopMargin() const = 0;
    virtual std::int32_t LeftCol() const = 0;
    virtual std::int32_t CharWidth() const = 0;
    virtual std::int32_t LineHeight() const = 0;
    virtual std::int32_t LineSpacing() const = 0;
    virtual std::int32_t CaretRow() const = 0;
};

// The pop-up as the logic sees it.
class TCompletionView {
public:
    virtual ~TCompletionView() = default;
    // Show with the top-left corner at the editor point (x, y); the keyboard focus stays with (or goes
    // back to) the editor.
    virtual void ShowAt(std::int32_t x, std::int32_t y) = 0;
    virtual void HideView() = 0;
    // The shown items or the selected one changed.
    virtual void ItemsChanged() = 0;
};

// The published space of the last finished check, or none; read under DeclarationsLock.
using TPublishedSpace = std::function<const TVarSpace*()>;

class TCodeComplete {
public:
    // Builds the type proposals: every class of the factory, then the five basic types.
    TCodeComplete();
    TCodeComplete(const TCodeComplete&) = delete;
    TCodeComplete& operator=(const TCodeComplete&) = delete;

    void Attach(TPublishedSpace publishedSpace, TCompletionEditor* editor);
    void SetView(TCompletionView* view) { view_ = view; }

    // --- the proposals ---
    // line and the caret column; the 1-based start of the word to complete, or -1 for no proposals.
    std::int32_t FindCompletions(const std::string& line, std::int32_t col);
    // text: the line up to and including its last "."; false when the chain does not lead to an object.
    bool GatherMembers(const std::string& text);
    void ShowTypes();
    // Fills the shown items from the current proposals that start with Filter (A-Z folded).
    bool ApplyFilter();
    void SelectNext();
    void SelectPrevious();
    // "(" parameters ")" and ":" result type, as the list shows it after a method's name.
    std::string MethodDescription(const TMethode& method) const;
    // The selected name; a method gets "(" when it has parameters, "()" otherwise.
    std::string GetInsertion() const;

    const std::vector<const TVorschlag*>& Items() const { return items_; }
    // Index of the selected item, -1 for none.
    std::int32_t Selected() const { return selected_; }
    const std::string& Filter() const { return filter_; }
    const std::vector<std::string>& Path() const { return path_; }
    const std::vector<TVorschlag>& TypeProposals() const { return typeProposals_; }
    const std::vector<TVorschlag>& MemberProposals() const { return memberProposals_; }
    const TKlassenFabrik& Factory() const { return factory_; }

    // --- the editor's side ---
    bool CompletionShown() const { return shown_; }
    std::int32_t CompletionStart() const { return completionStart_; }
    // After typing, after Backspace and Delete that deleted no selection, and on Tab.
    void CompletionAfterEdit();
    void ShowCompletion();
    void HideCompletion();
    // After the caret moved within the line (Left, Right) or the word changed.
    void RefilterCompletion();
    // Enter or a click: inserts the selected proposal and closes.
    void AcceptProposal();

    // A click on an item of the pop-up: accepts unless a character was just typed into the pop-up.
    void ItemClicked(std::int32_t index);
    // A character reached the pop-up itself (it passes it on to the editor).
    void SetKeyPressed(bool pressed) { keyPressed_ = pressed; }
    bool KeyPressed() const { return keyPressed_; }

private:
    bool GatherMembersLocked(const std::string& text);
    std::string TypeOf(const TParameter& parameter) const;
    std::string CaretLineText() const;

    bool keyPressed_ = false;
    TKlassenFabrik factory_;
    std::vector<std::string> path_;
    std::vector<TVorschlag> memberProposals_;
    std::vector<TVorschlag> typeProposals_;
    const std::vector<TVorschlag>* currentProposals_ = nullptr;
    TCompletionEditor* editor_ = nullptr;
    TPublishedSpace publishedSpace_;
    TCompletionView* view_ = nullptr;
    std::string filter_;
    std::vector<const TVorschlag*> items_;
    std::int32_t selected_ = -1;
    bool shown_ = false;
    std::int32_t completionStart_ = 0;
};

} // namespace qor
