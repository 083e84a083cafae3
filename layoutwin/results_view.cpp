#include "layoutwin/results_view.h"

#include <algorithm>

#include <QLabel>
#include <QPushButton>

#include "core/host.h"
#include "core/store.h"
#include "dialogs/dialog_rules.h"
#include "dialogs/sc_frm.h"
#include "draw/analysis_job.h"
#include "draw/canvas.h"
#include "draw/grid_drawing.h"
#include "draw/results_picture.h"
#include "draw/results_text.h"
#include "platform/clipboard.h"
#include "platform/help_context.h"
#include "platform/qt_text.h"

namespace {

constexpr int kButtonHeight = 22;

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, QRect geometry)
{
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    button->hide();
    return button;
}

} // namespace

ResultsView::ResultsView(Store& store, Host& host, Canvas& canvas, QWidget* toolBar)
    : QObject(toolBar), store_(store), host_(host), canvas_(canvas)
{
    rateLine_ = new QLabel(toolBar);
    rateLine_->setObjectName("Lbl_Xy(1)");
    rateLine_->setGeometry(200, 5, 240, 14);
    rateLine_->setFont(LegacyFont("Small Fonts", 6.75f));
    rateLine_->setTextFormat(Qt::PlainText);
    rateLine_->hide();

    cmdCopy_ = MakeButton(toolBar, "Cmd_Copy", "C&opy", {448, 0, 41, kButtonHeight});
    cmdSC_ = MakeButton(toolBar, "Cmd_SC", "&Sched. Coeff.", {488, 0, 89, kButtonHeight});
    SetHelpContext(cmdCopy_, 1401);
    SetHelpContext(cmdSC_, 1300);
}

void ResultsView::SetShown(bool buttons, bool rateLine)
{
    cmdCopy_->setVisible(buttons);
    cmdSC_->setVisible(buttons);
    rateLine_->setVisible(rateLine);
}

void ResultsView::PlaceButtons(int left)
{
    cmdCopy_->move(left, 0);
    cmdSC_->move(cmdCopy_->x() + cmdCopy_->width(), 0);
    // The rate line starts after the buttons, which reach past its designed
    // left edge (200), so that its beginning is never hidden behind them.
    rateLine_->move(std::max(200, cmdSC_->x() + cmdSC_->width() + 6), 5);
}

void ResultsView::SetStatus(const std::string& text)
{
    if (setStatus_)
        setStatus_(text);
    else
        host_.SetStatus(text);
}

void ResultsView::Begin()
{
    scAsked_ = false;
    scShown_ = false;
    scWindow_.reset();
    scRows_ = scColumns_ = 0;
}

void ResultsView::ShowFigures(const AnalysisFigures& figures)
{
    du_ = figures.DistUniformity;
    cu_ = figures.ChristiansenCU;
    heads_ = figures.Heads;
    SetStatus(StatusText());
    rateLine_->setText(FromLegacyText(RateLineText(store_, figures)));
}

std::string ResultsView::StatusText() const
{
    std::string text = UniformityText(du_, cu_);
    // 0% alone would read as a figure of the layout.
    if (heads_ == 0)
        text += std::string(" (") + kNoHeadsRemark + ")";
    if (scAsked_) {
        std::optional<SCFigures> sc;
        if (scWindow_)
            sc = SCFigures{store_.SchedCoeff, *scWindow_};
        text += SCText(store_, sc, scRows_, scColumns_, scArea_);
    }
    return text;
}

void ResultsView::RunSC(QWidget* dialogParent)
{
    store_.DialogCancelled = false;
    // An earlier rectangle that was neither printed nor copied goes.
    canvas_.Clear();
    {
        SC_Frm dialog(store_, host_, dialogParent);
        if (!RunModal(dialog, store_)) {
            // Nothing is computed: the earlier rectangle stays cleared, the
            // text as it was; Print and Copy still keep the SC it shows.
            scShown_ = false;
            return;
        }
    }

    {
        BusyGuard busy(host_);
        SetStatus("Calculating SC...");
        host_.PumpEvents();
        scAsked_ = true;
        scArea_ = store_.SCWindowArea; // the search leaves the window's point count there
        scWindow_ = ComputeSC(store_, store_.SCWindowArea);
        scRows_ = store_.SCWindowHeight;
        scColumns_ = store_.SCWindowWidth;
        if (!scWindow_) {
            // No figure from a window that does not exist, on the screen or on paper.
            store_.SchedCoeff = -1;
            store_.SCWindowWidth = 0;
            store_.SCWindowHeight = 0;
        }
    }
    scShown_ = true;
    DrawSCRectangle();
    SetStatus(StatusText());
}

void ResultsView::DrawSCRectangle()
{
    if (cmdSC_->isHidden() || !scShown_ || !scWindow_)
        return;
    const bool persistent = canvas_.Persistent();
    ApplyGridScale(store_, ResultsGridView, canvas_);
    canvas_.SetPersistent(false);
    ::DrawSCRectangle(store_, canvas_);
    canvas_.SetPersistent(persistent);
}

void ResultsView::KeepSCRectangle()
{
    if (scWindow_ && !cmdSC_->isHidden()) {
        ApplyGridScale(store_, ResultsGridView, canvas_);
        canvas_.SetPersistent(true);
        ::DrawSCRectangle(store_, canvas_);
        canvas_.SetPersistent(false);
    }
    cmdSC_->hide();
}

void ResultsView::CopyToClipboard()
{
    KeepSCRectangle();
    CopyImageToClipboard(canvas_.Image());
}

void ResultsView::PrintResults()
{
    KeepSCRectangle();
    OpenPrintDialog();
}

void ResultsView::OpenPrintDialog()
{
    if (openPrintDialog_)
        openPrintDialog_();
}
