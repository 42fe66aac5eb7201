/*
 * Keeps the error records under ErrorListLock and hands out copies, so callers can use them after
 * the lock is released. Add and RemoveKind change the list alone; it is shown again once Redraw
 * runs, which Clear does itself.
 */
#include "base/UFehler.h"

#include "base/UCriticalSections.h"

#include <algorithm>

namespace qor {

std::string ErrorLineText(const TFehler& record) {
    std::string text = record.Kind == KindLaufzeitfehler ? "Laufzeitfehler" : "Tipp";
    text += ": (Z.";
    text += std::to_string(record.Line);
    text += " Sp.";
    text += std::to_string(record.Column);
    text += ")    ";
    text += record.Message;
    return text;
}

void TFehlerVerwaltung::Add(std::unique_ptr<TFehler> record) {
    if (!record) return;
    TLock lock(ErrorListLock());
    items_.push_back(std::move(record));
}

void TFehlerVerwaltung::RemoveKind(std::int32_t kind) {
    TLock lock(ErrorListLock());
    std::erase_if(items_, [kind](const std::unique_ptr<TFehler>& r) { return r->Kind == kind; });
}

void TFehlerVerwaltung::Clear() {
    {
        TLock lock(ErrorListLock());
        items_.clear();
    }
    // Called after the block above has released the lock; as the lock is re-entrant, holding it
    // here would keep it held during RepaintHook too.
    Redraw();
}

void TFehlerVerwaltung::Redraw() {
    {
        TLock lock(ErrorListLock());
        // Lines takes the same lock again, which works because it is re-entrant.
        if (ListBoxHook) ListBoxHook(Lines());
    }
    if (RepaintHook) RepaintHook();
}

std::vector<TFehler> TFehlerVerwaltung::Items() const {
    TLock lock(ErrorListLock());
    std::vector<TFehler> copy;
    copy.reserve(items_.size());
    for (const auto& r : items_)
        copy.push_back(*r);
    return copy;
}

std::vector<TErrorListLine> TFehlerVerwaltung::Lines() const {
    TLock lock(ErrorListLock());
    std::vector<TErrorListLine> lines;
    lines.reserve(items_.size());
    for (const auto& r : items_)
        lines.push_back({ErrorLineText(*r), *r});
    return lines;
}

bool TFehlerVerwaltung::Empty() const {
    TLock lock(ErrorListLock());
    return items_.empty();
}

} // namespace qor
