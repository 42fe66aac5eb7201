/*
 * Offers completions while a program is typed: the attributes and methods of an object after ".",
 * or the known types after ":" in a declaration. CompletionAfterEdit starts a search with
 * FindCompletions when no list is open and otherwise narrows the open list with
 * RefilterCompletion. The proposals lie in two vectors; items_ points at those that match filter_,
 * and selected_ is an index into items_, or -1. AcceptProposal passes the chosen text to the
 * editor. Attach has to come first, since without an editor nothing is shown.
 */
#include "editor/UCodeComplete.h"

#include "base/UCp1252.h"
#include "base/UCriticalSections.h"
#include "frontend/UConstants.h"
#include "runtime/UNameFolding.h"
#include "runtime/UObjekt.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace qor {

namespace {

constexpr std::array<std::string_view, 5> BasicTypes = {"Boolean", "Integer", "Real", "Char", "String"};

// The characters a declaration line may hold besides "," and ":".
bool IsNameChar(char c) {
    static constexpr std::string_view umlauts = "ÄÖÜßäöü"_cp;
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
           umlauts.find(c) != std::string_view::npos;
}

// A declaration being typed ("a,b: Typ" without blanks) and its first name.
bool IsDeclarationLine(const std::string& line) {
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return c == ',' || c == ':' || IsNameChar(c); });
}

std::string FirstName(const std::string& line) {
    const std::size_t from = line.find_first_not_of(' ');
    if (from == std::string::npos) return {};
    const std::size_t to = line.find_first_of(" ,.:", from);
    return line.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

bool StartsWithFolded(std::string_view name, std::string_view prefix) {
    return name.size() >= prefix.size() && SameNameFolded(name.substr(0, prefix.size()), prefix);
}

} // namespace

TCodeComplete::TCodeComplete() {
    // Filled once and left unchanged afterwards, so pointers from items_ into this vector stay
    // valid. Classes come before the basic types.
    for (const auto& prototype : factory_.Prototypes())
        typeProposals_.push_back({ProposalClass, false, prototype->Name(), {}});
    for (std::string_view type : BasicTypes)
        typeProposals_.push_back({ProposalBasicType, false, std::string(type), {}});
}

void TCodeComplete::Attach(TPublishedSpace publishedSpace, TCompletionEditor* editor) {
    publishedSpace_ = std::move(publishedSpace);
    editor_ = editor;
}

// ---- proposals --------------------------------------------------------------------------------------

std::int32_t TCodeComplete::FindCompletions(const std::string& line, std::int32_t col) {
    // Held for the whole search, which is why GatherMembersLocked is called below rather than
    // GatherMembers, which takes the lock itself.
    std::lock_guard<TCriticalSection> guard(DeclarationsLock());
    std::int32_t result = -1;
    if (col <= 1) return result;
    // a counts 1-based: the character at a is line[a - 1].
    std::int32_t a = std::min(col, static_cast<std::int32_t>(line.size()));
    std::string word;
    // Collects the typed word back to the nearest "." or ":". For "obj.fa" with col 6 the word is
    // "fa" and a ends at 4, so "obj." is searched and the result is 5, the 1-based column where
    // the word begins.
    while (a > 0 && line[a - 1] != '.' && line[a - 1] != ':') {
        word.insert(word.begin(), line[a - 1]);
        --a;
    }
    if (a > 1 && line[a - 1] == '.') {
        if (GatherMembersLocked(line.substr(0, a))) result = a + 1;
    } else if (a > 1 && line[a - 1] == ':') {
        const TVarSpace* space = publishedSpace_ ? publishedSpace_() : nullptr;
        // Types are offered only while the declaration is new: the whole line holds nothing but
        // names, commas and colons, with no blank, and its first name is not yet known. "a,b:In"
        // qualifies as long as a is unknown.
        if (space != nullptr && IsDeclarationLine(line) && space->Lookup(FirstName(line)) == nullptr) {
            ShowTypes();
            result = a + 1;
        }
    }
    if (result >= 0) {
        // Both searches leave an empty filter, so the word typed so far has to be applied
        // afterwards. The result stays non-negative even when nothing matches; ShowCompletion then
        // finds no items.
        filter_ = word;
        ApplyFilter();
    }
    return result;
}

bool TCodeComplete::GatherMembers(const std::string& text) {
    std::lock_guard<TCriticalSection> guard(DeclarationsLock());
    return GatherMembersLocked(text);
}

std::string TCodeComplete::TypeOf(const TParameter& parameter) const {
    if (parameter.Kind == ValueKind::Objekt) {
        const TObjekt* prototype = factory_.FindPrototypeById(parameter.ClassId);
        return prototype != nullptr ? std::string(prototype->TypeName()) : std::string();
    }
    return std::string(KindName(parameter.Kind));
}

std::string TCodeComplete::MethodDescription(const TMethode& method) const {
    // Parameters a and b of type T with result R give "(a: T,b: T):R"; no parameters and no result
    // give "( )".
    std::string description = "(";
    for (std::size_t i = 0; i < method.Parameters.size(); ++i) {
        if (i > 0) description += ',';
        description += method.Parameters[i].Name + ": " + TypeOf(method.Parameters[i]);
    }
    if (method.Parameters.empty()) description += ' ';
    description += ')';
    if (method.Result) description += ":" + TypeOf(*method.Result);
    return description;
}

bool TCodeComplete::GatherMembersLocked(const std::string& text) {
    // The caller holds DeclarationsLock. A failed search leaves the former proposals in place;
    // just path_ is lost.
    path_.clear();
    if (text.size() < 2) return false;
    // The chain of names before the last ".", walked from the right.
    auto a = static_cast<std::int32_t>(text.size());
    // For "x:=a.b." the first round takes "b", the second "a", and "=" ends the walk, so path_ is
    // {a, b}.
    while (a > 1 && text[a - 1] == '.') {
        std::int32_t p = a - 1;
        std::string name;
        while (p > 0 && IsLetterOrDigit(text[p - 1])) {
            name.insert(name.begin(), text[p - 1]);
            --p;
        }
        // A number such as "3." or a call such as "f()." is no chain of names.
        if (name.empty() || IsDigit(name.front())) return false;
        path_.insert(path_.begin(), std::move(name));
        a = p;
    }
    if (path_.empty()) return false;

    const TVarSpace* space = publishedSpace_ ? publishedSpace_() : nullptr;
    if (space == nullptr) return false;
    const TVariant* variable = space->Lookup(path_.front());
    if (variable == nullptr || variable->Kind() != ValueKind::Objekt || variable->AsObject() == nullptr)
        return false;
    // The object in the variable only tells the class; the search goes on from that class's
    // prototype.
    const TObjekt* current = factory_.FindPrototypeById(variable->AsObject()->ClassId());
    // Starts at 1, since path_[0] was the variable. Each further name must be an attribute of an
    // object kind.
    for (std::size_t i = 1; current != nullptr && i < path_.size(); ++i) {
        const TAttribut* attribute = current->FindAttribute(path_[i]);
        if (attribute == nullptr || attribute->Value.Kind() != ValueKind::Objekt) return false;
        // A prototype's object attribute may hold no object yet; its class says what it would hold.
        current = attribute->Object() != nullptr ? attribute->Object()
                                                 : factory_.FindPrototypeById(attribute->ClassId);
    }
    if (current == nullptr) return false;

    items_.clear(); // they point into the proposals rebuilt here
    selected_ = -1;
    memberProposals_.clear();
    for (const auto& attribute : current->Attributes()) {
        if (attribute->Hidden) continue;
        TVorschlag proposal{ProposalAttribute, false, attribute->Name, {}};
        if (attribute->Value.Kind() == ValueKind::Objekt) {
            const std::int32_t classId =
                attribute->Object() != nullptr ? attribute->Object()->ClassId() : attribute->ClassId;
            if (const TObjekt* prototype = factory_.FindPrototypeById(classId))
                proposal.Description = prototype->Name();
        } else {
            proposal.Description = std::string(KindName(attribute->Value.Kind()));
        }
        memberProposals_.push_back(std::move(proposal));
    }
    for (const auto& method : current->Methods()) {
        if (method->Hidden) continue;
        memberProposals_.push_back(
            {ProposalMethod, !method->Parameters.empty(), method->Name, MethodDescription(*method)});
    }
    filter_.clear();
    currentProposals_ = &memberProposals_;
    ApplyFilter();
    return true;
}

void TCodeComplete::ShowTypes() {
    currentProposals_ = &typeProposals_;
    filter_.clear();
    ApplyFilter();
}

bool TCodeComplete::ApplyFilter() {
    items_.clear();
    selected_ = -1;
    if (currentProposals_ != nullptr)
        for (const TVorschlag& proposal : *currentProposals_)
            if (StartsWithFolded(proposal.Name, filter_)) items_.push_back(&proposal);
    // A new filter puts the selection back on the first match; -1 stays when there is none. The
    // view is told in both cases.
    if (!items_.empty()) selected_ = 0;
    if (view_ != nullptr) view_->ItemsChanged();
    return !items_.empty();
}

void TCodeComplete::SelectNext() {
    if (selected_ < 0 || selected_ + 1 >= static_cast<std::int32_t>(items_.size())) return;
    ++selected_;
    if (view_ != nullptr) view_->ItemsChanged();
}

void TCodeComplete::SelectPrevious() {
    if (selected_ <= 0) return;
    --selected_;
    if (view_ != nullptr) view_->ItemsChanged();
}

std::string TCodeComplete::GetInsertion() const {
    if (selected_ < 0 || selected_ >= static_cast<std::int32_t>(items_.size())) return {};
    const TVorschlag& proposal = *items_[static_cast<std::size_t>(selected_)];
    if (proposal.ProposalKind != ProposalMethod) return proposal.Name;
    // With parameters the bracket is left open for them to be typed; without, the call is
    // complete.
    return proposal.Name + (proposal.HasParameters ? "(" : "()");
}

// ---- the editor's side ------------------------------------------------------------------------------

std::string TCodeComplete::CaretLineText() const {
    // The text is returned as a copy, so this lock is free again before FindCompletions takes
    // DeclarationsLock. editor_ must be set.
    std::lock_guard<TCriticalSection> guard(LinesLock());
    const TTextModel& lines = editor_->Lines();
    const std::int32_t line = editor_->CaretLine();
    return line >= 0 && line < lines.Count() ? lines.Text(line) : std::string();
}

void TCodeComplete::CompletionAfterEdit() {
    if (editor_ == nullptr) return;
    const std::string line = CaretLineText();
    const std::int32_t col = editor_->CaretCol();
    // A "." just typed starts a new chain.
    if (col > 0 && static_cast<std::int32_t>(line.size()) >= col && line[col - 1] == '.') HideCompletion();
    // An open list is only narrowed; declarations are not searched again and completionStart_
    // keeps its value.
    if (shown_) {
        RefilterCompletion();
        return;
    }
    completionStart_ = FindCompletions(line, col);
    if (completionStart_ >= 0) ShowCompletion();
}

void TCodeComplete::ShowCompletion() {
    if (items_.empty() || editor_ == nullptr) {
        shown_ = false;
        return;
    }
    // With a margin of 30, start 5, left column 1 and characters 8 wide, x is 30 + 4 * 8 + 1 = 63.
    // The list hangs below the caret's row, hence the + 1 on CaretRow.
    const std::int32_t x =
        editor_->LeftMargin() + (completionStart_ - editor_->LeftCol()) * editor_->CharWidth() + 1;
    const std::int32_t y = (editor_->CaretRow() + 1) * (editor_->LineHeight() + editor_->LineSpacing()) +
                           editor_->TopMargin() + 1;
    if (view_ != nullptr) view_->ShowAt(x, y);
    shown_ = true;
}

void TCodeComplete::HideCompletion() {
    if (view_ != nullptr) view_->HideView();
    shown_ = false;
}

void TCodeComplete::RefilterCompletion() {
    if (editor_ == nullptr) return;
    const std::string previousFilter = filter_;
    const std::int32_t col = editor_->CaretCol();
    // completionStart_ - 1 is the caret position right after the "." or ":"; further left the
    // caret is outside the word.
    if (col < completionStart_ - 1) {
        HideCompletion();
        return;
    }
    const std::string line = CaretLineText();
    // With completionStart_ 5, "obj.fa" and col 6 this takes bytes 4 and 5, "fa". Both ends are
    // cut to the line's length, as the line may have become shorter.
    const std::size_t from =
        std::min<std::size_t>(static_cast<std::size_t>(completionStart_ - 1), line.size());
    const std::size_t to = std::min<std::size_t>(static_cast<std::size_t>(col), line.size());
    const std::string word = to > from ? line.substr(from, to - from) : std::string();
    if (!word.empty() && word.back() == ' ') {
        HideCompletion();
        return;
    }
    // An unchanged word is left alone, since filtering again would throw the selection back to the
    // first item.
    if (word != previousFilter) {
        filter_ = word;
        if (!ApplyFilter()) HideCompletion();
    }
}

void TCodeComplete::AcceptProposal() {
    if (editor_ == nullptr) return;
    const std::string text = GetInsertion();
    const std::int32_t start = completionStart_;
    HideCompletion();
    // Nothing selected inserts nothing: the typed word stays.
    if (!text.empty()) editor_->AcceptProposal(text, start);
}

void TCodeComplete::ItemClicked(std::int32_t index) {
    // An index out of range keeps the old selection. While keyPressed_ is set the call only moves
    // the selection; the flag holds for one call.
    if (index >= 0 && index < static_cast<std::int32_t>(items_.size())) selected_ = index;
    if (!keyPressed_) AcceptProposal();
    keyPressed_ = false;
}

} // namespace qor
