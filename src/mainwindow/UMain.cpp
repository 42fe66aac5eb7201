/*
 * Assembles the main window and connects editor, run control, error list, help, variables panel
 * and dialogs. Commands enter through named actions shared by menus, tool row and shortcuts, and
 * go on to the editor or the run control. These two report back through hooks, which refresh
 * buttons, panels and the structogram. Run mode decides what is visible and enabled, and the file
 * commands leave it before they start. Construction order matters: actions come before the buttons
 * and menus that look them up, and the editor before the run control that refers to it.
 */
#include "mainwindow/UMain.h"

#include "base/UCp1252.h"
#include "classes/UKlassen.h"
#include "drawing/UPlatform.h"
#include "editor/UQtPrint.h"
#include "mainwindow/UDebugControl.h"
#include "mainwindow/UDocuments.h"
#include "mainwindow/UErrorList.h"
#include "mainwindow/UHelpTexts.h"
#include "mainwindow/UHelpTree.h"
#include "mainwindow/UInformation.h"
#include "mainwindow/UStructogramWindow.h"
#include "qt/UQtImages.h"
#include "qt/UQtLastPicture.h"
#include "runtime/UVariablen.h"
#include "settings/LadenSpeichern.h"
#include "settings/UFallbackPassword.h"
#include "settingsui/UEinstellungenForm.h"
#include "settingsui/UPasswortabfrage.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace qor {

namespace {

constexpr int kToolRowTop = 4;
// The tool row starts at 4 and is 25 high, so it ends at 29 and leaves 3 pixels above the panel.
constexpr int kPanelTop = 32;
constexpr int kHelpWidth = 233;
constexpr int kGroupGap = 4; // between groups of the tool row
constexpr int kVariablesHeight = 88;
constexpr int kInfoMilliseconds = 2000;
// The help button's captions: at the start with a blank before the dots, after hiding without.
const char* const kHelpShowFirst = "Hilfe zeigen ...";
const char* const kHelpShow = "Hilfe zeigen...";
const char* const kHelpHide = "Hilfe ausblenden";

// Converts the program's Windows-1252 texts by way of UTF-8. Questions, error messages and the
// configured folder pass through here before Qt sees them, since umlauts would otherwise come out
// wrong.
QString FromCp(const std::string& text) {
    return QString::fromStdString(Cp1252ToUtf8(text));
}

QString JoinLines(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines)
        list << QString::fromStdString(line);
    return list.join(QLatin1Char('\n'));
}

// With horizontalScroll the lines keep their length and the memo scrolls sideways; without it they
// wrap at the width of the memo. The unused scroll bar is switched off and not left to appear on
// demand.
QPlainTextEdit* Memo(const std::vector<std::string>& lines, bool horizontalScroll, QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setReadOnly(true);
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(12);
    memo->setFont(font);
    memo->setLineWrapMode(horizontalScroll ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    memo->setHorizontalScrollBarPolicy(horizontalScroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setPlainText(JoinLines(lines));
    return memo;
}

} // namespace

QString MainCaption(const QString& fileName) {
    if (fileName.isEmpty()) return QStringLiteral("QOR 1.5.9 (Qorlinga)");
    return QStringLiteral("QOR 1.5.9 - ") + QFileInfo(fileName).fileName();
}

// Places a window to the right of the main frame, aligned with its top, and pushes it back onto
// the screen if it would stick out. On a 1024 x 768 screen, a main frame 583 wide at (0,0) and a
// window of 500 x 400 give x = min(583, 524) = 524 and y = 0. The outer max comes last, so for a
// window larger than the screen the left and top edges win.
QPoint PlaceBeside(const QRect& mainFrame, const QSize& size, const QRect& screen) {
    const int x = std::max(screen.left(), std::min(mainFrame.right() + 1, screen.right() + 1 - size.width()));
    const int y = std::max(screen.top(), std::min(mainFrame.top(), screen.bottom() + 1 - size.height()));
    return {x, y};
}

// Bundles the modal questions as functions, so that the commands depend on dialogs_ and not on
// particular dialog classes. The functions keep parent as a bare pointer and must not be called
// after it is gone. A cancelled file dialog returns an empty name, which the callers take as "do
// nothing".
TMainDialogs ScreenDialogs(QWidget* parent) {
    TMainDialogs dialogs;
    dialogs.Ask = [parent](QMessageBox::Icon icon, const QString& caption, const QString& text,
                           QMessageBox::StandardButtons buttons) {
        QMessageBox box(icon, caption, text, buttons, parent);
        return static_cast<QMessageBox::StandardButton>(box.exec());
    };
    const QString filter = QStringLiteral("QOR-Programme (*.qor)");
    dialogs.OpenFileName = [parent, filter](const QString& folder) {
        QFileDialog dialog(parent, QStringLiteral("Öffnen"), folder, filter);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(QStringLiteral("qor"));
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    dialogs.SaveFileName = [parent, filter](const QString& proposed) {
        QFileDialog dialog(parent, QStringLiteral("Speichern unter"), proposed, filter);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("qor"));
        if (!proposed.isEmpty()) dialog.selectFile(proposed);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    return dialogs;
}

// --- creation ---

TFMain::TFMain(const std::string& programFile, QWidget* parent) : QMainWindow(parent) {
    dialogs_ = ScreenDialogs(this);
    // Where "MS Sans Serif" is not installed, Qt takes the substitute named here. This has to be
    // registered before the font is used.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPixelSize(11);
    setFont(windowFont);
    resize(583, 509);
    setMinimumSize(580, 500);

    client_ = new QWidget(this);
    setCentralWidget(client_);
    // The client area has no layout of its own; the filter catches its resize events and
    // LayoutClient then places the children.
    client_->installEventFilter(this);

    CreateActions();
    CreateToolRow(client_);
    CreatePanels(client_);

    TMainEditor::THooks editorHooks;
    // The editor exists before the run control, so its hooks can fire while runControl_ is still
    // null. The same holds during destruction, where the run control goes first.
    editorHooks.BreakpointHook = [this] {
        if (runControl_) runControl_->BreakpointsChanged();
    };
    editorHooks.Changed = [this] { UpdateEditActions(); };
    // Agrees to losing the text only if OK was pressed. Cancel, or closing the box, returns false.
    editorHooks.AskDiscard = [this](std::string_view question) {
        return dialogs_.Ask(QMessageBox::Warning, QStringLiteral("Warnung"), FromCp(std::string(question)),
                            QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    };
    editor_ = CreateMainEditor(splitter1_, errorList_, std::move(editorHooks));
    // CreatePanels has already put the help tabs into this splitter. Index 0 places the editor to
    // their left, and the stretch factors let it take the extra width when the window grows.
    splitter1_->insertWidget(0, editor_->Widget());
    splitter1_->setStretchFactor(0, 1);
    splitter1_->setStretchFactor(1, 0);
    editor_->SetContextMenu(editorMenu_);

    lbError_->Attach(errorList_);
    // While the editor is being destroyed, its check thread may still publish (editor_ is null then).
    errorList_.RepaintHook = [this] {
        if (editor_) editor_->Repaint();
        if (structogram_) structogram_->ProgramChanged(); // a check has finished
    };

    TRunControl::THooks runHooks;
    // Lets waiting window events through while a program runs. Handlers of this window can
    // therefore be entered in the middle of a run step and must cope with that.
    runHooks.ProcessPendingInput = [] { QCoreApplication::processEvents(); };
    runHooks.ControlsChanged = [this] { ApplyRunControls(); };
    runHooks.ClickVariablen = [this] { BVariablenClick(); };
    runHooks.RefreshVariables = [this] { panelUnten_->ShowVariables(RunSpace()); };
    runHooks.IntervalChanged = [this](int interval) { timer_->setInterval(interval); };
    // The run control is given references to the editor and the error list, so both have to exist
    // before it and outlive it. Its hooks are complete before they are handed over, since
    // std::move leaves nothing usable in runHooks.
    runControl_ = std::make_unique<TRunControl>(*editor_, errorList_, std::move(runHooks));

    information_ = new TFInformation(this);
    settingsDialog_ = new TFEinstellungen(ReadFallbackPassword(), std::string(kSettingsFileName), this);
    settingsDialog_->RequestSyntaxCheck = [this] { editor_->RequestSyntaxCheck(); };
    settingsDialog_->SetFontSize = [this](std::int32_t size) { editor_->SetFontSize(size); };
    passwordPrompt_ = new TFPasswortabfrage(*settingsDialog_, this);
    printDialog_ = new TFPrint(this);
    lastPicture_ = std::make_unique<TFLetztesZeichenfenster>(Platform());

    timer_ = new QTimer(this);
    timer_->setTimerType(Qt::PreciseTimer);
    // Takes the starting interval from the run control; later changes arrive through
    // IntervalChanged. A timeout needs the event loop, so no tick comes before the constructor has
    // finished, even though the timer is started here.
    timer_->setInterval(runControl_->TimerInterval());
    connect(timer_, &QTimer::timeout, this, [this] {
        runControl_->TimerTimer();
        UpdateStepBack();
    });
    timer_->start();
    timerInfo_ = new QTimer(this);
    timerInfo_->setSingleShot(true);
    timerInfo_->setInterval(kInfoMilliseconds);
    connect(timerInfo_, &QTimer::timeout, this, &TFMain::TimerInfoTimer);

    CreateMenus();
    move(0, 0);

    if (!programFile.empty()) {
        // fileName_ is set from the absolute path, so a later save still finds the file if the
        // working directory changes. If loading fails, fileName_ stays empty and the window opens
        // without a named program.
        const TLoadResult result = editor_->LoadFromFile(std::filesystem::path(programFile));
        if (result.Loaded)
            fileName_ = QFileInfo(QString::fromStdString(programFile)).absoluteFilePath();
        else if (!result.Error.empty())
            ShowFileError(result.Error);
    }
    UpdateCaption();
    // Brings buttons and actions into the state of the current mode. This cannot happen earlier:
    // it reads the run control and needs the actions and the tool buttons.
    ApplyRunControls();
    UpdateEditActions();
}

TFMain::~TFMain() {
    // The order counts: no more ticks, then the run control, then the editor it refers to. After
    // an accepted close, BeginClosing is called here for the second time. Each reset leaves its
    // pointer null, which is what the checks in the hooks look for.
    closing_ = true;
    timer_->stop();
    runControl_->BeginClosing();
    runControl_.reset();
    editor_.reset(); // waits for a running check thread
    lastPicture_.reset();
}

QAction* TFMain::AddAction(const QString& name, const QString& text, const QString& hint,
                           const QKeySequence& key, std::function<void()> handler) {
    auto* action = new QAction(ActionIcon(name), text, this);
    action->setObjectName(name);
    action->setToolTip(hint.isEmpty() ? QString(text).remove(QLatin1Char('&')) : hint);
    if (!key.isEmpty()) {
        action->setShortcut(key);
        // The run's keys also act while a drawing window has the focus: the pupil watches the figures
        // there and pauses or steps without going back to the main window first.
        static const QStringList runCommands{"Start", "Pause", "Stop", "Schritt", "SchrittZurueck"};
        action->setShortcutContext(runCommands.contains(name) ? Qt::ApplicationShortcut : Qt::WindowShortcut);
    }
    // Registers the action with the window itself, so its key works without a menu entry. "Start"
    // and the other run commands appear in no menu and depend on this.
    addAction(action);
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    // The object name is also the key under which tool row, menus and mode switching find the
    // action. They use at(), which throws for an unknown name, so a renamed action has to be
    // changed there too.
    actions_[name] = action;
    return action;
}

void TFMain::CreateActions() {
    const auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::CTRL | key); };
    // Edit commands act in edit mode only.
    const auto inEditMode = [this](void (TMainEditor::*command)()) {
        // The handler stores a member function pointer and looks at editor_ only when triggered,
        // because the actions are created before the editor. Afterwards undo and redo are updated,
        // as the command may have changed what they can do.
        return [this, command] {
            if (!InRunMode()) ((*editor_).*command)();
            UpdateEditActions();
        };
    };
    AddAction("Neu", "Neu", {}, {}, [this] { NeuExecute(); });
    AddAction("Oeffnen", "Öffnen", "Datei Öffnen", Qt::Key_F3, [this] { OeffnenExecute(); });
    AddAction("Speichern", "Speichern", "Datei Speichern", Qt::Key_F2, [this] { SpeichernExecute(); });
    AddAction("SpeichernUnter", "Speichern unter ...", {}, ctrl(Qt::Key_S),
              [this] { SpeichernUnterExecute(); });
    AddAction("Drucken", "Drucken ...", {}, {}, [this] { DruckenExecute(); });
    AddAction("Einstellungen", "Einstellungen ...", {}, {}, [this] { EinstellungenExecute(); });
    AddAction("Information", "Information ...", {}, {}, [this] { information_->ShowNormal(); });
    AddAction("Kopieren", "Kopieren", "Kopieren", ctrl(Qt::Key_C), inEditMode(&TMainEditor::Copy));
    AddAction("Ausschneiden", "Ausschneiden", "Ausschneiden", ctrl(Qt::Key_X), inEditMode(&TMainEditor::Cut));
    AddAction("Einfuegen", "Einfügen", "Einfügen", ctrl(Qt::Key_V), inEditMode(&TMainEditor::Paste));
    AddAction("Rueckgaengig", "&Rückgängig", "Rückgängig", ctrl(Qt::Key_Z), inEditMode(&TMainEditor::Undo));
    AddAction("Redo", "Vorwärts", "Vorwärts", {}, inEditMode(&TMainEditor::Redo));
    // Starting can change whether a step back is possible, so the button is refreshed at once and
    // not only at the next tick.
    AddAction("Start", "Start", "Start", Qt::Key_F9, [this] {
        runControl_->StartExecute();
        UpdateStepBack();
    });
    AddAction("Pause", "Pause", "Pause", Qt::Key_F10, [this] { runControl_->PauseExecute(); });
    AddAction("Stop", "Stop", "Stop", Qt::Key_F11, [this] { runControl_->StopExecute(); });
    AddAction("Schritt", "Einzelschritt", "Einzelschritt", Qt::Key_F8, [this] {
        runControl_->SchrittExecute();
        UpdateStepBack();
    });
    AddAction("SchrittZurueck", "Schritt zurück", "Einzelschritt zurück",
              QKeySequence(Qt::SHIFT | Qt::Key_F8), [this] { SchrittZurueckExecute(); });
}

// Fills the one row that serves both modes. It holds the controls of edit mode and of run mode
// together, and ApplyRunControls later shows those that fit. CreateActions has to run before it,
// because the small buttons take over existing actions.
void TFMain::CreateToolRow(QWidget* client) {
    toolRow_ = new QWidget(client);
    toolRow_->setObjectName("ToolRow");
    auto* row = new QHBoxLayout(toolRow_);
    // Tight gaps: in run mode the row holds the step buttons, the speed bar and two wide buttons
    // within the start width of the window.
    row->setContentsMargins(8, 0, 2, 0);
    row->setSpacing(1);
    // A button keeps its width unless one of its captions needs more: a caption is never cut.
    const auto button = [this](const QString& name, const QStringList& captions, int width) {
        auto* b = new QPushButton(toolRow_);
        b->setObjectName(name);
        // Tries out each caption and keeps the largest width needed. A button given 89 whose
        // longest caption needs 97 becomes 97 wide, and so does not change size when its caption
        // changes. Afterwards the first caption is put back.
        for (const QString& caption : captions) {
            b->setText(caption);
            width = std::max(width, b->sizeHint().width());
        }
        b->setText(captions.front());
        b->setFixedSize(width, 25);
        // Without focus the button leaves the keyboard where it was, so a click does not take the
        // caret out of the editor.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    bStarten_ = button("BStarten", {"Programm starten ..."}, 113);
    bBearbeiten_ = button("BBearbeiten", {"Programm bearbeiten"}, 113);
    connect(bStarten_, &QPushButton::clicked, this, &TFMain::BStartenClick);
    connect(bBearbeiten_, &QPushButton::clicked, this, &TFMain::BBearbeitenClick);
    row->addWidget(bStarten_);
    row->addWidget(bBearbeiten_);
    row->addSpacing(kGroupGap);
    const char* const order[] = {
        "Oeffnen",        "Speichern", "|",        "Start",        "Pause",     "Stop",         "Schritt",
        "SchrittZurueck", "|",         "Kopieren", "Ausschneiden", "Einfuegen", "Rueckgaengig", "Redo"};
    for (const char* name : order) {
        // A bar in the list is a gap between groups and not the name of an action, so it must not
        // reach the lookup below.
        if (name[0] == '|') {
            row->addSpacing(kGroupGap);
            continue;
        }
        auto* speed = new QToolButton(toolRow_);
        speed->setObjectName(QStringLiteral("SB") + name);
        // The button takes icon, tip, enabled state and handler from the action. Its visibility is
        // not taken over, which is why ApplyRunControls sets it separately for button and action.
        speed->setDefaultAction(actions_.at(name));
        // Without its picture a button shows its hint as text.
        if (actions_.at(name)->icon().isNull()) {
            speed->setToolButtonStyle(Qt::ToolButtonTextOnly);
            speed->setFixedHeight(24);
        } else {
            speed->setFixedSize(24, 24);
        }
        speed->setAutoRaise(true);
        speed->setFocusPolicy(Qt::NoFocus);
        row->addWidget(speed);
        speedButtons_[name] = speed;
    }
    // The gap in front of the copy buttons, hidden in run mode, also parts the step buttons from the label.
    speedLabel_ = new QLabel(QStringLiteral("Geschwindigkeit:"), toolRow_);
    row->addWidget(speedLabel_);
    tbSpeed_ = new QSlider(Qt::Horizontal, toolRow_);
    tbSpeed_->setObjectName("TBSpeed");
    tbSpeed_->setRange(MinSpeed, MaxSpeed);
    // The value is set before valueChanged is connected. The other way round, the handler would
    // reach for the run control, which does not exist yet.
    tbSpeed_->setValue(MaxSpeed);
    // The bar gives way first when the run-mode row is wider than the window.
    tbSpeed_->setMinimumWidth(40);
    tbSpeed_->setMaximumWidth(120);
    // A click gives it the keys, so that the arrow keys, Home and End then move it as well.
    tbSpeed_->setFocusPolicy(Qt::ClickFocus);
    // A click beside the handle moves it by one position: every speed can be reached with the mouse
    // even where the bar is short.
    tbSpeed_->setPageStep(1);
    connect(tbSpeed_, &QSlider::valueChanged, this,
            [this](int position) { runControl_->TBSpeedChange(position); });
    row->addWidget(tbSpeed_);
    row->addStretch(1);
    bKlassenansicht_ = button("BKlassenansicht", {kHelpShowFirst, kHelpShow, kHelpHide}, 89);
    connect(bKlassenansicht_, &QPushButton::clicked, this, &TFMain::BKlassenansichtClick);
    row->addWidget(bKlassenansicht_);
    bVariablen_ = button("BVariablen",
                         {TVariablesPanel::ButtonCaption(false), TVariablesPanel::ButtonCaption(true)}, 113);
    connect(bVariablen_, &QPushButton::clicked, this, &TFMain::BVariablenClick);
    row->addWidget(bVariablen_);
}

// Nests two splitters: the outer one stacks the upper area above the variables, the inner one sets
// the editor beside the help. The editor itself is added later by the constructor. CreateToolRow
// must have run, since the variables panel is bound to a button made there.
void TFMain::CreatePanels(QWidget* client) {
    panel_ = new QWidget(client);
    panel_->setObjectName("Panel");
    auto* panelLayout = new QVBoxLayout(panel_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    splitter2_ = new QSplitter(Qt::Vertical, panel_);
    splitter2_->setObjectName("Splitter2");
    splitter2_->setChildrenCollapsible(false);
    panelLayout->addWidget(splitter2_);
    splitter1_ = new QSplitter(Qt::Horizontal, splitter2_);
    splitter1_->setObjectName("Paneloben");
    splitter1_->setChildrenCollapsible(false);
    CreateHelpPages();
    splitter1_->addWidget(pcHelp_);
    pcHelp_->hide();
    panelUnten_ = new TVariablesPanel(splitter2_);
    panelUnten_->setObjectName("Panelunten");
    panelUnten_->BindButton(bVariablen_);
    splitter2_->addWidget(splitter1_);
    splitter2_->addWidget(panelUnten_);
    // Extra height goes to the upper area, and the variables panel keeps its height when the
    // window is resized.
    splitter2_->setStretchFactor(0, 1);
    splitter2_->setStretchFactor(1, 0);
    panelUnten_->hide();

    lbError_ = new TErrorListBox(client);
    lbError_->setObjectName("LBError");
    lbError_->GoToPlace = [this](const TFehler& record) {
        editor_->ScrollIntoView(record.Line, record.Column);
        editor_->SetCaret(record.Line, record.Column);
        editor_->SetFocus();
    };

    // Created empty so that the editor can be given it; CreateMenus fills the same object later.
    editorMenu_ = new QMenu(this);
}

void TFMain::CreateHelpPages() {
    pcHelp_ = new QTabWidget(splitter1_);
    pcHelp_->setObjectName("PCHelp");
    pcHelp_->setMinimumWidth(60);
    tvKlassen_ = new QTreeWidget(pcHelp_);
    tvKlassen_->setObjectName("TVKlassen");
    tvKlassen_->setHeaderHidden(true);
    tvKlassen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    {
        // The help follows the class library: built once from a factory made for it.
        const TKlassenFabrik factory;
        // The factory lives only to the end of this block. The tree stays valid because its items
        // hold their own texts and icons.
        BuildClassTree(*tvKlassen_, factory);
    }
    mBefehle_ = Memo(BefehleLines(), true, pcHelp_);
    mBefehle_->setObjectName("MBefehle");
    mKonstanten_ = Memo(KonstantenLines(), false, pcHelp_);
    mKonstanten_->setObjectName("MKonstanten");
    pcHelp_->addTab(tvKlassen_, QStringLiteral("Klassen"));
    pcHelp_->addTab(mBefehle_, QStringLiteral("Befehle"));
    pcHelp_->addTab(mKonstanten_, QStringLiteral("Konstanten"));
}

// Puts the same action objects into the menus that the tool row uses, so disabling one takes
// effect in both places. Entries without a button, such as "Struktogramm ...", are connected
// directly and are not found through Action.
void TFMain::CreateMenus() {
    QMenu* datei = menuBar()->addMenu(QStringLiteral("Datei"));
    for (const char* name : {"Neu", "Oeffnen", "Speichern", "SpeichernUnter", "Drucken", "Einstellungen"})
        datei->addAction(actions_.at(name));
    QAction* schliessen = datei->addAction(QStringLiteral("Schließen"));
    schliessen->setObjectName("Schlieen1");
    connect(schliessen, &QAction::triggered, this, &TFMain::Schlieen1Click);
    QMenu* bearbeiten = menuBar()->addMenu(QStringLiteral("Bearbeiten"));
    for (const char* name : {"Rueckgaengig", "Ausschneiden", "Kopieren", "Einfuegen", "Redo"})
        bearbeiten->addAction(actions_.at(name));
    QMenu* programm = menuBar()->addMenu(QStringLiteral("Programm"));
    QAction* letztes = programm->addAction(QStringLiteral("Letztes Zeichenfenster..."));
    letztes->setObjectName("LetztesZeichenfenster1");
    connect(letztes, &QAction::triggered, this, &TFMain::LetztesZeichenfenster1Click);
    QAction* kopieren = programm->addAction(QStringLiteral("Inhalt des Zeichenfensters kopieren ..."));
    kopieren->setObjectName("InhaltdesZeichenfensterskopieren1");
    connect(kopieren, &QAction::triggered, this, &TFMain::InhaltdesZeichenfenstersKopierenClick);
    QAction* struktogramm = programm->addAction(QStringLiteral("Struktogramm ..."));
    struktogramm->setObjectName("Struktogramm1");
    connect(struktogramm, &QAction::triggered, this, &TFMain::StruktogrammClick);
    QMenu* information = menuBar()->addMenu(QStringLiteral("Information"));
    information->addAction(actions_.at("Information"));
    AddDocumentActions(information, this);

    for (const char* name : {"Ausschneiden", "Kopieren", "Einfuegen"})
        editorMenu_->addAction(actions_.at(name));
}

// Returns null for an unknown name, unlike the at() used within the window, where a missing name
// would be a programming error.
QAction* TFMain::Action(const QString& name) const {
    const auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

QToolButton* TFMain::SpeedButton(const QString& name) const {
    const auto it = speedButtons_.find(name);
    return it == speedButtons_.end() ? nullptr : it->second;
}

// --- layout ---

bool TFMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize) LayoutClient();
    return QMainWindow::eventFilter(watched, event);
}

// Places the three parts by hand. In a client area 480 high, the panel gets a height of 480 - 72 =
// 408 and the error list starts at 439 with 39 pixels, which leaves 2 below it. The max calls keep
// a very small window from producing negative sizes.
void TFMain::LayoutClient() {
    const int width = client_->width();
    const int height = client_->height();
    toolRow_->setGeometry(0, kToolRowTop, width, 25);
    panel_->setGeometry(2, kPanelTop, std::max(width - 4, 0), std::max(height - 72, 0));
    lbError_->setGeometry(2, height - 41, std::max(width - 4, 0), 39);
}

// --- run mode ---

void TFMain::BStartenClick() {
    if (InRunMode()) return;
    runControl_->BStartenClick();
}

void TFMain::BBearbeitenClick() {
    runControl_->BBearbeitenClick();
    // The button that was clicked takes no focus, so the editor is given it here and typing can go
    // on at once.
    editor_->Widget()->setFocus();
}

// Ends run mode by the same path as the button. In edit mode it does nothing, so commands can call
// it without asking first.
void TFMain::LeaveRunMode() {
    if (InRunMode()) BBearbeitenClick();
}

// Derives the whole tool row from two questions: is this run mode, and is the pause button due? In
// run mode "Pause" takes the place of "Start" and "Schritt", and "Stop" stays throughout. The run
// control calls this through ControlsChanged, so new controls that depend on the mode belong here.
void TFMain::ApplyRunControls() {
    const bool run = runControl_->RunMode();
    const bool pause = runControl_->PauseButtonShown();
    bStarten_->setVisible(!run);
    bBearbeiten_->setVisible(run);
    speedLabel_->setVisible(run);
    tbSpeed_->setVisible(run);
    bVariablen_->setVisible(run);
    for (const char* name :
         {"Oeffnen", "Speichern", "Kopieren", "Ausschneiden", "Einfuegen", "Rueckgaengig", "Redo"})
        speedButtons_.at(name)->setVisible(!run);
    speedButtons_.at("Start")->setVisible(run && !pause);
    speedButtons_.at("Schritt")->setVisible(run && !pause);
    speedButtons_.at("Pause")->setVisible(run && pause);
    speedButtons_.at("Stop")->setVisible(run);
    speedButtons_.at("SchrittZurueck")->setVisible(run);
    // Invisible actions take no shortcut: in edit mode the run commands are gone.
    for (const char* name : {"Start", "Pause", "Stop", "Schritt", "SchrittZurueck"})
        actions_.at(name)->setVisible(run);
    UpdateStepBack();
    UpdateEditActions();
}

void TFMain::UpdateEditActions() {
    // The editor's Changed hook can arrive before the run control exists or after it has gone;
    // there is nothing to update then.
    if (!editor_ || !runControl_) return;
    const bool edit = !InRunMode();
    for (const char* name : {"Kopieren", "Ausschneiden", "Einfuegen"})
        actions_.at(name)->setEnabled(edit);
    // Undo and redo depend on the editor's history as well as on the mode, which is why this runs
    // again after each change and each edit command.
    actions_.at("Rueckgaengig")->setEnabled(edit && editor_->CanUndo());
    actions_.at("Redo")->setEnabled(edit && editor_->CanRedo());
}

// Returns the variables of the current run, or null if there is no interpreter. The pointer
// belongs to the interpreter, so callers ask for it afresh and do not store it.
const TVarSpace* TFMain::RunSpace() {
    TInterpreter* interpreter = runControl_ ? runControl_->Interpreter() : nullptr;
    return interpreter ? &interpreter->VarSpace() : nullptr;
}

void TFMain::BVariablenClick() {
    panelUnten_->BVariablenClick(RunSpace());
    const bool shown = panelUnten_->VariablesShown();
    // Opening gives the variables a fixed 88 pixels and the upper area the rest: a splitter 430
    // high is divided into 342 and 88. The max covers a splitter lower than that.
    if (shown) splitter2_->setSizes({std::max(splitter2_->height() - kVariablesHeight, 0), kVariablesHeight});
    // The run control has to know whether the variables are on view, so it is told after hiding as
    // well as after showing.
    runControl_->SetVariablesShown(shown);
}

// --- file commands ---

void TFMain::UpdateCaption() {
    setWindowTitle(MainCaption(fileName_));
}

void TFMain::ShowFileError(const std::string& error) {
    dialogs_.Ask(QMessageBox::Critical, QStringLiteral("Fehler"), FromCp(error), QMessageBox::Ok);
}

// Asks before clearing whether or not the text was changed. Cancel keeps text and name, but run
// mode has already ended by then.
void TFMain::NeuExecute() {
    LeaveRunMode();
    if (dialogs_.Ask(QMessageBox::Warning, QStringLiteral("Warnung"), FromCp(std::string(DiscardQuestion)),
                     QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok) {
        editor_->Clear();
        // With no name, the next save asks for one instead of overwriting the previous program.
        fileName_.clear();
        // The old program's hint would stay over the empty editor until the first key.
        editor_->RequestSyntaxCheck();
        FocusEditor();
    }
    UpdateCaption();
    UpdateEditActions();
}

// A pupil types at once after the start, a load or "Neu", without a click into the editor first.
void TFMain::FocusEditor() {
    // Before the window is shown there is nothing to activate, and showEvent calls this again
    // later.
    if (!isVisible()) return;
    activateWindow();
    editor_->Widget()->setFocus(Qt::OtherFocusReason);
}

void TFMain::OeffnenExecute() {
    LeaveRunMode();
    // Ticks are stopped while the dialog is open and the file is loaded. The dialog runs its own
    // event loop, so the window may have begun to close meanwhile; in that case the timer is not
    // started again.
    timer_->stop();
    const std::string& workFolder = settingsDialog_->Settings().Arbeitsverzeichnis;
    // The folder from the settings comes first; without one, the folder of the last load or save
    // is offered.
    const QString folder = !workFolder.empty() ? FromCp(workFolder) : saveFolder_;
    const QString chosen = dialogs_.OpenFileName(folder);
    if (!chosen.isEmpty()) LoadProgram(chosen);
    if (!closing_) timer_->start();
}

bool TFMain::LoadProgram(const QString& fileName) {
    const TLoadResult result = editor_->LoadFromFile(std::filesystem::path(fileName.toStdString()));
    // A failed load leaves name, caption and folder as they were. If there is no error text, it
    // ends without a message.
    if (!result.Loaded) {
        if (!result.Error.empty()) ShowFileError(result.Error);
        return false;
    }
    fileName_ = fileName;
    // Compares the first 10 characters, the length of the pattern. "// QOR 1.5.9" passes, "// QOR
    // 1.4" brings the warning, and so does a header that is too short. An empty header brings
    // none. The program stays loaded either way.
    if (!result.Header.empty() && result.Header.compare(0, 10, "// QOR 1.5") != 0)
        dialogs_.Ask(QMessageBox::Warning, QStringLiteral("Warnung!"),
                     QStringLiteral("Dieses Programm wurde nicht für QOR 1.5 geschrieben."), QMessageBox::Ok);
    // A UTF-8 file was converted; the pupil learns when characters were lost on the way.
    if (!result.Notice.empty())
        dialogs_.Ask(QMessageBox::Information, QStringLiteral("Hinweis"), FromCp(result.Notice),
                     QMessageBox::Ok);
    UpdateCaption();
    saveFolder_ = QFileInfo(fileName).absolutePath();
    // Colours belonging to lines of the previous program must not stay on the new text, so they
    // are reset before the repaint.
    editor_->ResetLineColors();
    editor_->Repaint();
    UpdateEditActions();
    FocusEditor();
    return true;
}

bool TFMain::SpeichernExecute() {
    LeaveRunMode();
    // Without a name this hands over to SpeichernUnterExecute, which sets one and calls back here.
    // The two cannot go round in circles, because a cancelled dialog returns before the call back.
    if (fileName_.isEmpty()) return SpeichernUnterExecute();
    const TSaveResult result =
        editor_->SaveToFile(std::filesystem::path(fileName_.toStdString()), kProgramHeader);
    if (!result.Saved) {
        ShowFileError(result.Error);
        return false;
    }
    return true;
}

bool TFMain::SpeichernUnterExecute() {
    LeaveRunMode();
    // A program that already has a name proposes it again; a new one starts in the folder used
    // last.
    const QString proposed = fileName_.isEmpty() ? saveFolder_ : fileName_;
    const QString chosen = dialogs_.SaveFileName(proposed);
    if (chosen.isEmpty()) return false;
    fileName_ = chosen;
    saveFolder_ = QFileInfo(chosen).absolutePath();
    UpdateCaption();
    return SpeichernExecute();
}

void TFMain::Schlieen1Click() {
    LeaveRunMode();
    close();
}

bool TFMain::FormCloseQuery() {
    // An unchanged text needs no question, and the window may close at once.
    if (!editor_->Modified()) return true;
    const QMessageBox::StandardButton answer =
        dialogs_.Ask(QMessageBox::Warning, QStringLiteral("Warnung:"),
                     QStringLiteral("Wollen Sie vorher noch abspeichern?"),
                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // "Ja" saves and leaves the window open, whether or not the save worked.
    if (answer == QMessageBox::Yes) SpeichernExecute();
    // Only "No" lets a changed program go. Cancel keeps the window open, as does closing the
    // question itself.
    return answer == QMessageBox::No;
}

void TFMain::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    // The question is modal; ticks go on meanwhile, and a second close waits for its answer.
    closing_ = true;
    const bool close = FormCloseQuery();
    closing_ = false;
    if (!close) {
        event->ignore();
        return;
    }
    // From here on the close is final. The flag is set again before the timers stop, so that an
    // open command still waiting in its dialog does not start the ticks anew.
    closing_ = true;
    timer_->stop();
    timerInfo_->stop();
    runControl_->BeginClosing();
    information_->hide();
    event->accept();
}

// --- the rest of the window ---

void TFMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Show events also come when the window returns from being minimised; the splash is meant for
    // the first one. It cannot be shown in the constructor, because it is centred on the frame of
    // this window.
    if (shownOnce_) return;
    shownOnce_ = true;
    information_->ShowSplash(this);
    timerInfo_->start();
    FocusEditor();
}

void TFMain::TimerInfoTimer() {
    timerInfo_->stop();
    information_->hide();
    // The settings are loaded only now, once the splash has had its time. Until then the window
    // works with the values it was built with.
    settingsDialog_->EinstellungenLaden();
    FocusEditor();
}

void TFMain::BKlassenansichtClick() {
    if (pcHelp_->isVisible()) {
        pcHelp_->hide();
        bKlassenansicht_->setText(kHelpShow);
        return;
    }
    // The tabs have to be visible before the sizes are read and set, since a hidden splitter child
    // counts as 0. With sizes of 570 and 0 the total is 570, which gives 337 for the editor and
    // 233 for the help. The lower bound leaves the editor at least 60 in the calculation.
    pcHelp_->show();
    const QList<int> sizes = splitter1_->sizes();
    const int total = std::max(sizes.value(0) + sizes.value(1), kHelpWidth + 60);
    splitter1_->setSizes({total - kHelpWidth, kHelpWidth});
    bKlassenansicht_->setText(kHelpHide);
    // Seeds the random numbers from the clock so that the draws differ between sessions; a draw of
    // 10 also opens the information window.
    RandomizeFromClock();
    if (Zufall(0, 39) == 10) information_->ShowNormal();
}

void TFMain::LetztesZeichenfenster1Click() {
    // Without a placement of ours it opens in the screen's corner, over the menu and the tool row.
    if (!lastPicturePlaced_) {
        lastPicturePlaced_ = true;
        // If no screen is known, the empty rectangle makes PlaceBeside return (0,0). The placement
        // happens once, so a position the user chooses later is kept.
        const QScreen* screen = this->screen();
        const QRect area = screen ? screen->availableGeometry() : QRect();
        lastPicture_->move(PlaceBeside(frameGeometry(), lastPicture_->frameGeometry().size(), area));
    }
    lastPicture_->ShowWindow();
}

void TFMain::StruktogrammClick() {
    // The window is built at the first request and connected through three callbacks: it fetches
    // the text, asks for the running line and reports clicks. They check editor and run control at
    // each call, because either may be gone while the main window is being destroyed.
    if (!structogram_) {
        structogram_ = new TFStruktogramm(this);
        structogram_->Source = [this] {
            // Hands over a copy of the lines, so the structogram does not depend on the text model
            // while the pupil goes on typing.
            std::vector<std::string> lines;
            if (!editor_) return lines;
            const TTextModel& text = editor_->Lines();
            for (int i = 0; i < text.Count(); ++i)
                lines.push_back(text.Text(i));
            return lines;
        };
        structogram_->RunningLine = [this]() -> std::optional<int> {
            // Outside run mode there is no current line to mark.
            if (!runControl_ || !InRunMode()) return std::nullopt;
            return runControl_->CurrentLine();
        };
        structogram_->LineClicked = [this](int line) {
            // The structogram may still show an older text, so a line beyond the present end is
            // ignored. During a run a click does not move the caret.
            if (!editor_ || InRunMode() || line >= editor_->Lines().Count()) return;
            // On the statement's first character, behind the indentation.
            const std::string text = editor_->Lines().Text(line);
            // For "   r.drehe(1)" the column is 3. In an empty or blank line the search returns
            // npos, and the min turns that into the end of the line.
            const int column = static_cast<int>(std::min(text.find_first_not_of(' '), text.size()));
            editor_->SetCaret(line, column);
            editor_->ScrollIntoView(line, column);
            activateWindow();
            editor_->SetFocus();
        };
    }
    structogram_->ShowProgram();
}

void TFMain::InhaltdesZeichenfenstersKopierenClick() {
    // Copying is done from the drawing window's own context menu; this entry just points there.
    dialogs_.Ask(QMessageBox::Information, QStringLiteral("Tipp:"),
                 QStringLiteral("Klicken Sie mit der rechten Maustaste auf das Zeichenfenster!"),
                 QMessageBox::Ok);
}

void TFMain::LBErrorClick() {
    lbError_->LBErrorClick();
}

void TFMain::DruckenExecute() {
    // The editor is handed over before each call, so the dialog does not rely on a pointer set at
    // construction.
    printDialog_->SetEditor(editor_.get());
    printDialog_->exec();
}

void TFMain::EinstellungenExecute() {
    OpenSettings(*settingsDialog_, *passwordPrompt_);
}

} // namespace qor
