#include "platform/printer_setup.h"

#include <algorithm>

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// With no printer installed the reports can only become PDF files; this dialog
// says so and lets the user choose the paper they will be laid out on.
bool RunPdfPageSetup(PrinterChoice& choice, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setObjectName("Printer_Setup");
    dialog.setWindowTitle("Printer Setup");
    dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

    auto* target = new QGroupBox("Print to", &dialog);
    auto* printerOption = new QRadioButton("P&rinter (no printer is installed)", target);
    printerOption->setObjectName("Opt_Printer");
    printerOption->setEnabled(false);
    auto* pdfOption = new QRadioButton("P&DF files instead of a printer", target);
    pdfOption->setObjectName("Opt_Pdf");
    pdfOption->setChecked(true);
    auto* targetLayout = new QVBoxLayout(target);
    targetLayout->addWidget(printerOption);
    targetLayout->addWidget(pdfOption);
    auto* note = new QLabel("Each report is written as its own PDF file beside the layout.", target);
    note->setWordWrap(true);
    targetLayout->addWidget(note);

    auto* paper = new QGroupBox("Paper", &dialog);
    auto* sizes = new QComboBox(paper);
    sizes->setObjectName("Cmb_Paper");
    for (const auto id : {QPageSize::Letter, QPageSize::Legal, QPageSize::A4, QPageSize::A3, QPageSize::Tabloid})
        sizes->addItem(QPageSize::name(id), static_cast<int>(id));
    sizes->setCurrentIndex(std::max(0, sizes->findData(static_cast<int>(choice.pageLayout.pageSize().id()))));
    auto* portrait = new QRadioButton("&Portrait", paper);
    portrait->setObjectName("Opt_Portrait");
    auto* landscape = new QRadioButton("&Landscape", paper);
    landscape->setObjectName("Opt_Landscape");
    (choice.pageLayout.orientation() == QPageLayout::Landscape ? landscape : portrait)->setChecked(true);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(portrait);
    orientation->addWidget(landscape);
    orientation->addStretch();
    auto* paperLayout = new QFormLayout(paper);
    paperLayout->addRow("&Size:", sizes);
    paperLayout->addRow("Orientation:", orientation);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("Cmd_OK");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("Cmd_Cancel");
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(target);
    layout->addWidget(paper);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice.toPdf = true;
    choice.pageLayout.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(sizes->currentData().toInt())));
    choice.pageLayout.setOrientation(landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    return true;
}

} // namespace

bool RunPrinterSetup(PrinterChoice& choice, QWidget* parent)
{
    if (!PrinterInstalled())
        return RunPdfPageSetup(choice, parent);

    QPrinter printer(QPrinter::HighResolution);
    ApplyPrinterChoice(choice, printer);
    if (choice.toPdf)
        printer.setOutputFormat(QPrinter::PdfFormat);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle("Printer Setup");
    // Set-up only: what is printed is chosen in the print dialog of the results view.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice.toPdf = printer.outputFormat() == QPrinter::PdfFormat;
    if (!choice.toPdf)
        choice.printerName = printer.printerName();
    choice.pageLayout = printer.pageLayout();
    return true;
}
