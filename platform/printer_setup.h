#pragma once

#include "platform/printer_choice.h"

class QWidget;

// Printer Setup: the system's printer dialog when a printer is installed
// (its "print to file" choice selects PDF files), otherwise a page set-up for
// PDF files. Returns false when the user cancels; the choice is then unchanged.
bool RunPrinterSetup(PrinterChoice& choice, QWidget* parent);
