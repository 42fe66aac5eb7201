/*
 * Builds the hints that carry a name or number by setting it between fixed German pieces. Each
 * builder hands its pieces to one local helper, which strings them together in the order given and
 * adds nothing of its own, so blanks and quotes have to be part of the pieces. The result is a new
 * string that doesn't depend on the arguments any longer.
 */
#include "syntaxcheck/UCheckMessages.h"

#include <initializer_list>

namespace qor::checkmsg {

namespace {
std::string Join(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (std::string_view piece : pieces)
        text += piece;
    return text;
}
} // namespace

std::string MethodWithoutEnde(std::string_view method) {
    return Join({"Die Methode ", method, " muss mit Ende abgechlossen werden."});
}
std::string DuplicateParameter(std::string_view name) {
    return Join({"Einen Parameter mit dem Namen ", name, " gibt es schon."});
}
std::string UnknownClass(std::string_view className) {
    return Join({"Den Variablentyp/die Klasse ", className, " gibt es nicht."});
}
std::string UnknownAtEnd(std::string_view name) {
    return Join({"Der Bezeichner ", name, " ist unbekannt."});
}
std::string DuplicateVariable(std::string_view name) {
    return Join({"Eine Variable/ein Objekt mit dem Namen ", name, " gibt es schon."});
}
std::string UnknownName(std::string_view name) {
    return Join({"Den Bezeichner ", name, " gibt es nicht."});
}
std::string NoMembers(std::string_view firstName) {
    return Join({firstName, " hat keine Eigenschaften/Methoden"});
}
std::string NotAMember(std::string_view member, std::string_view firstName) {
    return Join({member, " ist nicht der Name eines Attributs/einer Methode von ", firstName});
}
std::string ReturnsNothing(std::string_view method) {
    // The umlaut makes this piece pass through _cp; the pieces without it are plain ASCII, which
    // reads the same in code page 1252.
    return Join({"Die Methode ", method, " gibt nichts zurück."_cp});
}
std::string ParameterTypeMismatch(std::string_view parameter, std::string_view method) {
    return Join({"Der Typ des Parameters ", parameter, " der Methode ", method, " stimmt nicht."});
}
std::string ParameterExpected(std::string_view parameter) {
    return Join({"Parameter erwartet (", parameter, ")."});
}
std::string ClassExpected(std::int32_t classId) {
    // The temporary string of the number lives until the whole return expression is evaluated, so
    // the view of it is still valid while Join copies.
    return Join({"Klasse vom Index ", std::to_string(classId), " erwartet."});
}

} // namespace qor::checkmsg
