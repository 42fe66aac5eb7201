#pragma once
// The printer of the print layout on QPrinter, the program's one printer, and the print dialog.

#include "editor/UPrint.h"

#include <QDialog>
#include <QPainter>
#include <functional>

class QCheckBox;
class QPrinter;
class QPushButton;

namespace qor {

class TSHControl;

// The printer every print of the program goes to; the print dialog's "Einstellungen ..." configures it,
// so the choice holds until the program ends.
QPrinter& SharedPrinter();

// Whether a print can start on the printer: a printer of the system, or a PDF file named.
bool PrinterReady(const QPrinter& printer);

// TPrinter on a QPrinter (also a PDF file through QPrinter::PdfFormat).
class TQtPrinter : public TPrinter {
public:
    explicit TQtPrinter(QPrinter& printer);
    ~TQtPrinter() override;

    std::int32_t PageWidth() override;
    std::int32_t PageHeight() override;
    void SetFont(std::string_view name, std::int32_t pointSize, bool bold, bool italic,
                 TColor color) override;
    void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override;
    std::int32_t TextWidth(std::string_view text) override;
    std::int32_t TextHeight(std::string_view text) override;
    void BeginDoc() override;
    void NewPage() override;
    void EndDoc() override;

private:
    QPrinter& printer_;
    QPainter painter_;
    QFont font_;
    QColor color_;
};

// What the print dialog needs of the editor.
class TPrintEditor {
public:
    virtual ~TPrintEditor() = default;
    virtual bool HasSelection() const = 0;
    // May throw TPrintError.
    virtual void Print(bool selectionOnly, bool lineNumbers) = 0;
};

// The print dialog's way to the editor: its selection and its Print; installs the program's printer
// as the editor's printer, so that every caller of the editor's Print prints there.
class TEditorPrinting : public TPrintEditor {
public:
    explicit TEditorPrinting(TSHControl& editor);
    bool HasSelection() const override;
    void Print(bool selectionOnly, bool lineNumbers) override;

private:
    TSHControl& editor_;
};

// The dialog of "Drucken ...": line numbers, selection only, printer setup, print, cancel.
class TFPrint : public QDialog {
public:
    // Runs the platform's printer setup on the printer; true when the user confirmed. Replaceable for
    // tests.
    using TPrinterDialogRunner = std::function<bool(QPrinter& printer, QWidget* parent)>;

    explicit TFPrint(QWidget* parent = nullptr);

    void SetEditor(TPrintEditor* editor) { Editor = editor; }
    void SetSetupDialogRunner(TPrinterDialogRunner runner) { runSetupDialog_ = std::move(runner); }

    QCheckBox* CBZeilenNummern = nullptr;
    QCheckBox* CBNurMarkierung = nullptr;
    QPushButton* BEinstellungen = nullptr;
    QPushButton* BDrucken = nullptr;
    QPushButton* BAbbruch = nullptr;

    void FormShow();
    void BEinstellungenClick();
    void BDruckenClick();
    void BAbbruchClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TPrintEditor* Editor = nullptr;
    TPrinterDialogRunner runSetupDialog_;
};

} // namespace qor
