#pragma once
// The error list box ("LBError") below the editor: one line per record of the error manager, each
// carrying its record, and a click or double click that leads the editor to the record's place.

#include "base/UFehler.h"

#include <QListWidget>
#include <functional>
#include <vector>

namespace qor {

class TErrorListBox : public QListWidget {
    Q_OBJECT
public:
    static constexpr int FontPixelSize = 13;
    static constexpr int ItemHeight = 16;

    explicit TErrorListBox(QWidget* parent = nullptr);

    // Makes this box the one the manager's Redraw fills (on the main thread).
    void Attach(TFehlerVerwaltung& errors);
    void ShowLines(const std::vector<TErrorListLine>& lines);

    // Puts the editor's caret at the record's line and column (the read-only editor of a run only
    // scrolls there) and gives the editor the focus.
    std::function<void(const TFehler& record)> GoToPlace;

    // With a line selected, GoToPlace for its record; otherwise nothing.
    void LBErrorClick();
    // The record of a shown line.
    const TFehler& Record(int row) const { return lines_.at(static_cast<std::size_t>(row)).Record; }

private:
    std::vector<TErrorListLine> lines_;
};

} // namespace qor
