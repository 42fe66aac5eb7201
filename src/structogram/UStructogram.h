#pragma once
// The program as structograms: a tree of its blocks for the main program and one for every user
// method, read through the scanner. Texts are code page 1252, as written in the program (tokens
// joined by one blank where the program had blanks, comments left out).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qor {

enum class TStructKind : std::uint8_t {
    Statement, // a declaration, an assignment, any other call: a plain box
    Call,      // the call of a user method: the subroutine box
    Choice,    // wenn … dann … sonst … *wenn: Text is the condition, First "wahr", Second "falsch"
    HeadLoop,  // solange … tue, wiederhole n mal, wiederhole immer, wiederhole solange: Text is the head
    FootLoop,  // wiederhole … *wiederhole solange/bis: Text is the foot ("solange x" or "bis x")
    ForBlock,  // für … *für: Text is the head ("für r")
};

struct TStructBox {
    TStructKind Kind = TStructKind::Statement;
    std::string Text;
    std::int32_t Line = 0;          // 0-based editor line of the statement's first token
    std::vector<TStructBox> First;  // the body, or the "wahr" branch
    std::vector<TStructBox> Second; // the "falsch" branch
};

struct TStructDiagram {
    std::string Title; // "Hauptprogramm" or the method's head as written
    std::int32_t Line = 0;
    std::vector<TStructBox> Body;
};

struct TStructError {
    std::int32_t Line = 0; // 0-based editor line and column where the structogram stops
    std::int32_t Column = 0;
    std::string Message;
};

struct TStructogram {
    std::vector<TStructDiagram> Diagrams; // the main program first, then the methods in their order
    std::optional<TStructError> Error;    // set when the program's blocks do not close
};

inline constexpr std::string_view MainDiagramTitle = "Hauptprogramm";

// The structograms of the program's lines (the editor's lines, header dropped). A program whose
// blocks are broken gives everything up to the fault, open blocks closed there, and says where.
TStructogram BuildStructogram(const std::vector<std::string>& lines);

} // namespace qor
