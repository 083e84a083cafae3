#pragma once

class QFileDialog;

// The program's file dialogs only choose files: no dialog deletes, renames or
// moves one. An Open dialog is wholly read-only; a Save dialog (and a chooser
// of a folder to write into) keeps its New Folder button (the folder is named
// as it is made) and nothing else that
// changes the disk: no Delete key (on X11 also Ctrl+D), no rename, no context
// menu, no drag and drop. Nor does a dialog read any file: the types and icons
// it shows come from the names.
void MakeFileDialogReadOnly(QFileDialog& dialog);

// Every file dialog shown in the program, also those that Qt's own dialogs
// open (the print dialog's "print to file" chooser), is made read-only as it
// is shown. Installed once on the application; later calls do nothing.
void InstallReadOnlyFileDialogs();
