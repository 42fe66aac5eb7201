// The main window on the offscreen platform: caption, file commands with their questions, closing,
// the run controls, menus and the help memos. Dialogs are answered by a script.
#include "base/UCp1252.h"
#include "classes/UFenster.h"
#include "classes/UKlassen.h"
#include "drawing/UPlatform.h"
#include "editor/USHControlWidget.h"
#include "mainwindow/UDocuments.h"
#include "mainwindow/UErrorList.h"
#include "mainwindow/UHelpTexts.h"
#include "mainwindow/UMain.h"
#include "qt/UQtDesktopPlatform.h"
#include "qt/UQtLastPicture.h"
#include "qt/UQtPlatform.h"
#include "qt/UQtScreenForm.h"
#include "settingsui/UEinstellungenForm.h"
#include "settingsui/UPasswortabfrage.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace qor::test {
namespace {

// Drives a real TFMain through its actions, buttons and keys and checks what the user would see,
// what is written to disk and what the run control reports. One QApplication and one installed
// platform serve all tests, while the fixture gives each test its own folder and window. Open puts
// scripted functions in place of the dialogs: they take replies from answers_ and chosenFile_ and
// record questions in asked_. Timer ticks are mostly called by hand, so that tests need not wait
// for them.
class WidgetEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // QApplication keeps references to argc and argv for as long as it lives, so they must
        // outlast this function and are static.
        static int argc = 1;
        static char name[] = "test_mainwindow";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<QApplication>(argc, argv);
        InstallPlatform(std::make_unique<TQtHeadlessPlatform>());
    }
    // Reverse order of SetUp: the platform goes while the application still exists, because Qt
    // widgets must not outlive it.
    void TearDown() override {
        InstallPlatform(nullptr);
        application_.reset();
    }

private:
    std::unique_ptr<QApplication> application_;
};

// Runs during static initialisation, so the environment is registered before any test starts.
// GoogleTest takes ownership of the object and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetEnvironment);

// One call of the scripted Ask, without its icon, which the tests do not look at.
struct TQuestion {
    QString Caption;
    QString Text;
    QMessageBox::StandardButtons Buttons;
};

// Binary mode keeps the CR LF pairs as they are on disk, since the tests compare line ends too.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces an existing file. The temporary stream is closed at the end of the statement, so the
// bytes are on disk when the caller goes on.
void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

class MainWindow : public ::testing::Test {
protected:
    // The test's name is part of the folder's name, so tests can use the same file names, such as
    // a.qor, without meeting each other's files.
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("qor-main-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    // The window goes first, so that nothing of it is still working in the folder when that is
    // deleted. remove_all accepts a folder that a test has already removed.
    void TearDown() override {
        window_.reset();
        std::filesystem::remove_all(folder_);
    }

    // The constructor loads the file before the script is in place, so files passed here carry the
    // QOR header and raise no question. A second call builds the new window before the old one is
    // destroyed; references to the old one are invalid afterwards.
    TFMain& Open(const std::string& file = {}) {
        window_ = std::make_unique<TFMain>(file);
        TMainDialogs dialogs;
        dialogs.Ask = [this](QMessageBox::Icon, const QString& caption, const QString& text,
                             QMessageBox::StandardButtons buttons) {
            asked_.push_back({caption, text, buttons});
            // Without a scripted answer the reply is Cancel. Plain messages therefore need no
            // entry in answers_, and an unexpected question changes nothing but still shows up in
            // asked_.
            if (answers_.empty()) return QMessageBox::Cancel;
            const QMessageBox::StandardButton answer = answers_.front();
            answers_.pop_front();
            return answer;
        };
        dialogs.OpenFileName = [this](const QString&) { return chosenFile_; };
        dialogs.SaveFileName = [this](const QString& proposed) {
            proposedSave_ = proposed;
            return chosenFile_;
        };
        window_->SetDialogs(dialogs);
        return *window_;
    }

    // Returns the full path, as Open and chosenFile_ need it; an existing file of that name is
    // overwritten.
    std::string File(const std::string& name, const std::string& bytes) {
        const std::filesystem::path file = folder_ / name;
        WriteFile(file, bytes);
        return file.string();
    }

    // The editor's lines joined by a line feed, with none after the last line, converted from the
    // editor's Cp1252 to UTF-8 so that they compare with literals in this file.
    std::string Text() {
        TTextModel& lines = window_->Editor().Lines();
        std::string text;
        for (int i = 0; i < lines.Count(); ++i)
            text += (i ? "\n" : "") + Cp1252ToUtf8(lines.Text(i));
        return text;
    }

    // Sends the keys straight to the editor widget, wherever the focus is. Tests about the focus
    // must use QApplication::focusWidget() instead.
    void Type(const QString& text) { QTest::keyClicks(window_->Editor().Widget(), text); }

    std::filesystem::path folder_;
    std::unique_ptr<TFMain> window_;
    // Questions and plain messages alike, in the order they were raised; tests that load
    // repeatedly clear it between rounds.
    std::vector<TQuestion> asked_;
    // Used up from the front, one entry per call of Ask, messages included.
    std::deque<QMessageBox::StandardButton> answers_;
    // Returned by both the open and the save dialog.
    QString chosenFile_;
    QString proposedSave_;
};

TEST_F(MainWindow, CaptionNamesTheFileWithoutItsFolder) {
    EXPECT_EQ(Open().windowTitle(), "QOR 1.5.9 (Qorlinga)");
    // The header line belongs to the file only: it is taken off on loading and does not reach the
    // editor's text.
    const std::string file = File("haus.qor", "// QOR 1.5 - Programm\r\nx: Integer\r\n");
    EXPECT_EQ(Open(file).windowTitle(), "QOR 1.5.9 - haus.qor");
    EXPECT_EQ(Text(), "x: Integer");
}

TEST_F(MainWindow, OpenWarnsAboutAForeignHeaderOnly) {
    const struct {
        const char* Bytes;
        bool Warns;
        const char* Text;
    } cases[] = {
        {"// QOR 1.5 - Programm\r\nx: Integer\r\n", false, "x: Integer"},
        {"// QOR 1.5\r\nx: Integer\r\n", false, "x: Integer"},
        {"// Anderes Programm\r\nx: Integer\r\n", true, "x: Integer"},
        {"", false, ""},
    };
    // Nothing is typed in this test, so no load asks about discarding and asked_ can hold only the
    // warning.
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Bytes);
        asked_.clear();
        chosenFile_ = QString::fromStdString(File("p.qor", c.Bytes));
        window_->OeffnenExecute();
        // The first line is taken off even when it is a foreign header, so the third row gives the
        // same text as the first two.
        EXPECT_EQ(Text(), c.Text);
        EXPECT_EQ(window_->windowTitle(), "QOR 1.5.9 - p.qor");
        ASSERT_EQ(asked_.size(), c.Warns ? 1u : 0u);
        if (c.Warns) {
            EXPECT_EQ(asked_[0].Caption, "Warnung!");
            EXPECT_EQ(asked_[0].Text, "Dieses Programm wurde nicht für QOR 1.5 geschrieben.");
        }
    }
    // The window's timer must still be running after all these loads.
    EXPECT_TRUE(window_->Timer()->isActive());
}

TEST_F(MainWindow, OpenTellsWhenAUtf8FileLostCharacters) {
    // In the first row every character has a place in Cp1252. In the second, one character has
    // none and becomes a question mark, while the umlaut behind it survives; the notice therefore
    // counts 1.
    const struct {
        const char* Bytes;
        const char* Notice; // empty: no message
        const char* Text;   // as the editor holds it, in UTF-8 for the comparison
    } cases[] = {
        {"// QOR 1.5 - Programm\r\ns := 'gr\xc3\xbc\xc3\x9f'\r\n", "", "s := 'gr\xc3\xbc\xc3\x9f'"},
        {"// QOR 1.5 - Programm\r\ns := '\xe2\x86\x92\xc3\xa4'\r\n",
         "Die Datei ist in UTF-8 geschrieben; 1 Zeichen, das QOR nicht darstellen kann, wurde durch \"?\" "
         "ersetzt.",
         "s := '?\xc3\xa4'"},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Bytes);
        asked_.clear();
        chosenFile_ = QString::fromStdString(File("u.qor", c.Bytes));
        window_->OeffnenExecute();
        EXPECT_EQ(Text(), c.Text);
        // Looks at the notice's first character: for a row without a message that is the
        // terminator, which counts as false.
        ASSERT_EQ(asked_.size(), *c.Notice ? 1u : 0u);
        if (*c.Notice) {
            EXPECT_EQ(asked_[0].Caption, "Hinweis");
            EXPECT_EQ(asked_[0].Text, QString::fromUtf8(c.Notice));
        }
    }
}

TEST_F(MainWindow, CancellingTheDiscardQuestionKeepsTextNameAndTitle) {
    Open(File("a.qor", "// QOR 1.5 - Programm\r\nalt\r\n"));
    // The edit makes the program modified, which is what brings up the question on the next load.
    Type("x");
    chosenFile_ = QString::fromStdString(File("b.qor", "// QOR 1.5 - Programm\r\nneu\r\n"));
    answers_ = {QMessageBox::Cancel};
    window_->OeffnenExecute();
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].Text, "Soll das aktuelle Programm verworfen werden?");
    // The caret stands at the start after a load, so the typed x comes before the old text.
    EXPECT_EQ(Text(), "xalt");
    EXPECT_EQ(window_->windowTitle(), "QOR 1.5.9 - a.qor");
}

TEST_F(MainWindow, AFileThatCannotBeReadIsReportedInGermanAndNothingIsLost) {
    Open(File("a.qor", "// QOR 1.5 - Programm\r\nalt\r\n"));
    // This file is never written, so reading it must fail.
    chosenFile_ = QString::fromStdString((folder_ / "fehlt.qor").string());
    window_->OeffnenExecute();
    // The program is unmodified, so the single entry is the error message and not a question about
    // discarding.
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_TRUE(asked_[0].Text.startsWith("Die Datei \"")) << asked_[0].Text.toStdString();
    EXPECT_EQ(Text(), "alt");
    EXPECT_EQ(window_->windowTitle(), "QOR 1.5.9 - a.qor");
}

TEST_F(MainWindow, NewAsksEvenWhenNothingChanged) {
    Open(File("a.qor", "// QOR 1.5 - Programm\r\nalt\r\n"));
    // The first call is refused and the second accepted, so both outcomes are checked on the same
    // unmodified program.
    answers_ = {QMessageBox::Cancel, QMessageBox::Ok};
    window_->NeuExecute();
    EXPECT_EQ(Text(), "alt");
    window_->NeuExecute();
    ASSERT_EQ(asked_.size(), 2u);
    EXPECT_EQ(asked_[1].Text, "Soll das aktuelle Programm verworfen werden?");
    EXPECT_EQ(asked_[1].Buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(Text(), "");
    // Starting anew also drops the file's name, and the caption returns to that of a window opened
    // without a file.
    EXPECT_EQ(window_->windowTitle(), "QOR 1.5.9 (Qorlinga)");
}

// Typing reaches the editor without a click into it: after the start, after the information window,
// after a load and after "Neu".
TEST_F(MainWindow, TheEditorHasTheKeysAfterStartLoadAndNew) {
    Open(File("a.qor", "// QOR 1.5 - Programm\r\nalt\r\n"));
    window_->show();
    // Qt reports a focus widget only while one of the application's windows is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QWidget* editor = window_->Editor().Widget();
    // Types into whatever has the focus at that moment, so a misplaced focus shows as a missing
    // character in the text.
    const auto typed = [&](const char* text) {
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
        return Text();
    };
    EXPECT_EQ(QApplication::focusWidget(), editor);
    // Stands for the end of the start-up picture, called directly instead of waiting for its
    // timer.
    window_->TimerInfoTimer();
    EXPECT_EQ(QApplication::focusWidget(), editor);
    window_->Action("Kopieren")->trigger(); // a menu command leaves the focus where it was
    EXPECT_EQ(typed("1"), "1alt");
    // Takes the focus away on purpose; the load has to bring it back, not merely leave it alone.
    window_->ErrorListBox()->setFocus();
    chosenFile_ = QString::fromStdString(File("b.qor", "// QOR 1.5 - Programm\r\nneu\r\n"));
    // The 1 typed above modified the program, so the load asks first and needs an Ok.
    answers_ = {QMessageBox::Ok};
    window_->OeffnenExecute();
    EXPECT_EQ(typed("2"), "2neu");
    window_->ErrorListBox()->setFocus();
    answers_ = {QMessageBox::Ok};
    window_->NeuExecute();
    EXPECT_EQ(typed("3"), "3");
}

TEST_F(MainWindow, SaveDuringARunLeavesRunModeFirst) {
    const std::string file = File("a.qor", "// QOR 1.5 - Programm\r\nx: Integer\r\n");
    Open(file);
    // Typed at the very start without a line break, so it runs into the first line and the saved
    // file holds "y: Realx: Integer".
    Type("y: Real");
    window_->BStartenClick();
    ASSERT_TRUE(window_->InRunMode());
    // Triggered as a command, so the saved bytes and the left run mode both come from the same
    // path the user takes.
    window_->Action("Speichern")->trigger();
    EXPECT_FALSE(window_->InRunMode());
    EXPECT_EQ(ReadFile(file), "// QOR 1.5 - Programm\r\ny: Realx: Integer\r\n");
}

TEST_F(MainWindow, SaveAsTakesTheChosenNameAndTheCaption) {
    Open();
    Type("x: Integer");
    chosenFile_ = QString::fromStdString((folder_ / "neu.qor").string());
    EXPECT_TRUE(window_->SpeichernUnterExecute());
    // The header and the CR LF line ends are added on saving; the typed text contains neither.
    EXPECT_EQ(ReadFile(folder_ / "neu.qor"), "// QOR 1.5 - Programm\r\nx: Integer\r\n");
    EXPECT_EQ(window_->windowTitle(), "QOR 1.5.9 - neu.qor");
}

TEST_F(MainWindow, ClosingAModifiedProgramAsksAndOnlyNoCloses) {
    // Yes saves but leaves the window open, No closes without saving, and Cancel does neither.
    const struct {
        QMessageBox::StandardButton Answer;
        bool Closes;
        bool Saved;
    } cases[] = {
        {QMessageBox::Yes, false, true}, {QMessageBox::No, true, false}, {QMessageBox::Cancel, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Answer);
        // Written afresh in each round, because the round with Yes changes the file.
        const std::string file = File("a.qor", "// QOR 1.5 - Programm\r\nalt\r\n");
        Open(file);
        Type("x");
        asked_.clear();
        answers_ = {c.Answer};
        // close() returns whether the window accepted the close event.
        EXPECT_EQ(window_->close(), c.Closes);
        ASSERT_EQ(asked_.size(), 1u);
        EXPECT_EQ(asked_[0].Caption, "Warnung:");
        EXPECT_EQ(asked_[0].Text, "Wollen Sie vorher noch abspeichern?");
        // Compares two truth values: the file must hold the typed x exactly in the round that
        // saves, and must not hold it in the others.
        EXPECT_EQ(ReadFile(file) == "// QOR 1.5 - Programm\r\nxalt\r\n", c.Saved);
    }
}

TEST_F(MainWindow, AFailedSaveOnClosingKeepsTheWindowOpenWithAGermanMessage) {
    Open(File("a.qor", "// QOR 1.5 - Programm\r\nalt\r\n"));
    Type("x");
    std::filesystem::remove_all(folder_); // the folder is gone: the save must fail
    // Yes answers the question about saving, Ok the error message that follows it.
    answers_ = {QMessageBox::Yes, QMessageBox::Ok};
    EXPECT_FALSE(window_->close());
    ASSERT_EQ(asked_.size(), 2u);
    EXPECT_TRUE(asked_[1].Text.endsWith("\" konnte nicht gespeichert werden."))
        << asked_[1].Text.toStdString();
    // The text is still marked as changed, so a later attempt to close would ask again.
    EXPECT_TRUE(window_->Editor().Modified());
}

TEST_F(MainWindow, AnUnchangedProgramClosesWithoutAQuestion) {
    Open(File("a.qor", "// QOR 1.5 - Programm\r\nalt\r\n"));
    EXPECT_TRUE(window_->close());
    EXPECT_TRUE(asked_.empty());
}

TEST_F(MainWindow, ClosingDuringARunEndsItAndLaterTicksDoNothing) {
    // The loop has no end, so the run cannot finish by itself before the window is closed.
    Open(File("a.qor",
              "// QOR 1.5 - Programm\r\nx: Integer\r\nwiederhole immer\r\n  x := x + 1\r\n*wiederhole\r\n"));
    window_->BStartenClick();
    window_->Action("Start")->trigger();
    // Runs one tick directly; the step count then proves that the program was really under way.
    window_->RunControl().TimerTimer();
    ASSERT_GT(window_->RunControl().ExecutedSteps(), 0);
    EXPECT_TRUE(window_->close());
    EXPECT_FALSE(window_->Timer()->isActive());
    EXPECT_EQ(window_->RunControl().Interpreter(), nullptr);
    // A tick that arrives after the close finds no interpreter and must return without starting
    // anything.
    window_->RunControl().TimerTimer();
    EXPECT_FALSE(window_->RunControl().InTick());
}

TEST_F(MainWindow, ClosingWhileTheCheckThreadRunsEndsCleanly) {
    Open();
    for (int i = 0; i < 20; ++i)
        Type("x := y\r"); // every line a hint: each edit requests a pass
    // Otherwise close() would ask about saving, the empty script would reply Cancel, and the
    // window would stay open.
    window_->Editor().Lines().SetModified(false);
    EXPECT_TRUE(window_->close());
    window_.reset(); // waits for the pass and serves its calls on this thread; must not hang or crash
}

TEST_F(MainWindow, FiguresWithoutAWindowGetTheDefaultWindowEvenRightAfterALoad) {
    Open(File("a.qor", "// QOR 1.5 - Programm\r\nr: Rechteck\r\n"));
    window_->BStartenClick(); // the background check may not have finished a pass yet
    ASSERT_NE(window_->RunControl().Interpreter(), nullptr);
    // The program declares a figure but no window, so the run has to supply one.
    EXPECT_NE(window_->RunControl().Interpreter()->DefaultWindow(), nullptr);
    window_->BBearbeitenClick();
    // Goes in as a new first line. With a Fenster of its own the program gets no default window,
    // and DefaultWindow() is null.
    Type("f: Fenster\r");
    window_->BStartenClick();
    EXPECT_EQ(window_->RunControl().Interpreter()->DefaultWindow(), nullptr);
}

TEST_F(MainWindow, RunModeShowsTheRunControlsAndHidesTheEditCommands) {
    Open(File("a.qor", "// QOR 1.5 - Programm\r\nx: Integer\r\nx := 1\r\n"));
    window_->show();
    // isVisible() is also false for a button whose window is hidden, so the window is shown before
    // the first use.
    const auto visible = [this](const char* button) { return window_->SpeedButton(button)->isVisible(); };
    EXPECT_TRUE(window_->StartButton()->isVisible());
    EXPECT_FALSE(visible("Start"));
    EXPECT_TRUE(visible("Oeffnen"));
    window_->BStartenClick();
    EXPECT_FALSE(window_->StartButton()->isVisible());
    EXPECT_TRUE(window_->EditButton()->isVisible());
    EXPECT_TRUE(window_->SpeedBar()->isVisible());
    EXPECT_TRUE(window_->VariablesButton()->isVisible());
    for (const char* name : {"Start", "Stop", "Schritt"})
        EXPECT_TRUE(visible(name)) << name;
    for (const char* name :
         {"Pause", "Oeffnen", "Speichern", "Kopieren", "Ausschneiden", "Einfuegen", "Rueckgaengig", "Redo"})
        EXPECT_FALSE(visible(name)) << name;
    // A command can also be reached by menu or shortcut, so hiding its button is not enough and
    // the action must be disabled as well.
    for (const char* name : {"Kopieren", "Ausschneiden", "Einfuegen", "Rueckgaengig"})
        EXPECT_FALSE(window_->Action(name)->isEnabled()) << name;
    // Start and Pause change places while the program runs, and single steps are not offered
    // meanwhile.
    window_->Action("Start")->trigger();
    EXPECT_TRUE(visible("Pause"));
    EXPECT_FALSE(visible("Start"));
    EXPECT_FALSE(visible("Schritt"));
    window_->BBearbeitenClick();
    EXPECT_TRUE(window_->StartButton()->isVisible());
    EXPECT_FALSE(visible("Pause"));
    EXPECT_TRUE(window_->Action("Kopieren")->isEnabled());
    window_->close();
}

// A run's drawing windows are real windows here, as in the desktop program.
class DesktopDrawingWindows {
public:
    DesktopDrawingWindows() { InstallPlatform(std::make_unique<TQtDesktopPlatform>()); }
    // Runs at the end of the test's body, before TearDown destroys the main window, and puts back
    // the platform that the other tests expect.
    ~DesktopDrawingWindows() { InstallPlatform(std::make_unique<TQtHeadlessPlatform>()); }
    // A copy would switch the platform back a second time, possibly while the first guard is still
    // in use.
    DesktopDrawingWindows(const DesktopDrawingWindows&) = delete;
    DesktopDrawingWindows& operator=(const DesktopDrawingWindows&) = delete;
};

// The pupil watches the figures in the drawing window and pauses, steps or stops from there.
TEST_F(MainWindow, RunKeysActWhileADrawingWindowHasTheFocus) {
    // Must stand before the run starts, because the run's windows come from the platform installed
    // at that time.
    const DesktopDrawingWindows desktop;
    Open(File("a.qor", "// QOR 1.5 - Programm\r\nr: Rechteck\r\nx: Integer\r\nwiederhole immer\r\n"
                       "  x := x + 1\r\n*wiederhole\r\n"));
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    window_->BStartenClick();
    TRunControl& run = window_->RunControl();
    const TFenster* defaultWindow = run.Interpreter()->DefaultWindow();
    ASSERT_NE(defaultWindow, nullptr);
    // A cast to a reference throws if the form is not a screen form, so a wrong platform ends the
    // test here.
    auto& form = dynamic_cast<TQtScreenZeichenfensterForm&>(defaultWindow->Form()->Form());
    // Opens the second window that the loop below sends its keys to.
    window_->LetztesZeichenfenster1Click();
    // Stop replaces the drawing window; the first one is only used before.
    for (QWidget* other :
         {static_cast<QWidget*>(&form.Window()), static_cast<QWidget*>(window_->LastPictureWindow())}) {
        SCOPED_TRACE(other->windowTitle().toStdString());
        other->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(other));
        QTest::keyClick(other, Qt::Key_F8);
        // Stop at the end of each round sets the count back to 0, so a single step gives 1 again
        // for the second window.
        EXPECT_EQ(run.ExecutedSteps(), 1);
        QTest::keyClick(other, Qt::Key_F9);
        EXPECT_TRUE(run.Running());
        QTest::keyClick(other, Qt::Key_F10);
        EXPECT_FALSE(run.Running());
        QTest::keyClick(other, Qt::Key_F11);
        EXPECT_EQ(run.ExecutedSteps(), 0);
    }
    // Outside run mode the keys do nothing, wherever the focus is.
    window_->BBearbeitenClick();
    // The last picture's window outlives the run, so it can still receive the key once run mode
    // has ended.
    window_->LastPictureWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_->LastPictureWindow()));
    QTest::keyClick(window_->LastPictureWindow(), Qt::Key_F8);
    EXPECT_FALSE(window_->InRunMode());
    EXPECT_EQ(run.Interpreter(), nullptr);
    window_->close();
}

// At the start size every control of the tool row shows its whole caption, none covers another or
// runs past the window's edge, and the speed bar is long enough to reach each of its positions.
TEST_F(MainWindow, ToolRowFitsTheStartSizeInEveryMode) {
    Open(File("a.qor", "// QOR 1.5 - Programm\r\nx: Integer\r\nx := 1\r\n"));
    window_->show();
    // The start width, 583 pixels, which the checks below rely on.
    ASSERT_EQ(window_->centralWidget()->width(), 583);
    const auto check = [this](const char* state) {
        QWidget* row = window_->StartButton()->parentWidget();
        // Applies a pending layout at once, so the positions are right without waiting for the
        // event loop.
        row->layout()->activate();
        std::vector<QWidget*> shown;
        for (QWidget* child : row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible()) shown.push_back(child);
        // Sorted from left to right, an overlap can be found by comparing each control with its
        // left neighbour.
        std::sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
        ASSERT_FALSE(shown.empty());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const QWidget* w = shown[i];
            const std::string where = std::string(state) + " " + w->objectName().toStdString();
            EXPECT_GE(w->x(), 0) << where;
            EXPECT_LT(w->geometry().right(), window_->centralWidget()->width()) << where;
            if (i > 0) {
                // right() is the last pixel inside a widget: one at 10 with width 20 ends at 29,
                // so its neighbour must start at 30 or later.
                EXPECT_GT(w->x(), shown[i - 1]->geometry().right()) << where;
            }
            // The style's room for the caption and its padding.
            if (const auto* button = qobject_cast<const QPushButton*>(w)) {
                EXPECT_GE(button->width(), button->sizeHint().width())
                    << where << " " << button->text().toStdString();
            }
        }
        // In run mode the speed bar's handle travels at least a pixel for each of its positions.
        if (window_->InRunMode()) {
            const QSlider* bar = window_->SpeedBar();
            QStyleOptionSlider option;
            option.initFrom(bar);
            // The size of the handle is asked of the style, and initFrom fills only the general
            // widget state, so the orientation is set here.
            option.orientation = Qt::Horizontal;
            const int travel =
                bar->width() - bar->style()->pixelMetric(QStyle::PM_SliderLength, &option, bar);
            // With positions 1 to 30 the handle needs at least 29 pixels of travel; with fewer,
            // some speeds could not be reached by dragging.
            EXPECT_GE(travel, bar->maximum() - bar->minimum()) << state;
        }
    };
    window_->BStartenClick();
    check("paused");
    // A click beside the handle moves it by one position, so that each speed can be reached.
    QSlider* bar = window_->SpeedBar();
    // The bar starts at its highest position, so a click near the left edge lies beside the
    // handle.
    ASSERT_EQ(bar->value(), 30);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(2, bar->height() / 2));
    EXPECT_EQ(bar->value(), 29);
    // One position below the top, where a tick runs 10 statements, it runs 9.
    EXPECT_EQ(window_->RunControl().StatementsPerTick(), 9);
    // Opens the help and the variables, which changes the captions in the row and so the room they
    // need.
    window_->BKlassenansichtClick();
    window_->BVariablenClick();
    check("help and variables shown");
    window_->Action("Start")->trigger();
    check("running");
    // The widest row (both captions long, start and step buttons shown) also at the smallest width.
    window_->Action("Pause")->trigger();
    window_->resize(window_->minimumSize());
    // The minimum leaves 3 pixels less than the start size, so the row has almost no room to
    // spare.
    ASSERT_EQ(window_->centralWidget()->width(), 580);
    check("paused at the smallest width");
    window_->BBearbeitenClick();
    check("edit mode");
    window_->close();
}

TEST_F(MainWindow, AClickedSpeedBarAlsoMovesByTheKeys) {
    Open(File("a.qor", "// QOR 1.5 - Programm\r\nx: Integer\r\nx := 1\r\n"));
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    window_->BStartenClick();
    QSlider* bar = window_->SpeedBar();
    // The click moves the bar from 30 to 29 and also gives it the focus, which the keys below
    // depend on.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(2, bar->height() / 2));
    ASSERT_EQ(bar->value(), 29);
    const TRunControl& run = window_->RunControl();
    // Each row starts from the position the row before it left: 29, one left to 28, the lowest
    // position 1, one right to 2, the highest 30. Low positions lengthen the interval at one
    // statement per tick; near the top the interval stays at 1 and the statements grow.
    const struct {
        Qt::Key Key;
        int Position;
        int Interval;
        int Statements;
    } rows[] = {{Qt::Key_Left, 28, 1, 8},
                {Qt::Key_Home, 1, 2000, 1},
                {Qt::Key_Right, 2, 1000, 1},
                {Qt::Key_End, 30, 1, 10}};
    for (const auto& row : rows) {
        // Sent to the focus widget, so the row fails if the bar has lost the focus.
        QTest::keyClick(QApplication::focusWidget(), row.Key);
        EXPECT_EQ(bar->value(), row.Position);
        EXPECT_EQ(run.TimerInterval(), row.Interval) << row.Position;
        EXPECT_EQ(run.StatementsPerTick(), row.Statements) << row.Position;
    }
    // The real timer has taken over the interval that the run control computed for the last row.
    EXPECT_EQ(window_->Timer()->interval(), 1);
    // The run's keys still act, and a step gives the keys back to the editor.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
    EXPECT_EQ(run.ExecutedSteps(), 1);
    EXPECT_EQ(QApplication::focusWidget(), window_->Editor().Widget());
    window_->close();
}

TEST_F(MainWindow, UndoIsEnabledOnlyWithUndoStepsInEditMode) {
    Open();
    EXPECT_FALSE(window_->Action("Rueckgaengig")->isEnabled());
    Type("x");
    EXPECT_TRUE(window_->Action("Rueckgaengig")->isEnabled());
    // There is nothing to bring back until a step has been undone.
    EXPECT_FALSE(window_->Action("Redo")->isEnabled());
    window_->Action("Rueckgaengig")->trigger();
    EXPECT_EQ(Text(), "");
    EXPECT_TRUE(window_->Action("Redo")->isEnabled());
}

TEST_F(MainWindow, MenusCarryTheirCaptions) {
    Open();
    // Each menu becomes one string of its title and entries, so a wrong caption, a wrong order or
    // an extra entry shows up in a single comparison.
    std::vector<std::string> seen;
    for (QAction* menu : window_->menuBar()->actions()) {
        std::string line = menu->text().toStdString() + ":";
        for (QAction* item : menu->menu()->actions())
            line += " " + item->text().toStdString() + ";";
        seen.push_back(line);
    }
    std::vector<std::string> expected = {
        "Datei: Neu; Öffnen; Speichern; Speichern unter ...; Drucken ...; Einstellungen ...; Schließen;",
        "Bearbeiten: &Rückgängig; Ausschneiden; Kopieren; Einfügen; Vorwärts;",
        "Programm: Letztes Zeichenfenster...; Inhalt des Zeichenfensters kopieren ...; Struktogramm ...;",
        "Information: Information ...;"};
    // The entries for documents depend on what is compiled in, so they are taken from the same
    // list and expected at the end of the last menu.
    for (const TDocument& document : AvailableDocuments())
        expected.back() += " " + document.MenuText.toStdString() + ";";
    EXPECT_EQ(seen, expected);
}

TEST_F(MainWindow, ActionsHaveTheirHintsAndShortcuts) {
    Open();
    const struct {
        const char* Name;
        const char* Hint;
        const char* Key;
    } rows[] = {{"Oeffnen", "Datei Öffnen", "F3"},
                {"Speichern", "Datei Speichern", "F2"},
                {"SpeichernUnter", "Speichern unter ...", "Ctrl+S"},
                {"Kopieren", "Kopieren", "Ctrl+C"},
                {"Ausschneiden", "Ausschneiden", "Ctrl+X"},
                {"Einfuegen", "Einfügen", "Ctrl+V"},
                {"Rueckgaengig", "Rückgängig", "Ctrl+Z"},
                {"Redo", "Vorwärts", ""},
                {"Start", "Start", "F9"},
                {"Pause", "Pause", "F10"},
                {"Stop", "Stop", "F11"},
                {"Schritt", "Einzelschritt", "F8"}};
    for (const auto& row : rows) {
        QAction* action = window_->Action(row.Name);
        // The pointer is used right below, so a missing action must stop the test here.
        ASSERT_NE(action, nullptr) << row.Name;
        EXPECT_EQ(action->toolTip().toStdString(), row.Hint);
        EXPECT_EQ(action->shortcut().toString().toStdString(), row.Key) << row.Name;
    }
}

TEST_F(MainWindow, HelpButtonTogglesThePagesAndItsCaption) {
    Open();
    window_->show();
    // The first caption has a blank before the dots; after hiding the help again the expected one
    // has none.
    EXPECT_EQ(window_->HelpButton()->text(), "Hilfe zeigen ...");
    EXPECT_FALSE(window_->HelpPages()->isVisible());
    window_->BKlassenansichtClick();
    EXPECT_TRUE(window_->HelpPages()->isVisible());
    EXPECT_EQ(window_->HelpButton()->text(), "Hilfe ausblenden");
    window_->BKlassenansichtClick();
    EXPECT_FALSE(window_->HelpPages()->isVisible());
    EXPECT_EQ(window_->HelpButton()->text(), "Hilfe zeigen...");
    const QTabWidget* pages = window_->HelpPages();
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(pages->tabText(0), "Klassen");
    EXPECT_EQ(pages->tabText(1), "Befehle");
    EXPECT_EQ(pages->tabText(2), "Konstanten");
    // The class page holds one node per class of the library, the first one's class first.
    const auto* tree = qobject_cast<const QTreeWidget*>(pages->widget(0));
    ASSERT_NE(tree, nullptr);
    // Compared with a fresh factory, so a class added to the library needs no change here.
    EXPECT_EQ(static_cast<std::size_t>(tree->topLevelItemCount()), TKlassenFabrik().Prototypes().size());
    ASSERT_GT(tree->topLevelItemCount(), 0);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "RECHTECK");
}

TEST_F(MainWindow, EinstellungenOpensTheSettingsDialogWithoutAPassword) {
    Open();
    // Locked settings would bring up the password prompt instead of the dialog.
    ASSERT_FALSE(window_->SettingsDialog()->Settings().IsLocked());
    window_->Action("Einstellungen")->trigger();
    EXPECT_TRUE(window_->SettingsDialog()->isVisible());
    window_->SettingsDialog()->hide();
}

// The settings file lives in the working directory; these tests move into their own folder meanwhile.
class InFolder {
public:
    // Remembers the old directory before changing it. The folder must exist, otherwise
    // current_path throws.
    explicit InFolder(const std::filesystem::path& folder) : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    // Leaves the folder before the fixture's TearDown deletes it, since a guard declared in the
    // test's body ends with that body.
    ~InFolder() { std::filesystem::current_path(before_); }

private:
    std::filesystem::path before_;
};

// Gives -1 if the editor's widget is of another type, a value no real font size can have.
std::int32_t EditorFontSize(TFMain& window) {
    auto* widget = dynamic_cast<TSHControlWidget*>(window.Editor().Widget());
    return widget ? widget->Editor().FontSize() : -1;
}

// Finds the prompt by its type among the window's child dialogs; null if there is none.
TFPasswortabfrage* PasswordPrompt(TFMain& window) {
    for (QDialog* dialog : window.findChildren<QDialog*>())
        if (auto* prompt = dynamic_cast<TFPasswortabfrage*>(dialog)) return prompt;
    return nullptr;
}

TEST_F(MainWindow, SettingsOkSetsTheEditorsFontSizeAndWritesTheFile) {
    // Has to come before Open, so that a settings file in the usual working directory is neither
    // read nor overwritten.
    const InFolder here(folder_);
    Open();
    window_->TimerInfoTimer(); // no settings file yet: the editor keeps its size
    const std::int32_t before = EditorFontSize(*window_);
    ASSERT_GT(before, 0);
    window_->Action("Einstellungen")->trigger();
    TFEinstellungen& dialog = *window_->SettingsDialog();
    ASSERT_TRUE(dialog.isVisible());
    // Counted from the current size, so the new value surely differs from the old one whatever the
    // default is.
    dialog.UDCharacterSize->setValue(before + 6);
    dialog.BOKClick();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(EditorFontSize(*window_), before + 6);

    // A second settings object reads the file from disk, so the check does not rest on values the
    // dialog still holds in memory.
    TEinstellungen stored(std::nullopt, std::string(kSettingsFileName));
    ASSERT_TRUE(stored.EinstellungenLaden());
    EXPECT_EQ(stored.Schriftgroesse, before + 6);
}

TEST_F(MainWindow, LockedSettingsAskForThePasswordFirst) {
    const InFolder here(folder_);
    {
        // Writes a locked settings file before the window exists and is gone again when the block
        // ends, so the window can know these values only from the file.
        TEinstellungen settings(std::nullopt, std::string(kSettingsFileName));
        settings.Schriftgroesse = 17;
        settings.Arbeitsverzeichnis = folder_.string();
        settings.ApplyPasswordEntry("geheim");
        ASSERT_TRUE(settings.EinstellungenSpeichern());
    }
    Open();
    window_->TimerInfoTimer(); // the settings are read once the start-up picture goes
    EXPECT_EQ(EditorFontSize(*window_), 17);
    ASSERT_TRUE(window_->SettingsDialog()->Settings().IsLocked());
    EXPECT_EQ(window_->SettingsDialog()->Settings().Arbeitsverzeichnis, folder_.string());

    TFPasswortabfrage* prompt = PasswordPrompt(*window_);
    ASSERT_NE(prompt, nullptr);
    std::vector<QString> messages;
    // Collects the message instead of showing a box that would wait for a click. It refers to the
    // local vector, so the prompt must not report anything after this test's body has ended.
    prompt->ShowMessage = [&messages](QWidget*, const QString& text, const QString&, QMessageBox::Icon) {
        messages.push_back(text);
    };
    window_->Action("Einstellungen")->trigger();
    // trigger() returns while the prompt is open, which lets the test fill in the field and
    // confirm by itself.
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_FALSE(window_->SettingsDialog()->isVisible());

    prompt->EPass->setText("falsch");
    prompt->BOKClick();
    EXPECT_FALSE(window_->SettingsDialog()->isVisible());
    // The wrong entry gives exactly one message and leaves the settings closed.
    EXPECT_EQ(messages.size(), 1u);

    // Asks through the command again, since the refused attempt must not have unlocked anything.
    window_->Action("Einstellungen")->trigger();
    prompt->EPass->setText("geheim");
    prompt->BOKClick();
    EXPECT_TRUE(window_->SettingsDialog()->isVisible());
    window_->SettingsDialog()->hide();
}

TEST(PlaceBeside, OpensRightOfTheMainWindowAndStaysOnTheScreen) {
    const QRect main(0, 0, 583, 509);
    // In the first row 583 + 300 = 883 fits into 1920, so x is 583. In the second the window may
    // start at 800 - 300 = 500 at most. In the third 800 - 1000 would be negative, so x becomes 0.
    const struct {
        QRect Screen;
        QSize Size;
        QPoint Expected;
    } rows[] = {
        {QRect(0, 0, 1920, 1080), QSize(300, 50), QPoint(583, 0)},
        // Too little room on the right: as far right as the screen allows.
        {QRect(0, 0, 800, 600), QSize(300, 50), QPoint(500, 0)},
        // Larger than the screen: its top-left corner stays visible.
        {QRect(0, 0, 800, 600), QSize(1000, 700), QPoint(0, 0)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(PlaceBeside(main, row.Size, row.Screen), row.Expected) << row.Screen.width();
    // With a main window away from the corner, x is 100 + 583 = 683 and y is the main window's own
    // top, 200.
    EXPECT_EQ(PlaceBeside(QRect(100, 200, 583, 509), QSize(300, 50), QRect(0, 0, 1920, 1080)),
              QPoint(683, 200));
}

TEST_F(MainWindow, LastPictureWindowLeavesTheMenuFree) {
    Open();
    window_->show();
    window_->LetztesZeichenfenster1Click();
    const QWidget* last = window_->LastPictureWindow();
    ASSERT_TRUE(last->isVisible());
    // The area of the first menu's title in screen coordinates: the bar's origin with the size of
    // its first entry. frameGeometry() of the other window is in screen coordinates too, so the
    // two can be compared.
    const QRect menu(window_->menuBar()->mapToGlobal(QPoint(0, 0)),
                     window_->menuBar()->actionGeometry(window_->menuBar()->actions().front()).size());
    EXPECT_FALSE(last->frameGeometry().intersects(menu));
    window_->close();
}

TEST_F(MainWindow, CopyDrawingMenuExplainsTheRightClick) {
    Open();
    window_->InhaltdesZeichenfenstersKopierenClick();
    // The menu entry only explains how to copy and raises a single message.
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].Caption, "Tipp:");
    EXPECT_EQ(asked_[0].Text, "Klicken Sie mit der rechten Maustaste auf das Zeichenfenster!");
}

TEST_F(MainWindow, ErrorListClickLeadsTheEditorToTheRecord) {
    Open(File("a.qor", "// QOR 1.5 - Programm\r\nx: Integer\r\nx := 1 / 0\r\n"));
    window_->BStartenClick();
    window_->Action("Start")->trigger();
    // One tick at the starting speed is enough to get past the declaration and reach the division.
    window_->RunControl().TimerTimer();
    ASSERT_EQ(window_->ErrorListBox()->count(), 1);
    EXPECT_TRUE(window_->ErrorListBox()->item(0)->text().startsWith("Laufzeitfehler: (Z.1 Sp."));
    window_->BBearbeitenClick();
    // Going back to editing empties the list, so the run's error does not stay beside a text that
    // may change.
    EXPECT_EQ(window_->ErrorListBox()->count(), 0);
}

// The memos' lines: headings underlined to their length, every template with three-blank statements.
TEST(HelpTexts, HeadingsAreUnderlinedAndTemplatesIndented) {
    const auto check = [](const std::vector<std::string>& lines, char underline, std::size_t headings) {
        std::size_t found = 0;
        // Written as i + 1 < size rather than i < size - 1, so that an empty list gives no round
        // instead of wrapping around.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            if (!lines[i + 1].empty() && lines[i + 1] == std::string(lines[i + 1].size(), underline)) {
                ++found;
                // The heading's length is taken from a QString because an umlaut takes two bytes
                // in UTF-8 but only one character of underline.
                EXPECT_EQ(QString::fromStdString(lines[i]).size(), static_cast<int>(lines[i + 1].size()))
                    << lines[i];
            }
        // Guards against a heading that lost its underline: it would never enter the branch above,
        // and only the count shows it.
        EXPECT_EQ(found, headings);
    };
    const std::vector<std::string> befehle = BefehleLines();
    check(befehle, '=', 2);
    check(KonstantenLines(), '-', 5);
    EXPECT_EQ(befehle.front(), "Variablendeklaration:");
    std::vector<std::string> ends;
    // Collects the line that follows each statement placeholder, which is the keyword closing that
    // block. A placeholder not indented by exactly three blanks does not match and leaves a gap in
    // the list.
    for (std::size_t i = 1; i < befehle.size(); ++i)
        if (befehle[i - 1] == "   <Anweisungen>") ends.push_back(befehle[i]);
    // In order of appearance; the template with an alternative contributes two entries, sonst and
    // then *wenn.
    const std::vector<std::string> expected = {"*wiederhole",
                                               "*wiederhole",
                                               "*solange",
                                               "*wiederhole",
                                               "*wiederhole solange <Bedingung>",
                                               "*wiederhole bis <Bedingung>",
                                               "*wenn",
                                               "sonst",
                                               "*wenn",
                                               "*für",
                                               "ende"};
    EXPECT_EQ(ends, expected);
    EXPECT_EQ(KonstantenLines().back(), "*wiederhole");
}

} // namespace
} // namespace qor::test
