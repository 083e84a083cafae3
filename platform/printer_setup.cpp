/*
 * Runs a modal dialog that edits a PrinterChoice in place. The widgets are first set from the
 * choice, then the dialog runs, and the values go back into the choice after OK alone. The
 * overload without a printer list fetches the names from the print system and passes them to the
 * one that builds the dialog. With an empty list the PDF option is the one checked, so OK then
 * stores toPdf as true.
 */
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
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The dialog sits on the stack and the widgets made with new end up as its children, directly or
// through a group box, so they are deleted with it on either return.
bool RunPrinterSetup(PrinterChoice& choice, QWidget* parent, const QStringList& printers)
{
    QDialog dialog(parent);
    dialog.setObjectName("Printer_Setup");
    dialog.setWindowTitle("Printer Setup");
    dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

    auto* target = new QGroupBox("Print to", &dialog);
    // Radio buttons with the same parent exclude one another. This one and the PDF option share
    // the target group, and the two orientation buttons share the paper group, so the pairs stay
    // independent.
    auto* printerOption =
        new QRadioButton(printers.isEmpty() ? "P&rinter (no printer is installed)" : "P&rinter:", target);
    printerOption->setObjectName("Opt_Printer");
    printerOption->setEnabled(!printers.isEmpty());
    auto* printerList = new QComboBox(target);
    printerList->setObjectName("Cmb_Printer");
    printerList->addItems(printers);
    printerList->setEnabled(!printers.isEmpty());
    // The printer chosen before, or else the print system's default.
    const QString current = choice.printerName.isEmpty() ? QPrinterInfo::defaultPrinterName() : choice.printerName;
    // A stored printer that has left the list gives -1. The box then stays on its first entry, and
    // that entry is what OK stores.
    if (const int at = printers.indexOf(current); at >= 0)
        printerList->setCurrentIndex(at);
    auto* pdfOption = new QRadioButton("P&DF files instead of a printer", target);
    pdfOption->setObjectName("Opt_Pdf");
    (printers.isEmpty() || choice.toPdf ? pdfOption : printerOption)->setChecked(true);
    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(printerOption);
    printerRow->addWidget(printerList, 1);
    auto* targetLayout = new QVBoxLayout(target);
    targetLayout->addLayout(printerRow);
    targetLayout->addWidget(pdfOption);
    auto* note = new QLabel("Print asks once for a folder and a name, and writes each report as its own "
                            "PDF file: NAME-list.pdf, -layout.pdf, -grid.pdf and -densogram.pdf.",
                            target);
    note->setObjectName("Lbl_Pdf");
    note->setWordWrap(true);
    targetLayout->addWidget(note);
    // The activated signal comes from the user's own pick and not from setCurrentIndex, so filling
    // the box does not switch a PDF choice back to the printer.
    QObject::connect(printerList, &QComboBox::activated, printerOption,
                     [printerOption] { printerOption->setChecked(true); });

    auto* paper = new QGroupBox("Paper", &dialog);
    auto* sizes = new QComboBox(paper);
    sizes->setObjectName("Cmb_Paper");
    // The numeric page size id travels as item data, so reading the choice back does not depend on
    // the displayed name.
    for (const auto id : {QPageSize::Letter, QPageSize::Legal, QPageSize::A4, QPageSize::A3, QPageSize::Tabloid})
        sizes->addItem(QPageSize::name(id), static_cast<int>(id));
    // findData gives -1 for a paper that is not offered, and max turns that into entry 0. A choice
    // holding A5 therefore opens on Letter, and OK stores Letter.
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
    // Ties the dialog to its size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice.toPdf = pdfOption->isChecked();
    // With PDF chosen the former printer name is kept, and the next run can preselect it. With a
    // printer chosen its name is stored explicitly, even if it was preselected as the system
    // default.
    if (!choice.toPdf)
        choice.printerName = printerList->currentText();
    choice.pageLayout.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(sizes->currentData().toInt())));
    choice.pageLayout.setOrientation(landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    return true;
}

bool RunPrinterSetup(PrinterChoice& choice, QWidget* parent)
{
    return RunPrinterSetup(choice, parent, QPrinterInfo::availablePrinterNames());
}
