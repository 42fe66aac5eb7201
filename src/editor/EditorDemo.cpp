// The editor alone in a window, to try it before and apart from the main window: open, save, undo,
// redo, the clipboard commands and printing, with the program highlighter and the background check
// whose hint shows in the gutter and the status line. Built, not installed.
//
//   qor_editor_demo [DATEI.qor]

#include "base/UCriticalSections.h"
#include "base/UFehler.h"
#include "editor/UQtPrint.h"
#include "editor/USHControlWidget.h"
#include "frontend/UScanner.h"
#include "qt/UQtText.h"

#include <QApplication>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QThread>
#include <QTranslator>

namespace {

using namespace qor;

constexpr std::string_view kHeader = "// QOR 1.5 - Programm";

// Wires the editor widget to the dialogs, the status bar and the error list through hooks set in
// the constructor; the menus then call the editor directly. file_ holds the name of the last file
// loaded or saved and stays empty until then.
class TDemoWindow : public QMainWindow {
public:
    TDemoWindow() {
        editor_ = new TSHControlWidget(this);
        setCentralWidget(editor_);
        TSHControl& e = editor_->Editor();
        e.SetHighlightHook(FormatProgramLine);
        // Only OK answers true; Cancel and closing the box count as a refusal.
        e.SetDiscardHook([this](std::string_view question) {
            return QMessageBox::warning(this, QStringLiteral("QOR"), ToQString(question),
                                        QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
        });
        // Just the first message goes to the status line; an empty list clears it.
        errors_.ListBoxHook = [this](const std::vector<TErrorListLine>& lines) {
            statusBar()->showMessage(lines.empty() ? QString() : ToQString(lines.front().Text));
        };
        errors_.RepaintHook = [this] { editor_->Editor().PaintRows(0); };
        e.SetErrorList(&errors_);
        // Work from another thread is queued to the main thread and the caller waits until it is
        // done, which is why capturing work by reference is enough. On the main thread it must run
        // directly: a blocking queued call to one's own thread would deadlock. The second function
        // handles pending events, such queued calls among them.
        e.CreateSyntaxcheck(errors_, TMainThreadDispatcher{[](const std::function<void()>& work) {
                                                               if (QThread::currentThread() == qApp->thread())
                                                                   work();
                                                               else
                                                                   QMetaObject::invokeMethod(
                                                                       qApp, [&work] { work(); },
                                                                       Qt::BlockingQueuedConnection);
                                                           },
                                                           [] { QCoreApplication::processEvents(); }});
        e.SetBreakpointHook(
            [this] { statusBar()->showMessage(QStringLiteral("Haltepunkt umgeschaltet"), 2000); });
        BuildMenus();
        resize(800, 600);
        setWindowTitle(QStringLiteral("QOR-Editor"));
    }

    // The editor's check thread reports to the error list: the editor goes first.
    ~TDemoWindow() override { delete editor_; }

    void Open(const QString& file) {
        // Error and Loaded are looked at separately: a message is shown whenever there is one, but
        // file_ changes only when text was loaded, so a failed load leaves the next save on the
        // former file.
        const TLoadResult result = editor_->Editor().LoadFromFile(file.toStdString());
        if (!result.Error.empty())
            QMessageBox::critical(this, QStringLiteral("QOR"), ToQString(result.Error));
        if (result.Loaded) file_ = file;
    }

private:
    void BuildMenus() {
        // The actions refer to the editor object itself, not to this local name, so they stay
        // valid after the return, as long as editor_ lives.
        TSHControl& e = editor_->Editor();
        QMenu* file = menuBar()->addMenu(QStringLiteral("&Datei"));
        file->addAction(QStringLiteral("Öffnen ..."), QKeySequence::Open, [this] {
            const QString name = QFileDialog::getOpenFileName(this, {}, {}, QStringLiteral("QOR (*.qor)"));
            if (!name.isEmpty()) Open(name);
        });
        file->addAction(QStringLiteral("Speichern"), QKeySequence::Save, [this] { Save(); });
        file->addAction(QStringLiteral("Drucken ..."), QKeySequence::Print, [this] {
            TFPrint dialog(this);
            dialog.SetEditor(editor_);
            dialog.exec();
        });
        QMenu* edit = menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
        edit->addAction(QStringLiteral("Rückgängig"), QKeySequence(QStringLiteral("Ctrl+Z")),
                        [&e] { e.UndoEdit(); });
        edit->addAction(QStringLiteral("Vorwärts"), QKeySequence(QStringLiteral("Ctrl+Y")),
                        [&e] { e.RedoEdit(); });
        edit->addAction(QStringLiteral("Ausschneiden"), [&e] { e.CutToClipboard(); });
        edit->addAction(QStringLiteral("Kopieren"), [&e] { e.CopyToClipboard(); });
        edit->addAction(QStringLiteral("Einfügen"), [&e] { e.PasteFromClipboard(); });
        QMenu* view = menuBar()->addMenu(QStringLiteral("&Ansicht"));
        view->addAction(QStringLiteral("Schreibschutz an/aus"), [&e] { e.SetEditable(!e.Editable()); });
        view->addAction(QStringLiteral("Schrift größer"), [&e] { e.SetFontSize(e.FontSize() + 2); });
        view->addAction(QStringLiteral("Schrift kleiner"), [&e] { e.SetFontSize(e.FontSize() - 2); });
    }

    void Save() {
        // Asks for a name only while none is known; cancelling the dialog ends the save without a
        // message. A failed save leaves file_ alone, so a name that could not be written is not
        // taken over.
        QString name = file_;
        if (name.isEmpty()) name = QFileDialog::getSaveFileName(this, {}, {}, QStringLiteral("QOR (*.qor)"));
        if (name.isEmpty()) return;
        const TSaveResult result = editor_->Editor().SaveToFile(name.toStdString(), kHeader);
        if (!result.Saved)
            QMessageBox::critical(this, QStringLiteral("QOR"), ToQString(result.Error));
        else
            file_ = name;
    }

    // As a member it is destroyed before QMainWindow deletes its child widgets, so the destructor
    // deletes editor_ itself to get the order right.
    TFehlerVerwaltung errors_;
    TSHControlWidget* editor_ = nullptr;
    QString file_;
};

} // namespace

int main(int argc, char** argv) {
    qor::CriticalSections();
    // Must exist before the first widget and, being declared before the window, outlives it.
    QApplication app(argc, argv);
    QTranslator translator;
    // Without the German Qt texts the program runs on with Qt's built-in ones.
    if (translator.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&translator);
    TDemoWindow window;
    window.show();
    // Comes after show, so that the error box of a failed load appears over a visible window.
    if (argc > 1) window.Open(QString::fromLocal8Bit(argv[1]));
    return QApplication::exec();
}
