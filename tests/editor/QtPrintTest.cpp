// Printing to a PDF file and reading it back, the RTF read by a real RTF reader, and the print dialog.
#include "../support/CommandOutput.h"
#include "base/UCp1252.h"
#include "editor/UQtPrint.h"
#include "editor/USHControl.h"
#include "frontend/UScanner.h"

#include <QCheckBox>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace qor {
namespace {

// Prints to a PDF in a temporary folder and returns its text. The folder is deleted when the
// function returns, so the file is read before that.
std::string PdfText(TTextModel& lines, const TPrintRange& range, bool lineNumbers) {
    QTemporaryDir dir;
    const QString file = dir.filePath("druck.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    TQtPrinter qtPrinter(printer);
    PrintLines(qtPrinter, lines, range, lineNumbers);
    // The options keep the columns: a 10 point Courier character is 6 points wide, so the blanks
    // before numbers and indented code survive. The final dash sends the text to standard output.
    return CommandOutput("pdftotext -layout -fixed 6 '" + file.toStdString() + "' -");
}

TEST(QtPrintTest, PdfShowsLineNumbersThreeDigitsWide) {
    TTextModel lines;
    for (int i = 1; i <= 120; ++i)
        lines.Add("zeile" + std::to_string(i) + " := " + std::to_string(i));
    const std::string text = PdfText(lines, {}, true);
    // The line break at the end of each pattern makes sure that nothing follows on the row.
    EXPECT_NE(text.find("  7: zeile7 := 7\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" 42: zeile42 := 42\n"), std::string::npos) << text;
    EXPECT_NE(text.find("120: zeile120 := 120\n"), std::string::npos) << text;
    EXPECT_NE(text.find('\f'), std::string::npos) << "120 lines take more than one page";
}

TEST(QtPrintTest, PdfOfASelectionHoldsOnlyTheSelectedCharacters) {
    TTextModel lines;
    for (int i = 1; i <= 120; ++i)
        lines.Add("zeile" + std::to_string(i) + " := " + std::to_string(i));
    // From "42 := 42" in line 42 to "zeile4" of line 43.
    const std::string text = PdfText(lines, {true, {41, 5}, {42, 6}}, true);
    EXPECT_NE(text.find(" 42: 42 := 42\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" 43: zeile4\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("zeile7"), std::string::npos) << text;
    // The printed number reads "43: ", so "43 :=" could only come from text behind the selection.
    EXPECT_EQ(text.find("43 :="), std::string::npos) << text;
}

TEST(QtPrintTest, PdfKeepsUmlautsAndPrintsWithoutNumbers) {
    TTextModel lines;
    // The literal is split because a hex escape takes every hex digit that follows: the "e" would
    // otherwise become part of \xDF. The model holds single bytes, while the PDF text comes back
    // as UTF-8.
    lines.Add("{ Gr\xFC\xDF"
              "e }");
    lines.Add("wenn a = 1 dann");
    const std::string text = PdfText(lines, {}, false);
    EXPECT_NE(text.find("{ Grüße }\n"), std::string::npos) << text;
    EXPECT_NE(text.find("wenn a = 1 dann"), std::string::npos) << text;
    EXPECT_EQ(text.find("1:"), std::string::npos) << text;
}

TEST(QtPrintTest, TheEditorPrintsItsSelectionOnTheSharedPrinter) {
    TSHControl editor;
    // Printing needs styles, and this hook is what gives the editor's lines their highlighting.
    editor.SetHighlightHook(FormatProgramLine);
    for (const char* line : {"a := 1", "wenn a = 1 dann", "   b := 2", "*wenn"})
        editor.Lines().Add(line);
    TEditorPrinting printing(editor);
    QTemporaryDir dir;
    const QString file = dir.filePath("editor.pdf");
    // Printing through the editor takes no printer argument, so the output has to be set on the
    // shared one beforehand.
    SharedPrinter().setOutputFormat(QPrinter::PdfFormat);
    SharedPrinter().setOutputFileName(file);

    // From "a" in line index 1 to just behind "b" in the next line, whose indent is therefore
    // selected as well. Both assignments lie outside, which is why the output must not contain
    // ":=".
    editor.SetSelection(1, 5, 2, 4);
    ASSERT_TRUE(printing.HasSelection());
    printing.Print(true, true);
    const std::string selection = CommandOutput("pdftotext -layout -fixed 6 '" + file.toStdString() + "' -");
    EXPECT_NE(selection.find("2: a = 1 dann\n"), std::string::npos) << selection;
    EXPECT_NE(selection.find("3:    b\n"), std::string::npos) << selection;
    EXPECT_EQ(selection.find(":="), std::string::npos) << selection;

    // Ignores the selection, which is still set, and writes over the same file.
    printing.Print(false, false);
    const std::string whole = CommandOutput("pdftotext -layout -fixed 6 '" + file.toStdString() + "' -");
    EXPECT_NE(whole.find("a := 1\n"), std::string::npos) << whole;
    EXPECT_NE(whole.find("*wenn"), std::string::npos) << whole;
    // The shared printer outlives this test and its temporary folder, so it must not keep the
    // path.
    SharedPrinter().setOutputFileName(QString());
}

TEST(QtPrintTest, UnwritablePdfFileIsAPrintError) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The folder does not exist, so the file cannot be opened; the failure has to arrive as
    // TPrintError rather than as a silent empty print.
    printer.setOutputFileName("/nonexistent-folder/druck.pdf");
    TQtPrinter qtPrinter(printer);
    TTextModel lines;
    lines.Add("a");
    EXPECT_THROW(PrintLines(qtPrinter, lines, {}, false), TPrintError);
}

TEST(QtPrintTest, RtfReaderShowsBoldKeywordAndGreenItalicComment) {
    std::string line = "wenn a dann { f\xFCr }";
    TZeilenInformation info;
    // Takes the line by reference and may change it, so its length is read only afterwards.
    FormatProgramLine(line, false, info, 0);
    // Styles are cut to the length of the line, so that BuildRtf gets one code for each byte.
    const std::string rtf = BuildRtf(line, info.Styles.substr(0, line.size()));
    QTemporaryDir dir;
    const std::string file = dir.filePath("kopie.rtf").toStdString();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // reader starts.
    std::ofstream(file, std::ios::binary) << rtf;
    const std::string html = CommandOutput("unrtf --html '" + file + "' 2>/dev/null");
    EXPECT_NE(html.find("<b>wenn</b>"), std::string::npos) << html;
    EXPECT_NE(html.find("<b>dann</b>"), std::string::npos) << html;
    // 196 in the colour table is c4 in hex.
    EXPECT_NE(html.find("<i><font color=\"#00c400\">{ f&uuml;r }</font></i>"), std::string::npos) << html;
}

// ---- the dialog ---------------------------------------------------------------------------------------

struct TFakeEditor : TPrintEditor {
    bool HasSelection() const override { return selection; }
    void Print(bool selectionOnly, bool lineNumbers) override {
        // Counts the call and keeps its arguments before a failure is thrown, so a failed print
        // can be checked too.
        ++prints;
        lastSelectionOnly = selectionOnly;
        lastLineNumbers = lineNumbers;
        if (fail) throw TPrintError("kaputt");
    }
    bool selection = false;
    bool fail = false;
    int prints = 0;
    bool lastSelectionOnly = false;
    bool lastLineNumbers = false;
};

TEST(FPrintTest, ControlsCarryTheirTexts) {
    TFPrint dialog;
    EXPECT_EQ(dialog.windowTitle(), "Drucken...");
    EXPECT_EQ(dialog.CBZeilenNummern->text(), "Zeilennummern drucken");
    EXPECT_EQ(dialog.CBNurMarkierung->text(), "Nur markierten Bereich drucken");
    EXPECT_EQ(dialog.BEinstellungen->text(), "Einstellungen ...");
    EXPECT_EQ(dialog.BDrucken->text(), "Drucken");
    EXPECT_EQ(dialog.BAbbruch->text(), "Abbruch");
    EXPECT_EQ(dialog.size(), QSize(350, 183));
}

TEST(FPrintTest, SelectionBoxFollowsTheEditorOnEveryShowLineNumbersAreRemembered) {
    TFakeEditor editor;
    TFPrint dialog;
    dialog.SetEditor(&editor);
    for (bool selection : {true, false, true}) {
        editor.selection = selection;
        // Sets the box to the wrong state first, so that it can only be right afterwards if
        // showing the dialog sets it.
        dialog.CBNurMarkierung->setChecked(!selection);
        dialog.show();
        EXPECT_EQ(dialog.CBNurMarkierung->isChecked(), selection);
        // Toggling, rather than setting a fixed value, makes the remembered state differ from the
        // one before in each round.
        dialog.CBZeilenNummern->setChecked(!dialog.CBZeilenNummern->isChecked());
        const bool numbers = dialog.CBZeilenNummern->isChecked();
        dialog.BAbbruch->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        dialog.show();
        EXPECT_EQ(dialog.CBZeilenNummern->isChecked(), numbers);
        dialog.hide();
    }
    EXPECT_EQ(editor.prints, 0);
}

// The shared printer as the system leaves it without printers (a PDF without a file name), or with a
// PDF file chosen.
void SetSharedPrinter(const QString& pdfFile) {
    SharedPrinter().setOutputFormat(QPrinter::PdfFormat);
    SharedPrinter().setOutputFileName(pdfFile);
}

TEST(FPrintTest, ReadyPrinterPrintsAtOnceWithTheBoxesAndCloses) {
    struct TCase {
        bool numbers;
        bool selection;
    } cases[] = {{true, false}, {false, true}};
    for (const TCase& c : cases) {
        SetSharedPrinter("/tmp/druck.pdf");
        TFakeEditor editor;
        // Has to be set before the dialog is shown, because that is when the selection box is
        // taken over from the editor.
        editor.selection = c.selection;
        TFPrint dialog;
        dialog.SetEditor(&editor);
        int setups = 0;
        // Counts its calls and confirms through the comma operator. A wrongly opened setup would
        // thus still print, and only the count would reveal it.
        dialog.SetSetupDialogRunner([&](QPrinter&, QWidget*) { return ++setups, true; });
        dialog.show();
        dialog.CBZeilenNummern->setChecked(c.numbers);
        dialog.BDrucken->click();
        EXPECT_EQ(setups, 0) << "no second dialog before a print on a ready printer";
        EXPECT_EQ(editor.prints, 1);
        EXPECT_EQ(editor.lastLineNumbers, c.numbers);
        EXPECT_EQ(editor.lastSelectionOnly, c.selection);
        EXPECT_FALSE(dialog.isVisible());
    }
}

// Without a printer the setup comes first; a cancelled setup returns to the dialog, printing nothing.
TEST(FPrintTest, WithoutAPrinterTheSetupComesFirst) {
    for (bool confirmed : {true, false}) {
        SetSharedPrinter({});
        // Makes sure that a PDF printer without a file name really counts as not ready; otherwise
        // the setup would have no reason to open.
        ASSERT_FALSE(PrinterReady(SharedPrinter()));
        TFakeEditor editor;
        TFPrint dialog;
        dialog.SetEditor(&editor);
        int setups = 0;
        dialog.SetSetupDialogRunner([&](QPrinter& printer, QWidget*) {
            EXPECT_EQ(&printer, &SharedPrinter());
            ++setups;
            // Confirms without choosing a file, and one print is still expected: the answer of the
            // setup decides, not a second look at the printer.
            return confirmed;
        });
        dialog.show();
        dialog.BDrucken->click();
        EXPECT_EQ(setups, 1);
        EXPECT_EQ(editor.prints, confirmed ? 1 : 0);
        // A print closes the dialog; a cancelled setup leaves it open for another try.
        EXPECT_EQ(dialog.isVisible(), !confirmed);
    }
}

TEST(FPrintTest, SettingsChooseThePrinterThatDruckenThenPrintsOn) {
    SetSharedPrinter({});
    TFakeEditor editor;
    TFPrint dialog;
    dialog.SetEditor(&editor);
    int setups = 0;
    dialog.SetSetupDialogRunner([&](QPrinter& printer, QWidget*) {
        ++setups;
        // Giving the shared printer a file name makes it ready, so the later click on BDrucken
        // prints without a second setup and the count stays at 1.
        printer.setOutputFileName("/tmp/gewaehlt.pdf");
        return true;
    });
    dialog.show();
    dialog.BEinstellungen->click();
    EXPECT_EQ(setups, 1);
    EXPECT_TRUE(dialog.isVisible()) << "the setup returns to the print dialog";
    EXPECT_EQ(editor.prints, 0);
    dialog.BDrucken->click();
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(editor.prints, 1);
    // Takes the chosen file away again, as the shared printer keeps its settings beyond this test.
    SetSharedPrinter({});
}

} // namespace
} // namespace qor
