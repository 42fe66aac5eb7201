// The main window's part of "Schritt zurück": the busy cursor around the rebuild and the action's
// enabled state.
#include "mainwindow/UMain.h"

#include <QAction>
#include <QApplication>
#include <QCursor>

namespace qor {

void TFMain::SchrittZurueckExecute() {
    if (!runControl_->CanStepBack()) return;
    // A long run takes a noticeable moment to replay.
    struct TBusyCursor {
        TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
        ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
        TBusyCursor(const TBusyCursor&) = delete;
        TBusyCursor& operator=(const TBusyCursor&) = delete;
    } busy;
    runControl_->SchrittZurueckExecute();
    UpdateStepBack();
}

void TFMain::UpdateStepBack() {
    if (!runControl_) return;
    QAction* action = actions_.at("SchrittZurueck");
    const bool enabled = runControl_->CanStepBack();
    if (action->isEnabled() != enabled) action->setEnabled(enabled);
}

} // namespace qor
