#pragma once
// The main window: the tool row, the editor with the help panel and the variables panel on
// splitters, the error list, the actions with their menus, the file commands and the binding of the
// run control to a precise timer.

#include "base/UFehler.h"
#include "mainwindow/UErrorList.h"
#include "mainwindow/UMainEditor.h"
#include "mainwindow/URunControl.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeWidget;

namespace qor {

class TFEinstellungen;
class TFPasswortabfrage;
class TErrorListBox;
class TFInformation;
class TFPrint;
class TFLetztesZeichenfenster;
class TFStruktogramm;
class TVarSpace;
class TVariablesPanel;

inline constexpr char kProgramHeader[] = "// QOR 1.5 - Programm";

// The window title for a program file (full path, or empty for none).
QString MainCaption(const QString& fileName);

// Where a window of this outer size opens beside the main window's frame: right of it at its top,
// moved left as far as needed to stay on the screen's available area.
QPoint PlaceBeside(const QRect& mainFrame, const QSize& size, const QRect& screen);

// Questions and file dialogs go through here, so that tests can answer them.
struct TMainDialogs {
    std::function<QMessageBox::StandardButton(QMessageBox::Icon icon, const QString& caption,
                                              const QString& text, QMessageBox::StandardButtons buttons)>
        Ask;
    // The chosen file or empty.
    std::function<QString(const QString& startFolder)> OpenFileName;
    std::function<QString(const QString& proposed)> SaveFileName;
};
// Message boxes and file dialogs on the screen.
TMainDialogs ScreenDialogs(QWidget* parent);

class TFMain : public QMainWindow {
    Q_OBJECT
public:
    // programFile: the program named on the command line (its header is not checked), or empty.
    explicit TFMain(const std::string& programFile = {}, QWidget* parent = nullptr);
    ~TFMain() override;

    void SetDialogs(TMainDialogs dialogs) { dialogs_ = std::move(dialogs); }

    // --- handlers ---
    void BStartenClick();
    void BBearbeitenClick();
    void NeuExecute();
    void OeffnenExecute();
    bool SpeichernExecute(); // false when nothing was saved
    bool SpeichernUnterExecute();
    void Schlieen1Click();
    void BKlassenansichtClick();
    void BVariablenClick();
    void LetztesZeichenfenster1Click();
    void StruktogrammClick();
    TFStruktogramm* StructogramWindow() const { return structogram_; }
    void InhaltdesZeichenfenstersKopierenClick();
    void LBErrorClick();
    void TimerInfoTimer();
    void UpdateCaption();
    // Loads a file as Open does after its dialog; false when nothing was loaded.
    bool LoadProgram(const QString& fileName);

    // --- for tests and the end-to-end script ---
    TRunControl& RunControl() { return *runControl_; }
    TMainEditor& Editor() { return *editor_; }
    TFehlerVerwaltung& ErrorList() { return errorList_; }
    const QString& FileName() const { return fileName_; }
    QAction* Action(const QString& name) const;
    QToolButton* SpeedButton(const QString& name) const;
    QPushButton* StartButton() const { return bStarten_; }
    QPushButton* EditButton() const { return bBearbeiten_; }
    QPushButton* HelpButton() const { return bKlassenansicht_; }
    QPushButton* VariablesButton() const { return bVariablen_; }
    QSlider* SpeedBar() const { return tbSpeed_; }
    QTabWidget* HelpPages() const { return pcHelp_; }
    TErrorListBox* ErrorListBox() const { return lbError_; }
    QTimer* Timer() const { return timer_; }
    TFInformation* Information() const { return information_; }
    TFEinstellungen* SettingsDialog() const { return settingsDialog_; }
    TVariablesPanel* VariablesPanel() const { return panelUnten_; }
    TFLetztesZeichenfenster* LastPictureWindow() const { return lastPicture_.get(); }
    bool InRunMode() const { return runControl_->RunMode(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FocusEditor();
    void CreateActions();
    void CreateToolRow(QWidget* client);
    void CreatePanels(QWidget* client);
    void CreateHelpPages();
    void CreateMenus();
    QAction* AddAction(const QString& name, const QString& text, const QString& hint, const QKeySequence& key,
                       std::function<void()> handler);
    void DruckenExecute();
    void EinstellungenExecute();
    void LayoutClient();
    void ApplyRunControls();
    void UpdateEditActions();
    // "Schritt zurück" with a busy cursor, and its enabled state after every command and tick.
    void SchrittZurueckExecute();
    void UpdateStepBack();
    void LeaveRunMode();
    // A German message box about a file that could not be read or written.
    void ShowFileError(const std::string& error);
    bool FormCloseQuery();
    // The variable space of the run, none in edit mode.
    const TVarSpace* RunSpace();

    TFehlerVerwaltung errorList_;
    std::unique_ptr<TMainEditor> editor_;
    std::unique_ptr<TRunControl> runControl_;
    TMainDialogs dialogs_;
    QString fileName_;
    QString saveFolder_;
    bool closing_ = false;
    bool shownOnce_ = false;

    QWidget* client_ = nullptr;
    QWidget* toolRow_ = nullptr;
    QPushButton* bStarten_ = nullptr;
    QPushButton* bBearbeiten_ = nullptr;
    QPushButton* bKlassenansicht_ = nullptr;
    QPushButton* bVariablen_ = nullptr;
    QLabel* speedLabel_ = nullptr;
    QSlider* tbSpeed_ = nullptr;
    QWidget* panel_ = nullptr;
    QSplitter* splitter2_ = nullptr; // editor area over the variables panel
    QSplitter* splitter1_ = nullptr; // editor beside the help pages
    QTabWidget* pcHelp_ = nullptr;
    QTreeWidget* tvKlassen_ = nullptr;
    QPlainTextEdit* mBefehle_ = nullptr;
    QPlainTextEdit* mKonstanten_ = nullptr;
    TVariablesPanel* panelUnten_ = nullptr;
    TErrorListBox* lbError_ = nullptr;
    QMenu* editorMenu_ = nullptr;
    QTimer* timer_ = nullptr;
    QTimer* timerInfo_ = nullptr;
    TFInformation* information_ = nullptr;
    TFEinstellungen* settingsDialog_ = nullptr;
    TFPasswortabfrage* passwordPrompt_ = nullptr;
    TFPrint* printDialog_ = nullptr;
    std::unique_ptr<TFLetztesZeichenfenster> lastPicture_;
    bool lastPicturePlaced_ = false;
    TFStruktogramm* structogram_ = nullptr; // made on first use, a child window
    std::map<QString, QAction*> actions_;
    std::map<QString, QToolButton*> speedButtons_;
};

} // namespace qor
