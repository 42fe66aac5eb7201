/*
 * Turns program lines into trees of blocks in two steps. TBuilder's constructor reads all tokens
 * into a list and gathers the method names; Build then descends over that list, with next_ as the
 * one cursor. Build alternates between Sequence for the main program and Method for a declaration.
 * Sequence lets Statement append the boxes, and Statement returns to Sequence, mostly through
 * Body, for nested blocks. Box texts are cut from the source by ranges of token indices. The first
 * fault sets failed_, which keeps Sequence from starting further statements, so the recursion
 * unwinds with the boxes read so far.
 */
#include "structogram/UStructogram.h"

#include "frontend/UConstants.h"
#include "frontend/UScanner.h"

#include <algorithm>
#include <initializer_list>
#include <set>

namespace qor {

namespace {

struct TToken {
    TokenKind Kind = TokenKind::OEOF;
    std::int32_t From = 0; // 0-based span of Source
    // One past the last character, so To - From is the token's length.
    std::int32_t To = 0;
    std::int32_t Line = 0;
    std::int32_t Column = 0;
};

// Nesting deeper than this is no pupil's program; the limit keeps the recursion bounded.
constexpr int MaxDepth = 200;

constexpr std::string_view MissingEnd =
    "Programmende war erreicht, obwohl noch ein *wiederhole, *solange oder *wenn gefehlt hat.";

// Keywords that begin, divide or end a block: a statement or an expression never runs over one.
bool IsBlockKeyword(TokenKind kind) {
    // OEOF is in the list so that loops which stop at a block keyword also stop at the end of the
    // text.
    switch (kind) {
    case TokenKind::KFuer:
    case TokenKind::KWiederhole:
    case TokenKind::KSternWiederhole:
    case TokenKind::KImmer:
    case TokenKind::KMal:
    case TokenKind::KSolange:
    case TokenKind::KSternSolange:
    case TokenKind::KTue:
    case TokenKind::KBis:
    case TokenKind::KMethode:
    case TokenKind::KEnde:
    case TokenKind::KVar:
    case TokenKind::KWenn:
    case TokenKind::KSternWenn:
    case TokenKind::KDann:
    case TokenKind::KSonst:
    case TokenKind::KSternFuer:
    case TokenKind::OEOF: return true;
    default: return false;
    }
}

// Tokens after which an expression is complete: an operand directly behind one starts the next
// statement, as there is no separator between statements.
bool IsSimpleOperand(TokenKind kind) {
    switch (kind) {
    case TokenKind::OIdentifier:
    case TokenKind::OIntegerconst:
    case TokenKind::ORealConst:
    case TokenKind::OStringConst:
    case TokenKind::OZahlenfehler:
    case TokenKind::KWahr:
    case TokenKind::KFalsch: return true;
    default: return false;
    }
}

bool EndsOperand(TokenKind kind) {
    if (IsSimpleOperand(kind)) return true;
    // Type names count too: a declaration can end with one, and a name behind it begins the next
    // statement.
    switch (kind) {
    case TokenKind::KlammerZu:
    case TokenKind::EckigeKlammerZu:
    case TokenKind::KBoolean:
    case TokenKind::KInteger:
    case TokenKind::KReal:
    case TokenKind::KChar:
    case TokenKind::KString: return true;
    default: return false;
    }
}

bool StartsOperand(TokenKind kind) {
    // An opening parenthesis is not accepted here: behind a name it continues the expression, as
    // in a call with arguments.
    return IsSimpleOperand(kind) || kind == TokenKind::KNicht;
}

class TBuilder {
public:
    // Reads the whole program before any block is built, because a call may stand above the
    // method's declaration and Statement needs the complete set of names. The list ends with its
    // single OEOF token, which keeps Peek within bounds.
    explicit TBuilder(const std::vector<std::string>& lines) {
        scanner_.LoadLines(lines);
        for (;;) {
            scanner_.SkipBlanks();
            TToken token;
            // Taken after the blanks and before the token, so a gap between two spans tells Text
            // to put a blank there.
            token.From = scanner_.Pos() - 1;
            std::tie(token.Line, token.Column) = scanner_.GetLineCol();
            token.Kind = scanner_.NextToken();
            // Keeps the length from going negative, which Slice would cast to a huge unsigned
            // count.
            token.To = std::max(token.From, scanner_.Pos() - 1);
            if (token.Kind == TokenKind::OStop) continue;
            tokens_.push_back(token);
            if (token.Kind == TokenKind::OEOF) break;
        }
        // Names are stored in upper case and looked up the same way in Statement, so a call
        // matches in whatever case it is written.
        for (std::size_t i = 0; i + 1 < tokens_.size(); ++i)
            if (tokens_[i].Kind == TokenKind::KMethode && tokens_[i + 1].Kind == TokenKind::OIdentifier)
                methods_.insert(UpperCaseGerman(Slice(tokens_[i + 1])));
    }

    // Good for one call per builder, as the result is moved out and the cursor is not reset.
    TStructogram Build() {
        result_.Diagrams.push_back({std::string(MainDiagramTitle), 0, {}});
        // The main program goes on behind each method declaration.
        for (;;) {
            std::vector<TStructBox> part = Sequence({TokenKind::KMethode, TokenKind::KEnde}, 0);
            // Fetched anew in each round, since Method appends to Diagrams and may relocate its
            // elements.
            auto& main = result_.Diagrams.front().Body;
            main.insert(main.end(), std::make_move_iterator(part.begin()),
                        std::make_move_iterator(part.end()));
            if (failed_ || Peek().Kind == TokenKind::OEOF) break;
            if (Peek().Kind == TokenKind::KEnde) {
                Fail(Peek(), "Ende ohne Methode gefunden.");
                break;
            }
            Method();
        }
        return std::move(result_);
    }

private:
    const TToken& Peek() const { return tokens_[next_]; }
    // Stays on OEOF however often it is called. The returned reference remains valid while reading
    // goes on, because tokens_ does not change after the constructor.
    const TToken& Take() {
        const TToken& token = tokens_[next_];
        if (token.Kind != TokenKind::OEOF) ++next_;
        return token;
    }
    std::string Slice(const TToken& token) const {
        return scanner_.Source().substr(static_cast<std::size_t>(token.From),
                                        static_cast<std::size_t>(token.To - token.From));
    }
    // The tokens [from, to) as written, one blank wherever the program had space or a comment.
    std::string Text(std::size_t from, std::size_t to) const {
        std::string text;
        for (std::size_t i = from; i < to; ++i) {
            if (i > from && tokens_[i].From > tokens_[i - 1].To) text += ' ';
            text += Slice(tokens_[i]);
        }
        return text;
    }

    void Fail(const TToken& at, std::string_view message) {
        // The first fault wins; a later one would merely follow from it and point to the wrong
        // place.
        if (failed_) return;
        failed_ = true;
        result_.Error = TStructError{at.Line, at.Column, std::string(message)};
    }

    // Reads an expression: up to a block keyword, or to a name behind a complete operand.
    void SkipExpression() {
        // In "x := a + 1 y := 2", with x already taken, reading goes on through 1: that token
        // completes an operand and y starts one, so the loop breaks with y unread. The test comes
        // after a token is taken, so the first token is read unless it is a block keyword.
        while (!IsBlockKeyword(Peek().Kind)) {
            const TokenKind before = Take().Kind;
            if (EndsOperand(before) && StartsOperand(Peek().Kind)) break;
        }
    }

    bool Expect(TokenKind kind, std::string_view message) {
        if (Peek().Kind == kind) {
            Take();
            return true;
        }
        Fail(Peek(), message);
        return false;
    }

    // Statements up to one of the end keywords (left unread) or the end of the text.
    std::vector<TStructBox> Sequence(std::initializer_list<TokenKind> ends, int depth) {
        std::vector<TStructBox> boxes;
        // Depth 200 is still accepted, 201 is the fault.
        if (depth > MaxDepth) {
            Fail(Peek(), "Die Blöcke sind zu tief geschachtelt."_cp);
            return boxes;
        }
        while (!failed_) {
            const TToken& token = Peek();
            if (token.Kind == TokenKind::OEOF) break;
            if (std::find(ends.begin(), ends.end(), token.Kind) != ends.end()) break;
            // Reads at least one token, so each round gets nearer to the end of the text.
            Statement(boxes, depth);
        }
        return boxes;
    }

    // A block's body up to its end keyword, which is read; the end of the text is the fault.
    std::vector<TStructBox> Body(TokenKind end, std::initializer_list<TokenKind> ends, int depth) {
        // The body sits one level deeper than its statement. After a fault inside it, nothing more
        // is read and the boxes collected so far are still returned.
        std::vector<TStructBox> body = Sequence(ends, depth + 1);
        if (!failed_ && Peek().Kind == TokenKind::OEOF) Fail(Peek(), MissingEnd);
        if (!failed_ && Peek().Kind == end) Take();
        return body;
    }

    void Statement(std::vector<TStructBox>& boxes, int depth) {
        const std::size_t first = next_;
        const TToken& token = Take();
        TStructBox box;
        box.Line = token.Line;
        switch (token.Kind) {
        case TokenKind::OIdentifier: {
            // Decided while the cursor is right behind the name. A method's name without a
            // parenthesis gives a plain statement box.
            const bool call =
                Peek().Kind == TokenKind::KlammerAuf && methods_.contains(UpperCaseGerman(Slice(token)));
            // When the next token starts an operand, the name is a whole statement. SkipExpression
            // would take that token before testing and merge two statements into one box.
            if (!StartsOperand(Peek().Kind)) SkipExpression();
            box.Kind = call ? TStructKind::Call : TStructKind::Statement;
            box.Text = Text(first, next_);
            boxes.push_back(std::move(box));
            return;
        }
        case TokenKind::KWenn: {
            box.Kind = TStructKind::Choice;
            SkipExpression();
            // Leaves out "wenn", hence first + 1, and "dann", which is not read yet: "wenn a dann"
            // gives "a".
            box.Text = Text(first + 1, next_);
            if (Expect(TokenKind::KDann, "dann erwartet.")) {
                box.First = Sequence({TokenKind::KSonst, TokenKind::KSternWenn}, depth + 1);
                if (!failed_ && Peek().Kind == TokenKind::KSonst) {
                    Take();
                    box.Second = Body(TokenKind::KSternWenn, {TokenKind::KSternWenn}, depth);
                } else {
                    // Without "sonst" there is no second branch to read: Sequence has already
                    // stopped at "*wenn", at the end of the text or on a fault. This call just
                    // consumes the "*wenn" or reports that it is missing.
                    Body(TokenKind::KSternWenn, {TokenKind::KSternWenn}, depth);
                }
            }
            boxes.push_back(std::move(box));
            return;
        }
        case TokenKind::KSolange: {
            box.Kind = TStructKind::HeadLoop;
            SkipExpression();
            // Cut before "tue" is read, so the head is "solange x". If "tue" is missing, the box
            // still goes into the result, without a body.
            box.Text = Text(first, next_);
            if (Expect(TokenKind::KTue, "tue erwartet."))
                box.First = Body(TokenKind::KSternSolange, {TokenKind::KSternSolange}, depth);
            boxes.push_back(std::move(box));
            return;
        }
        case TokenKind::KWiederhole: Repeat(box, first, depth); break;
        case TokenKind::KFuer:
            box.Kind = TStructKind::ForBlock;
            // The head has no closing keyword. It ends where a new operand follows a complete one
            // or at a block keyword.
            SkipExpression();
            box.Text = Text(first, next_);
            box.First = Body(TokenKind::KSternFuer, {TokenKind::KSternFuer}, depth);
            break;
        case TokenKind::KMethode:
            Fail(token, "Methoden dürfen nicht innerhalb von Wiederholungen/Bedingungen stehen."_cp);
            return;
        case TokenKind::KEnde:
            // The sequences of the main program and of a method stop at "Ende" themselves, so it
            // arrives here only from within an open block.
            Fail(token, inMethod_ ? "Vor Ende fehlt noch ein *wiederhole, *solange, *wenn oder *für."_cp
                                  : "Ende ohne Methode gefunden.");
            return;
        case TokenKind::KSternWiederhole:
            Fail(token, "*wiederhole gefunden, ohne dass ein entsprechender Befehl wiederhole vorliegt.");
            return;
        case TokenKind::KSternSolange: Fail(token, "*solange ohne solange."); return;
        case TokenKind::KSternWenn: Fail(token, "*wenn ohne wenn."); return;
        case TokenKind::KSonst: Fail(token, "sonst ohne wenn gefunden."); return;
        case TokenKind::KSternFuer: Fail(token, "*für ohne für."_cp); return;
        default: Fail(token, "Erwarte Variablendeklaration oder Anweisung."); return;
        }
        boxes.push_back(std::move(box));
    }

    // The four loops that begin with "wiederhole", told apart as the interpreter does.
    void Repeat(TStructBox& box, std::size_t first, int depth) {
        // The token behind "wiederhole" decides. A count is recognised by an opening parenthesis
        // or an integer constant; anything else, a name included, already belongs to the body of a
        // loop tested at its foot.
        const TokenKind after = Peek().Kind;
        box.Kind = TStructKind::HeadLoop;
        if (after == TokenKind::KImmer) {
            Take();
            box.Text = Text(first, next_);
        } else if (after == TokenKind::KSolange) {
            Take();
            SkipExpression();
            box.Text = Text(first, next_);
        } else if (after == TokenKind::KlammerAuf || after == TokenKind::OIntegerconst) {
            SkipExpression();
            // Read before the text is cut, so "mal" is part of the head: "wiederhole 3 mal".
            if (!Expect(TokenKind::KMal, "mal erwartet.")) return;
            box.Text = Text(first, next_);
        } else {
            box.Kind = TStructKind::FootLoop;
            box.First = Body(TokenKind::KSternWiederhole, {TokenKind::KSternWiederhole}, depth);
            if (failed_) return;
            // Body has consumed "*wiederhole", so the foot's text starts at "solange" or "bis".
            const std::size_t foot = next_;
            if (Peek().Kind != TokenKind::KSolange && Peek().Kind != TokenKind::KBis) {
                Fail(Peek(), "bis erwartet.");
                return;
            }
            Take();
            SkipExpression();
            box.Text = Text(foot, next_);
            return;
        }
        box.First = Body(TokenKind::KSternWiederhole, {TokenKind::KSternWiederhole}, depth);
    }

    void Method() {
        const std::size_t first = next_;
        const TToken& head = Take();
        if (Peek().Kind != TokenKind::OIdentifier) {
            Fail(Peek(), "Nach Methode wird der Name der Methode erwartet.");
            return;
        }
        const std::string name = Slice(Take());
        if (Peek().Kind == TokenKind::KlammerAuf) {
            // "var" is a block keyword but may stand in a parameter list, so it is let through.
            // Other block keywords and the end of the text stop the search, and Expect then
            // reports the missing parenthesis.
            while (Peek().Kind != TokenKind::KlammerZu &&
                   (!IsBlockKeyword(Peek().Kind) || Peek().Kind == TokenKind::KVar))
                Take();
            if (!Expect(TokenKind::KlammerZu, ") erwartet")) return;
        }
        TStructDiagram diagram{Text(first, next_), head.Line, {}};
        // Affects nothing but the wording of the fault for a stray "Ende" in Statement.
        inMethod_ = true;
        diagram.Body = Sequence({TokenKind::KEnde}, 1);
        inMethod_ = false;
        if (!failed_ && Peek().Kind == TokenKind::KEnde)
            Take();
        else if (!failed_)
            Fail(Peek(), "Die Methode " + name + " muss mit Ende abgechlossen werden.");
        // Appended after a fault in the body too, so that the part read up to there can be shown.
        result_.Diagrams.push_back(std::move(diagram));
    }

    TScanner scanner_;
    std::vector<TToken> tokens_;
    std::set<std::string> methods_;
    std::size_t next_ = 0;
    bool failed_ = false;
    bool inMethod_ = false;
    TStructogram result_;
};

} // namespace

TStructogram BuildStructogram(const std::vector<std::string>& lines) {
    return TBuilder(lines).Build();
}

} // namespace qor
