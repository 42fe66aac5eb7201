/*
 * Builds the settings dialog and moves values between its widgets and Logic, which holds the
 * settings. Loading and each showing by the program copy Logic to the widgets; only OK copies them
 * back, has Logic save them and then calls the callbacks that are set. Cancelling therefore needs
 * no undo, because the next showing overwrites what was typed. The two registration buttons work
 * at once and do not wait for OK.
 */
#include "settingsui/UEinstellungenForm.h"

#include "qt/UQtText.h"
#include "settings/URegisterFileType.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSpinBox>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace qor {

namespace {

constexpr int kMinFontSize = 10;
constexpr int kMaxFontSize = 30;
// Without the dot, as RegisterFileType expects it. Both buttons must pass the same extension,
// since the names of the files to remove are derived from it.
constexpr std::string_view kExtension = "qor";

// The spinner's field is the read-only edit that shows the size.
class TUpDown : public QSpinBox {
public:
    using QSpinBox::lineEdit;
};

// The same words on every system: the dialog is the one the pupils' and teachers' guides describe.
const char* const kMemoText =
    "Durch Drücken auf den linken Button können Sie QOR bei Windows anmelden. Alle \n"
    "*.qor-Dateien werden im Explorer dann automatisch mit QOR assoziiert und mit dem \n"
    "entsprechenden Icon versehen. Ein Doppelklick auf eine *.qor - Datei startet dann \n"
    "automatisch QOR und lädt die entsprechende Datei. Wollen Sie QOR später \n"
    "deinstallieren, so können Sie durch Drücken auf den rechten Button alle Änderungen \n"
    "an der Registry wieder rückgängig machen.\n"
    "Wenn Sie Windows XP benutzen, müssen Sie als Administrator angemeldet sein, damit \n"
    "die Änderungen an der Registry durchgeführt werden können.";
const char* const kRegistered = "QOR wurde in der Registry angemeldet.";
const char* const kUnregistered = "Alle QOR-Einträge in der Registry wurden entfernt";
// A change that did not happen is not reported as done: the message names what could not be changed.
const char* const kRegisterFailed = "QOR konnte nicht angemeldet werden: %1 ließ sich nicht schreiben.";
// As in the message above, %1 is replaced by the path that the result reports.
const char* const kUnregisterFailed =
    "Nicht alle QOR-Einträge konnten entfernt werden: %1 ließ sich nicht ändern.";
const char* const kDone = "Fertig!";
// What the masked password field holds while a password is set; setText leaves it unmodified.
const QString kPasswordStandIn(8, QChar('*'));
const char* const kFailedCaption = "Fehler";

// The row has no parent yet; the caller must add it to a layout, which then owns it. The widgets
// belong to their parent widget, not to the row.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    return row;
}

QPushButton* Button(const char* name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Inside a dialog Qt makes push buttons auto-default, so Enter would press whichever has the
    // focus. Switching that off leaves Enter to BOK, the explicit default button.
    button->setAutoDefault(false);
    return button;
}

QLabel* Label(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

// exec() returns only when the user has closed the box, so the caller waits here.
void ShowMessageBox(QWidget* parent, const QString& text, const QString& caption, QMessageBox::Icon icon) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

TFEinstellungen::TFEinstellungen(std::optional<std::string> fallbackPassword, std::string fileName,
                                 QWidget* parent)
    : QDialog(parent), Logic(std::move(fallbackPassword), std::move(fileName)) {
    setObjectName("FEinstellungen");
    setWindowTitle("Einstellungen");
    // Qt knows the program's path only through an application object; without one ProgramPath
    // keeps its initial value. The local 8-bit encoding is the one the failure messages convert
    // back from.
    if (QCoreApplication::instance() != nullptr)
        ProgramPath = QCoreApplication::applicationFilePath().toLocal8Bit().toStdString();

    Label5 = Label("Label5", "Schriftgröße im Editor:", this);
    // Held as TUpDown because lineEdit() is protected in Qt's spin box and public only in that
    // class; it is needed for ECharacterSize below.
    auto* upDown = new TUpDown;
    upDown->setParent(this);
    UDCharacterSize = upDown;
    UDCharacterSize->setObjectName("UDCharacterSize");
    UDCharacterSize->setRange(kMinFontSize, kMaxFontSize);
    UDCharacterSize->setValue(kMinFontSize);
    // Stepping up from 30 stays at 30 instead of jumping to 10.
    UDCharacterSize->setWrapping(false);
    ECharacterSize = upDown->lineEdit();
    ECharacterSize->setObjectName("ECharacterSize");
    // The number cannot be typed, only stepped with the arrows or keys, so the field never holds a
    // half-entered size.
    ECharacterSize->setReadOnly(true);

    GBFileRegistrieren = new QGroupBox("Endung \".qor\" beim Betriebssystem registrieren", this);
    GBFileRegistrieren->setObjectName("GBFileRegistrieren");
    Memo1 = new QPlainTextEdit(kMemoText, GBFileRegistrieren);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    // Ten line heights for the eight lines of text leave room for the frame and margins.
    Memo1->setFixedHeight(Memo1->fontMetrics().lineSpacing() * 10);
    // The text comes in lines of its own; the memo is wide enough for the longest, so none is broken.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    int longest = 0;
    for (const QString& line : QString(kMemoText).split('\n'))
        longest = std::max(longest, Memo1->fontMetrics().horizontalAdvance(line));
    // Adds to the longest line what the memo takes for itself: frame and document margin on both
    // sides, and the vertical scroll bar.
    Memo1->setMinimumWidth(longest + 2 * Memo1->frameWidth() +
                           2 * static_cast<int>(Memo1->document()->documentMargin()) +
                           Memo1->verticalScrollBar()->sizeHint().width());
    BRegister = Button("BRegister", "Endung .qor registrieren", GBFileRegistrieren);
    BDeregister =
        Button("BDeregister", "Änderungen der Registry wieder rückgängig machen", GBFileRegistrieren);
    auto* groupLayout = new QVBoxLayout(GBFileRegistrieren);
    groupLayout->addWidget(Memo1);
    groupLayout->addLayout(Row({BRegister, BDeregister}));

    Label2 = Label("Label2",
                   "Sie können ein Passwort vergeben, so dass man diesen Einstellungsdialog nur mit Kenntnis",
                   this);
    Label3 = Label("Label3", "dieses Passworts aufrufen kann.", this);
    Label4 = Label("Label4", "Passwort:", this);
    EPasswort = new QLineEdit(this);
    EPasswort->setObjectName("EPasswort");
    EPasswort->setEchoMode(QLineEdit::Password);
    EPasswort->setFont(QFont("Courier New"));
    CBKeineZuweisungZuAttributen =
        new QCheckBox("Zuweisungen zu Attributen (z.B. r.links := 10) verbieten", this);
    CBKeineZuweisungZuAttributen->setObjectName("CBKeineZuweisungZuAttributen");
    Label1 = Label("Label1", "Arbeitsverzeichnis:", this);
    EArbeitsverzeichnis = new QLineEdit(this);
    EArbeitsverzeichnis->setObjectName("EArbeitsverzeichnis");
    BOK = Button("BOK", "OK", this);
    BOK->setDefault(true);
    BAbbrechen = Button("BAbbrechen", "Abbrechen", this);

    auto* layout = new QVBoxLayout(this);
    auto* sizeRow = Row({Label5, UDCharacterSize});
    sizeRow->addStretch();
    layout->addLayout(sizeRow);
    layout->addWidget(GBFileRegistrieren);
    layout->addWidget(Label2);
    layout->addWidget(Label3);
    layout->addLayout(Row({Label4, EPasswort}));
    layout->addWidget(CBKeineZuweisungZuAttributen);
    layout->addLayout(Row({Label1, EArbeitsverzeichnis}));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BOK);
    buttons->addWidget(BAbbrechen);
    layout->addLayout(buttons);

    // From here on the field's events pass through eventFilter first, which looks out for the
    // focus.
    EPasswort->installEventFilter(this);
    connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });
    connect(BAbbrechen, &QPushButton::clicked, this, [this] { BAbbrechenClick(); });
    connect(BRegister, &QPushButton::clicked, this, [this] { BRegisterClick(); });
    connect(BDeregister, &QPushButton::clicked, this, [this] { BDeregisterClick(); });
}

void TFEinstellungen::EinstellungenLaden() {
    // The font size is passed on only when Logic reports success and a callback is set; the
    // widgets are refreshed in either case.
    if (Logic.EinstellungenLaden() && SetFontSize) SetFontSize(Logic.Schriftgroesse);
    VarToScreen();
}

// The password is kept as a hash only, so a set password is shown as a row of stand-in characters
// behind the mask; only a field the user edited changes it (cleared: no password any more).
void TFEinstellungen::VarToScreen() {
    // The spinner clamps to its range: a stored size of 8 shows as 10, and OK then takes over the
    // 10.
    UDCharacterSize->setValue(Logic.Schriftgroesse);
    EPasswort->setText(Logic.IsLocked() ? kPasswordStandIn : QString());
    CBKeineZuweisungZuAttributen->setChecked(Logic.KeineZuweisungZuAttributen);
    EArbeitsverzeichnis->setText(ToQString(Logic.Arbeitsverzeichnis));
}

void TFEinstellungen::ScreenToVar() {
    Logic.Schriftgroesse = UDCharacterSize->value();
    if (EPasswort->isModified() && EPasswort->text() != kPasswordStandIn)
        Logic.ApplyPasswordEntry(FromQString(EPasswort->text()));
    Logic.KeineZuweisungZuAttributen = CBKeineZuweisungZuAttributen->isChecked();
    Logic.Arbeitsverzeichnis = FromQString(EArbeitsverzeichnis->text());
}

// Does not wait for the dialog to close. If it is already open, show() changes nothing and the
// typed values stay; the other two calls bring the window to the front.
void TFEinstellungen::ShowDialog() {
    show();
    raise();
    activateWindow();
}

// A window restored from the task bar is shown spontaneously; that keeps what the user typed.
void TFEinstellungen::showEvent(QShowEvent* event) {
    // Runs before the base class handles the event, so the widgets already hold the values from
    // Logic by then.
    if (!event->spontaneous()) VarToScreen();
    QDialog::showEvent(event);
}

// Typing into the field replaces the stand-in characters instead of adding to them. Selected after the
// focus arrived, since a click places the cursor after the focus event.
bool TFEinstellungen::eventFilter(QObject* watched, QEvent* event) {
    // Once the user has edited the field, later focus changes select nothing, so a half-typed
    // password can be continued. The edit is also the timer's context, which drops the call if the
    // edit is destroyed first.
    if (watched == EPasswort && event->type() == QEvent::FocusIn && !EPasswort->isModified() &&
        EPasswort->text() == kPasswordStandIn)
        QTimer::singleShot(0, EPasswort, [edit = EPasswort] { edit->selectAll(); });
    // The focus event is only observed; the base class decides on it, so the field still receives
    // it.
    return QDialog::eventFilter(watched, event);
}

// The order matters: Logic saves its own values, so the widgets must be copied first, and the
// callbacks run last because they are to see the new settings.
void TFEinstellungen::BOKClick() {
    ScreenToVar();
    Logic.EinstellungenSpeichern();
    close();
    if (RequestSyntaxCheck) RequestSyntaxCheck();
    if (SetFontSize) SetFontSize(Logic.Schriftgroesse);
}

void TFEinstellungen::BAbbrechenClick() {
    close();
}

void TFEinstellungen::BRegisterClick() {
    // The path found in the constructor is what the desktop will start, so after moving the
    // program file the registration has to be repeated.
    const TFileTypeResult result = RegisterFileType(kExtension, ProgramPath);
    if (result.Ok)
        ShowMessage(this, kRegistered, kDone, QMessageBox::NoIcon);
    else
        ShowMessage(this, QString(kRegisterFailed).arg(QString::fromLocal8Bit(result.FailedPath)),
                    kFailedCaption, QMessageBox::Warning);
}

void TFEinstellungen::BDeregisterClick() {
    // Removal continues past a failure, so when the warning appears other entries may already be
    // gone; it names only the first path that failed.
    const TFileTypeResult result = UnregisterFileType(kExtension);
    if (result.Ok)
        ShowMessage(this, kUnregistered, kDone, QMessageBox::NoIcon);
    else
        ShowMessage(this, QString(kUnregisterFailed).arg(QString::fromLocal8Bit(result.FailedPath)),
                    kFailedCaption, QMessageBox::Warning);
}

} // namespace qor
