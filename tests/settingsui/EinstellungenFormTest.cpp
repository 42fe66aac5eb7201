/*
 * Drives the settings dialog and the password prompt with simulated keys and clicks over a
 * settings file in a temporary folder. A test usually writes that file, lets the fixture build
 * both windows and load it, opens them through OpenSettings or ShowDialog, acts as a user would,
 * and then compares three things: the widgets, the recorded callbacks and the file read back by
 * fresh settings. The order matters, because loading reads the file and already reports a font
 * size. Tests that count later font sizes therefore clear the record after loading.
 */
#include "SettingsFiles.h"
#include "settings/UEinstellungen.h"
#include "settings/UPasswordHash.h"
#include "settingsui/UEinstellungenForm.h"
#include "settingsui/UPasswortabfrage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <vector>

using namespace qor;
using namespace qor::test;

namespace {

using qor::test::PrintTo;

// One recorded message. The defaulted comparison lets a test compare the whole list at once, so
// number, order and wording are checked together. The parent widget and the icon are not recorded.
struct TMessage {
    QString text, caption;
    bool operator==(const TMessage&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure output instead of raw
// bytes. The caption comes first here although it is the second field.
void PrintTo(const TMessage& m, std::ostream* os) {
    *os << m.caption.toStdString() << " / " << m.text.toStdString();
}

// The hash is made at the first call and kept, so all cases that need a fallback share one value.
const std::string& FallbackHash() {
    static const std::string hash = HashPassword("Notfall").value();
    return hash;
}

// A settings file written by the program itself, with password (empty for none) and font size.
void WriteSettings(const std::string& path, const std::string& password, std::int32_t size,
                   const std::string& folder = "", bool noAssignments = false) {
    // No fallback is given, as only the file's content matters here.
    TEinstellungen settings(std::nullopt, path);
    settings.Schriftgroesse = size;
    settings.Arbeitsverzeichnis = folder;
    settings.KeineZuweisungZuAttributen = noAssignments;
    // An empty argument is this helper's sign for "no password" and goes on as kNoPassword. A file
    // with an empty "pass" entry can therefore not be made here; the Lock test writes that one as
    // raw text.
    settings.ApplyPasswordEntry(password.empty() ? std::string(kNoPassword) : password);
    // A failed assertion leaves only this helper, since ASSERT returns from the function it stands
    // in. The calling test is marked as failed but goes on.
    ASSERT_TRUE(settings.EinstellungenSpeichern());
}

// The dialog and the prompt over a settings file of the test's own; messages, checks and font sizes are
// recorded instead of shown.
class SettingsWindows : public ::testing::Test {
protected:
    // The dialog is built first because the prompt is constructed from a reference to it. All
    // callbacks are replaced before anything is loaded or shown, so no real message box can stop a
    // test run.
    void Create(std::optional<std::string> fallback = std::nullopt) {
        Dialog = std::make_unique<TFEinstellungen>(std::move(fallback), Path);
        Prompt = std::make_unique<TFPasswortabfrage>(*Dialog);
        // One chained assignment gives both windows the same recorder, so Messages holds their
        // messages in the order in which they came, whichever window sent them.
        Dialog->ShowMessage = Prompt->ShowMessage = [this](QWidget*, const QString& text,
                                                           const QString& caption, QMessageBox::Icon) {
            Messages.push_back({text, caption});
        };
        Dialog->RequestSyntaxCheck = [this] { ++Checks; };
        Dialog->SetFontSize = [this](std::int32_t size) { FontSizes.push_back(size); };
    }
    // Loading has to follow Create, because EinstellungenLaden hands the file's font size to
    // SetFontSize. With the recorder set later, that first size would be missing from FontSizes.
    void Load(std::optional<std::string> fallback = std::nullopt) {
        Create(std::move(fallback));
        Dialog->EinstellungenLaden();
    }
    // Without a position QTest presses and releases at the centre of the button, so the button's
    // own click handling runs rather than a slot called directly.
    void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // What a fresh start would read from the file.
    std::unique_ptr<TEinstellungen> Reloaded() const {
        // A separate object shares no memory with the dialog, so its values prove what reached the
        // file. It has no fallback either: a password it accepts is the stored one.
        auto settings = std::make_unique<TEinstellungen>(std::nullopt, Path);
        settings->EinstellungenLaden();
        return settings;
    }

    // The order of these members counts. Path is initialised from Dir and must come after it.
    // Destruction runs backwards, so the prompt goes before the dialog it refers to, and both go
    // before the temporary folder.
    TTempDir Dir;
    std::string Path = Dir.File("qor.set");
    std::unique_ptr<TFEinstellungen> Dialog;
    std::unique_ptr<TFPasswortabfrage> Prompt;
    std::vector<TMessage> Messages;
    // Number of syntax checks asked for; it starts at 0 for each test, since GoogleTest builds a
    // new fixture object every time.
    int Checks = 0;
    std::vector<std::int32_t> FontSizes;
};

// Tries the widget classes in turn, as each keeps its caption under another name. QAbstractButton
// covers push buttons and check boxes alike. Any other class gives its name in angle brackets,
// such as "<QSpinBox>", so a wrong widget type shows up readably in the failed comparison.
QString TextOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) return group->title();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
    return "<" + QString(widget->metaObject()->className()) + ">";
}

// The name is the Qt object name that findChild looks for, so renaming a control in the form makes
// the test stop at the ASSERT for that name.
struct TControl {
    const char* name;
    const char* text;
};

// The controls from top to bottom with their texts; the edits show their start values.
const TControl kControls[] = {
    {"Label5", "Schriftgröße im Editor:"},
    {"ECharacterSize", "10"},
    {"GBFileRegistrieren", "Endung \".qor\" beim Betriebssystem registrieren"},
    {"BRegister", "Endung .qor registrieren"},
    {"BDeregister", "Änderungen der Registry wieder rückgängig machen"},
    {"Label2", "Sie können ein Passwort vergeben, so dass man diesen Einstellungsdialog nur mit Kenntnis"},
    {"Label3", "dieses Passworts aufrufen kann."},
    {"Label4", "Passwort:"},
    {"EPasswort", ""},
    {"CBKeineZuweisungZuAttributen", "Zuweisungen zu Attributen (z.B. r.links := 10) verbieten"},
    {"Label1", "Arbeitsverzeichnis:"},
    {"EArbeitsverzeichnis", ""},
    {"BOK", "OK"},
    {"BAbbrechen", "Abbrechen"},
};

TEST_F(SettingsWindows, EveryControlHasItsTextInTheOrderFromTopToBottom) {
    Create();
    // Showing the dialog makes Qt settle the sizes and positions. The tops and the memo's scroll
    // range measured below depend on that.
    Dialog->show();
    EXPECT_EQ(Dialog->windowTitle(), "Einstellungen");
    // Starts below 0 so that a first control at the very top of the dialog passes.
    int lastTop = -1;
    for (const TControl& control : kControls) {
        const auto* widget = Dialog->findChild<QWidget*>(control.name);
        ASSERT_NE(widget, nullptr) << control.name;
        EXPECT_EQ(TextOf(widget), QString(control.text)) << control.name;
        // A widget's own y counts from its parent, so a control inside the group box would seem to
        // stand too high. Mapping to the dialog puts all tops on one scale.
        const int top = widget->mapTo(Dialog.get(), QPoint(0, 0)).y();
        // Equal tops are allowed, because controls may stand side by side, as a label and its
        // field do.
        EXPECT_GE(top, lastTop) << control.name << " stands above the control before it";
        lastTop = top;
    }
    EXPECT_TRUE(Dialog->ECharacterSize->isReadOnly());
    EXPECT_TRUE(Dialog->Memo1->isReadOnly());
    // The text is compared line by line, including the blank that ends most of the lines. An
    // editor that strips trailing blanks would break this test.
    EXPECT_EQ(
        Dialog->Memo1->toPlainText().split('\n'),
        QStringList({"Durch Drücken auf den linken Button können Sie QOR bei Windows anmelden. Alle ",
                     "*.qor-Dateien werden im Explorer dann automatisch mit QOR assoziiert und mit dem ",
                     "entsprechenden Icon versehen. Ein Doppelklick auf eine *.qor - Datei startet dann ",
                     "automatisch QOR und lädt die entsprechende Datei. Wollen Sie QOR später ",
                     "deinstallieren, so können Sie durch Drücken auf den rechten Button alle Änderungen ",
                     "an der Registry wieder rückgängig machen.",
                     "Wenn Sie Windows XP benutzen, müssen Sie als Administrator angemeldet sein, damit ",
                     "die Änderungen an der Registry durchgeführt werden können."}));
    // A maximum of 0 means there is nothing to scroll sideways, so the widest line fits.
    EXPECT_EQ(Dialog->Memo1->horizontalScrollBar()->maximum(), 0) << "a line of the memo is cut off";
    // lineCount also counts the lines made by wrapping. Eight lines of text giving 8 means that
    // none was wrapped; one wrapped line would give 9.
    EXPECT_EQ(Dialog->Memo1->document()->lineCount(), 8) << "a line of the memo is broken";
    EXPECT_EQ(Dialog->EPasswort->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Dialog->EPasswort->font().family(), "Courier New");
    // As the windows are not modal, the tests can open them and go on at once to type and click.
    EXPECT_FALSE(Dialog->isModal());

    EXPECT_EQ(Prompt->windowTitle(), "Bitte geben Sie das Passwort ein:");
    EXPECT_EQ(Prompt->EPass->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Prompt->BOK->text(), "OK");
    EXPECT_FALSE(Prompt->isModal());
}

TEST_F(SettingsWindows, TheSpinnerRunsFromTenToThirtyWithoutWrapping) {
    Create();
    Dialog->show();
    QSpinBox* spinner = Dialog->UDCharacterSize;
    EXPECT_EQ(spinner->minimum(), 10);
    EXPECT_EQ(spinner->maximum(), 30);
    EXPECT_FALSE(spinner->wrapping());
    // Down at the lower limit must stay at 10; with wrapping it would jump to 30. The same is
    // tried at the upper end with Up at 30.
    QTest::keyClick(spinner, Qt::Key_Down);
    EXPECT_EQ(spinner->value(), 10);
    QTest::keyClick(spinner, Qt::Key_Up);
    // The number shows in a separate edit, so this also checks that the spinner passes its value
    // on: one step up from 10 gives "11".
    EXPECT_EQ(Dialog->ECharacterSize->text(), "11");
    spinner->setValue(30);
    QTest::keyClick(spinner, Qt::Key_Up);
    EXPECT_EQ(spinner->value(), 30);
    // The edit is read-only, so the typed digit must be dropped. Otherwise the text would no
    // longer be "30".
    QTest::keyClicks(Dialog->ECharacterSize, "5");
    EXPECT_EQ(Dialog->ECharacterSize->text(), "30");
}

// The size in the file, the size handed to SetFontSize and the value the spinner shows. The last
// two differ when the file's size lies above the spinner's limit: 40 gives 40 and 30.
struct TSizeCase {
    const char* name;
    std::int32_t inFile, editor, spinner;
};

// WithParamInterface only adds GetParam. TestWithParam would bring in the Test base a second time,
// beside the one from SettingsWindows.
class LoadedFontSize : public SettingsWindows, public ::testing::WithParamInterface<TSizeCase> {};

// The editor takes the file's size, raised to 10; the limit of 30 belongs to the spinner only.
TEST_P(LoadedFontSize, ReachesTheEditorAndTheSpinner) {
    // Written as raw text so that a size such as 5 reaches the loading code as it stands, without
    // passing through the saving code first.
    WriteFile(Path, "[Schriftgroesse] " + std::to_string(GetParam().inFile) + " ");
    Load();
    // The whole list is compared, so the size must be reported exactly once: a 5 in the file gives
    // {10}.
    EXPECT_EQ(FontSizes, std::vector<std::int32_t>{GetParam().editor});
    EXPECT_EQ(Dialog->UDCharacterSize->value(), GetParam().spinner);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LoadedFontSize,
                         ::testing::Values(TSizeCase{"Small", 5, 10, 10}, TSizeCase{"Usual", 14, 14, 14},
                                           TSizeCase{"Large", 40, 40, 30}),
                         CaseName<TSizeCase>);

// No file is written, so Path names one that does not exist. SetFontSize is then not called at
// all, and the spinner stands at its minimum.
TEST_F(SettingsWindows, WithoutASettingsFileTheEditorKeepsItsSizeAndNothingIsLocked) {
    Load();
    EXPECT_TRUE(FontSizes.empty());
    EXPECT_FALSE(Dialog->Settings().IsLocked());
    EXPECT_EQ(Dialog->UDCharacterSize->value(), 10);
}

// Changes every control, as a user would.
void ChangeEverything(TFEinstellungen& dialog) {
    // The password is typed key by key and added to what the field holds, so callers open the
    // dialog with no password set. The folder contains an umlaut to test the conversion to the
    // settings' encoding.
    dialog.UDCharacterSize->setValue(18);
    QTest::keyClicks(dialog.EPasswort, "Geheim");
    dialog.CBKeineZuweisungZuAttributen->setChecked(true);
    dialog.EArbeitsverzeichnis->setText("/home/schüler/qor");
}

TEST_F(SettingsWindows, AbbrechenKeepsTheValuesAndShowsThemAtTheNextOpening) {
    WriteSettings(Path, "", 12, "/home/alt");
    // Taken before loading, so the later comparison also notices a file rewritten by loading or
    // opening.
    const std::string before = ReadFile(Path);
    Load();
    // Loading has recorded the 12 from the file. Without clearing, the list could not show that
    // Abbrechen sets no size.
    FontSizes.clear();
    OpenSettings(*Dialog, *Prompt);
    ASSERT_TRUE(Dialog->isVisible());
    ChangeEverything(*Dialog);
    Click(Dialog->BAbbrechen);
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_EQ(ReadFile(Path), before);
    EXPECT_EQ(Checks, 0);
    EXPECT_TRUE(FontSizes.empty());
    EXPECT_FALSE(Dialog->Settings().IsLocked());

    // The dialog object is the same as before and its controls were changed, so opening must fill
    // them again from the settings.
    OpenSettings(*Dialog, *Prompt);
    EXPECT_EQ(Dialog->UDCharacterSize->value(), 12);
    EXPECT_EQ(Dialog->EPasswort->text(), "");
    EXPECT_FALSE(Dialog->CBKeineZuweisungZuAttributen->isChecked());
    EXPECT_EQ(Dialog->EArbeitsverzeichnis->text(), "/home/alt");
}

TEST_F(SettingsWindows, OkStoresAsksForACheckAndSetsTheEditorsFontSize) {
    WriteSettings(Path, "", 12);
    Load();
    FontSizes.clear();
    OpenSettings(*Dialog, *Prompt);
    ChangeEverything(*Dialog);
    Click(Dialog->BOK);
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_EQ(Checks, 1);
    // Exactly one call with the new size; the steps of the spinner itself must not reach the
    // editor.
    EXPECT_EQ(FontSizes, std::vector<std::int32_t>{18});
    EXPECT_TRUE(Dialog->Settings().IsLocked());

    const auto stored = Reloaded();
    EXPECT_EQ(stored->Schriftgroesse, 18);
    EXPECT_TRUE(stored->KeineZuweisungZuAttributen);
    // The settings keep text in code page 1252, where ü is the single byte FC. The escape ends
    // there because the following l is no hex digit.
    EXPECT_EQ(stored->Arbeitsverzeichnis, "/home/sch\xFCler/qor");
    EXPECT_TRUE(stored->IsLocked());
    EXPECT_TRUE(stored->CheckPassword("Geheim"));
    EXPECT_EQ(ReadFile(Path).find("Geheim"), std::string::npos) << "the password is stored as a hash only";
}

// One attempt at the prompt: the file's state, whether a fallback hash is given, the text typed
// and whether the dialog opens.
struct TLockCase {
    const char* name;
    const char* stored; // the settings password; empty: an empty "pass" entry
    bool withFallback;
    const char* entered;
    bool opens;
};

class Lock : public SettingsWindows, public ::testing::WithParamInterface<TLockCase> {};

TEST_P(Lock, ThePromptOpensTheDialogOnlyForAnAcceptedPassword) {
    const TLockCase& c = GetParam();
    // WriteSettings would turn an empty password into "no password", which locks nothing. The
    // empty entry, which does lock, is therefore written by hand.
    if (*c.stored == '\0')
        WriteFile(Path, "[pass][][Schriftgroesse] 12 ");
    else
        WriteSettings(Path, c.stored, 12);
    Load(c.withFallback ? std::optional(FallbackHash()) : std::nullopt);

    OpenSettings(*Dialog, *Prompt);
    // Checked before typing: a locked dialog must stay hidden until the password is accepted.
    // Without a visible prompt the keys below would prove nothing.
    ASSERT_FALSE(Dialog->isVisible());
    ASSERT_TRUE(Prompt->isVisible());
    QTest::keyClicks(Prompt->EPass, c.entered);
    QTest::keyClick(Prompt->EPass, Qt::Key_Return);
    EXPECT_FALSE(Prompt->isVisible());
    EXPECT_EQ(Dialog->isVisible(), c.opens);
    if (c.opens)
        EXPECT_TRUE(Messages.empty());
    else
        EXPECT_EQ(Messages, (std::vector<TMessage>{{"Das Passwort war falsch.", "Meldung:"}}));
    // The next opening starts with an empty field.
    OpenSettings(*Dialog, *Prompt);
    // Checked after accepted and refused entries alike, so no typed password stays in the field.
    EXPECT_EQ(Prompt->EPass->text(), "");
}

// "geheim" shows that case counts, and "Notfal" that a beginning of the fallback is not enough.
// The fallback opens the dialog beside a stored password as well as with an empty entry.
INSTANTIATE_TEST_SUITE_P(Passwords, Lock,
                         ::testing::Values(TLockCase{"StoredRight", "Geheim", false, "Geheim", true},
                                           TLockCase{"StoredWrong", "Geheim", false, "geheim", false},
                                           TLockCase{"Empty", "Geheim", false, "", false},
                                           TLockCase{"FallbackBesidesTheStored", "Geheim", true, "Notfall",
                                                     true},
                                           TLockCase{"WrongWithFallback", "Geheim", true, "Notfal", false},
                                           TLockCase{"FallbackForAnEmptyEntry", "", true, "Notfall", true},
                                           TLockCase{"WrongForAnEmptyEntry", "", true, "Geheim", false}),
                         CaseName<TLockCase>);

// The field emptied, or "Keins" typed over the stand-in: no password from now on.
struct TRemoveCase {
    const char* name;
    const char* typed;
};

class RemovePassword : public SettingsWindows, public ::testing::WithParamInterface<TRemoveCase> {};

TEST_P(RemovePassword, AnEditedFieldUnlocksTheDialog) {
    WriteSettings(Path, "Geheim", 12);
    Load();
    ASSERT_TRUE(Dialog->Settings().IsLocked());
    // ShowDialog goes past the prompt, which would otherwise ask for the password first.
    Dialog->ShowDialog();
    // Selecting and deleting marks the field as edited even when nothing is typed afterwards, as
    // in the case "Cleared".
    Dialog->EPasswort->selectAll();
    QTest::keyClick(Dialog->EPasswort, Qt::Key_Delete);
    QTest::keyClicks(Dialog->EPasswort, GetParam().typed);
    Click(Dialog->BOK);
    // Tested in memory and in the file, because either could keep the old lock while the other
    // dropped it.
    EXPECT_FALSE(Dialog->Settings().IsLocked());
    EXPECT_FALSE(Reloaded()->IsLocked());
    OpenSettings(*Dialog, *Prompt);
    EXPECT_TRUE(Dialog->isVisible());
    EXPECT_FALSE(Prompt->isVisible());
    EXPECT_EQ(Dialog->EPasswort->text(), "");
}

INSTANTIATE_TEST_SUITE_P(Entries, RemovePassword,
                         ::testing::Values(TRemoveCase{"Cleared", ""}, TRemoveCase{"Keins", "Keins"}),
                         CaseName<TRemoveCase>);

// A set password shows behind the mask as stand-in characters, never as itself.
TEST_F(SettingsWindows, ASetPasswordFillsTheMaskedFieldWithoutShowingIt) {
    WriteSettings(Path, "Geheim", 12);
    Load();
    Dialog->ShowDialog();
    EXPECT_FALSE(Dialog->EPasswort->text().isEmpty());
    // The text can be read from the widget in spite of the mask, so the password itself must not
    // be in it.
    EXPECT_NE(Dialog->EPasswort->text(), "Geheim");
    Click(Dialog->BOK);
    EXPECT_TRUE(Reloaded()->CheckPassword("Geheim")) << "a field left alone keeps the password";
}

// A click into the field selects the stand-in, so what is typed then replaces it.
TEST_F(SettingsWindows, RetypingThePasswordFieldReplacesThePassword) {
    WriteSettings(Path, "Geheim", 12);
    Load();
    Dialog->ShowDialog();
    // An inactive window gets no keyboard focus, so the click waits for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Dialog.get()));
    QTest::mouseClick(Dialog->EPasswort, Qt::LeftButton, {}, QPoint(4, Dialog->EPasswort->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Dialog->EPasswort->hasSelectedText(); }, 2000));
    QTest::keyClicks(Dialog->EPasswort, "Neu");
    ASSERT_EQ(Dialog->EPasswort->text(), "Neu");
    Click(Dialog->BOK);
    const auto stored = Reloaded();
    EXPECT_TRUE(stored->CheckPassword("Neu"));
    EXPECT_FALSE(stored->CheckPassword("Geheim"));
}

// The two buttons go to the user's desktop folders, here a temporary folder.
TEST_F(SettingsWindows, TheDesktopButtonsRegisterAndSaySo) {
    // The XDG variables name the user's data and configuration folders on Linux desktops. They are
    // set before the first click, so the registration stays inside the temporary folder.
    const std::string data = Dir.File("data"), config = Dir.File("config");
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    Create();
    Dialog->ProgramPath = "/opt/qor/bin/qor";
    Dialog->ShowDialog();
    Click(Dialog->BRegister);
    EXPECT_TRUE(std::filesystem::exists(data + "/applications/qor.desktop"));
    Click(Dialog->BDeregister);
    EXPECT_FALSE(std::filesystem::exists(data + "/applications/qor.desktop"));
    // A file where the data folder belongs cannot take the registration.
    const std::string blocked = Dir.File("blocked");
    // An ordinary file cannot hold subfolders, so writing fails whatever rights the user running
    // the tests has.
    WriteFile(blocked, "");
    setenv("XDG_DATA_HOME", blocked.c_str(), 1);
    Click(Dialog->BRegister);
    // The environment belongs to the whole process, so the variables are removed before later
    // tests run. Only EXPECT stands above, which goes on after a failure, so these lines are
    // reached.
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    // The message must name the file that could not be written, here the MIME description and not
    // the desktop entry.
    const QString failed = QString::fromStdString(blocked + "/mime/packages/qor.xml");
    EXPECT_EQ(Messages, (std::vector<TMessage>{
                            {"QOR wurde in der Registry angemeldet.", "Fertig!"},
                            {"Alle QOR-Einträge in der Registry wurden entfernt", "Fertig!"},
                            {"QOR konnte nicht angemeldet werden: " + failed + " ließ sich nicht schreiben.",
                             "Fehler"}}));
}

} // namespace
