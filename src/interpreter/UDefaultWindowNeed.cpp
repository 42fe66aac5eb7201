#include "interpreter/UDefaultWindowNeed.h"

#include "classes/UKlassen.h"
#include "frontend/UScanner.h"
#include "runtime/UNameFolding.h"

namespace qor {

namespace {

// The class id of a class name of the language, 0 for any other name. The table knows every class,
// also those whose objects cannot be made yet.
std::int32_t ClassIdOfName(std::string_view name) {
    for (const TClassInfo& info : ClassTable())
        if (SameNameFolded(info.Name, name)) return info.ClassId;
    return 0;
}

} // namespace

bool DefaultWindowNeeded(const std::vector<std::string>& lines) {
    TScanner scanner;
    scanner.LoadLines(lines);
    bool figure = false;
    bool window = false;
    // Parameter lists of user methods hold "name : class" too, but declare nothing.
    enum class THead { None, AfterMethode, AfterName } head = THead::None;
    bool inParameters = false;
    TokenKind previous = TokenKind::OEOF;
    for (TokenKind token = scanner.NextToken(); token != TokenKind::OEOF; token = scanner.NextToken()) {
        if (head == THead::AfterName) inParameters = token == TokenKind::KlammerAuf;
        if (inParameters && token == TokenKind::KlammerZu) inParameters = false;
        head = token == TokenKind::KMethode                                     ? THead::AfterMethode
               : head == THead::AfterMethode && token == TokenKind::OIdentifier ? THead::AfterName
                                                                                : THead::None;
        if (previous == TokenKind::ODoppelpunkt && token == TokenKind::OIdentifier && !inParameters) {
            const std::int32_t id = ClassIdOfName(scanner.TokenText());
            window = window || id == kIdFenster;
            figure = figure || (id != 0 && id % 2 == 0);
        }
        previous = token;
    }
    return figure && !window;
}

} // namespace qor
