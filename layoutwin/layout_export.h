#pragma once

#include "analysis/analysis_figures.h"
#include "core/host.h"
#include "core/store.h"
#include "platform/ui_dialogs.h"

// File ▸ Export Layout: the save dialog, then by the name's ending the layout
// as a CAD drawing (.dxf) or a scale drawing (.svg), as velmora-cli export
// writes them; an existing file is replaced only when the user says so. With
// the figures of the analysis shown, the heads carry the kinds the layout
// report labels them with; before an analysis each sprinkler is a kind in the
// order of its first head.
void ExportLayout(const Store& store, Host& host, UiDialogs& dialogs, const AnalysisFigures* figures);
