#pragma once
// Error records of the user's program and the one error manager that lists them. The interpreter adds
// at most one run-time error, the background check its hints; the main window shows the lines.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qor {

enum : std::int32_t { KindLaufzeitfehler = 1, KindTipp = 2 };

struct TFehler {
    TFehler(std::int32_t line, std::string message, std::int32_t kind, std::int32_t column)
        : Line(line), Column(column), Kind(kind), Message(std::move(message)) {}
    std::int32_t Line;   // 0-based editor line
    std::int32_t Column; // 1 for the first character of the line
    std::int32_t Kind;   // KindLaufzeitfehler or KindTipp
    std::string Message; // code page 1252
};

// "Laufzeitfehler: (Z.4 Sp.7)    := erwartet." or "Tipp: (Z.l Sp.c)    message", in 1252.
std::string ErrorLineText(const TFehler& record);

// One shown line of the list box: its text and a copy of the record it stands for (a click needs the
// place even after the manager has dropped the record).
struct TErrorListLine {
    std::string Text;
    TFehler Record;
};

class TFehlerVerwaltung {
public:
    // Fills the list box; called by Redraw on the thread that calls Redraw (the main thread).
    std::function<void(const std::vector<TErrorListLine>&)> ListBoxHook;
    // Asks the editor to repaint its error marks; called by Redraw after the lock is released.
    std::function<void()> RepaintHook;

    void Add(std::unique_ptr<TFehler> record);
    void RemoveKind(std::int32_t kind);
    void Clear();
    void Redraw();

    // Copies of the records in insertion order, taken under the lock (for painting and for tests).
    std::vector<TFehler> Items() const;
    std::vector<TErrorListLine> Lines() const;
    bool Empty() const;

private:
    std::vector<std::unique_ptr<TFehler>> items_;
};

} // namespace qor
