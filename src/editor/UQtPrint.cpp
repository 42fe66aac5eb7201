#include "editor/UQtPrint.h"

#include "editor/USHControl.h"
#include "qt/UQtText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

QPrinter& SharedPrinter() {
    // Never destroyed: it must outlive every window that may still print while the program ends.
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

// ---- TQtPrinter -----------------------------------------------------------------------------------

TQtPrinter::TQtPrinter(QPrinter& printer) : printer_(printer), color_(Qt::black) {
    font_.setStyleHint(QFont::TypeWriter);
}

TQtPrinter::~TQtPrinter() {
    if (painter_.isActive()) painter_.end();
}

std::int32_t TQtPrinter::PageWidth() {
    return printer_.width();
}

std::int32_t TQtPrinter::PageHeight() {
    return printer_.height();
}

void TQtPrinter::SetFont(std::string_view name, std::int32_t pointSize, bool bold, bool italic,
                         TColor color) {
    font_.setFamily(ToQString(name));
    font_.setPointSize(pointSize);
    font_.setBold(bold);
    font_.setItalic(italic);
    color_ = QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                    static_cast<int>((color >> 16) & 0xFF));
}

void TQtPrinter::TextOut(std::int32_t x, std::int32_t y, std::string_view text) {
    if (!painter_.isActive()) return;
    painter_.setFont(font_);
    painter_.setPen(color_);
    // x, y is the text's top left; QPainter draws on the baseline.
    painter_.drawText(QPoint(x, y + QFontMetrics(font_, &printer_).ascent()), ToQString(text));
}

std::int32_t TQtPrinter::TextWidth(std::string_view text) {
    return QFontMetrics(font_, &printer_).horizontalAdvance(ToQString(text));
}

std::int32_t TQtPrinter::TextHeight(std::string_view text) {
    // The line height of the font, as a row of text needs it; an empty text is no row.
    return text.empty() ? 0 : QFontMetrics(font_, &printer_).height();
}

void TQtPrinter::BeginDoc() {
    if (!painter_.begin(&printer_)) throw TPrintError("Der Druckauftrag konnte nicht gestartet werden.");
}

void TQtPrinter::NewPage() {
    if (!printer_.newPage()) throw TPrintError("Der Druckauftrag konnte nicht fortgesetzt werden.");
}

void TQtPrinter::EndDoc() {
    if (painter_.isActive()) painter_.end();
}

// ---- TEditorPrinting ---------------------------------------------------------------------------------

TEditorPrinting::TEditorPrinting(TSHControl& editor) : editor_(editor) {
    editor_.SetPrinterFactory(
        []() -> std::unique_ptr<TPrinter> { return std::make_unique<TQtPrinter>(SharedPrinter()); });
}

bool TEditorPrinting::HasSelection() const {
    return editor_.HasSelection();
}

void TEditorPrinting::Print(bool selectionOnly, bool lineNumbers) {
    editor_.Print(selectionOnly, lineNumbers);
}

// ---- TFPrint --------------------------------------------------------------------------------------

namespace {

// The platform's printer choice as the printer setup: the printer (or a PDF file) and, through its
// properties, the page; what to print is the print dialog's business, and confirming only keeps the
// choice, so its button says so.
bool RunQtPrinterSetup(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Druckereinrichtung"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    for (QDialogButtonBox* buttons : dialog.findChildren<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

bool PrinterReady(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat) return !printer.outputFileName().isEmpty();
    return !printer.printerName().isEmpty();
}

TFPrint::TFPrint(QWidget* parent) : QDialog(parent), runSetupDialog_(RunQtPrinterSetup) {
    setWindowTitle(QStringLiteral("Drucken..."));
    setFixedSize(350, 183);

    CBZeilenNummern = new QCheckBox(QStringLiteral("Zeilennummern drucken"), this);
    CBNurMarkierung = new QCheckBox(QStringLiteral("Nur markierten Bereich drucken"), this);
    BEinstellungen = new QPushButton(QStringLiteral("Einstellungen ..."), this);
    BDrucken = new QPushButton(QStringLiteral("Drucken"), this);
    BAbbruch = new QPushButton(QStringLiteral("Abbruch"), this);
    BDrucken->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BEinstellungen);
    buttons->addStretch(1);
    buttons->addWidget(BDrucken);
    buttons->addWidget(BAbbruch);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(CBZeilenNummern);
    layout->addWidget(CBNurMarkierung);
    layout->addStretch(1);
    layout->addLayout(buttons);

    connect(BEinstellungen, &QPushButton::clicked, this, &TFPrint::BEinstellungenClick);
    connect(BDrucken, &QPushButton::clicked, this, &TFPrint::BDruckenClick);
    connect(BAbbruch, &QPushButton::clicked, this, &TFPrint::BAbbruchClick);
}

void TFPrint::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TFPrint::FormShow() {
    CBNurMarkierung->setChecked(Editor != nullptr && Editor->HasSelection());
}

void TFPrint::BEinstellungenClick() {
    runSetupDialog_(SharedPrinter(), this);
}

void TFPrint::BDruckenClick() {
    if (Editor == nullptr) return;
    // Without a printer of the system or a chosen one there is nowhere to print: the printer setup
    // comes first, and cancelling it comes back here, so the user can change the options or leave.
    if (!PrinterReady(SharedPrinter()) && !runSetupDialog_(SharedPrinter(), this)) return;
    try {
        Editor->Print(CBNurMarkierung->isChecked(), CBZeilenNummern->isChecked());
    } catch (const TPrintError& error) {
        QMessageBox::warning(this, windowTitle(), ToQString(error.what()));
    }
    accept();
}

void TFPrint::BAbbruchClick() {
    reject();
}

} // namespace qor
