#pragma once

#include "platform/printer_choice.h"

#include <QStringList>

class QWidget;

// Printer Setup: the printers of the print system (the CUPS queues) to choose
// from, or PDF files instead (the only choice without a printer), and the
// paper and orientation. Returns false when the user cancels; the choice is
// then unchanged.
bool RunPrinterSetup(PrinterChoice& choice, QWidget* parent);
// The same with the printers given.
bool RunPrinterSetup(PrinterChoice& choice, QWidget* parent, const QStringList& printers);
