#include "layoutwin/results_view.h"

#include <QLabel>
#include <QPushButton>

#include "core/store.h"
#include "draw/canvas.h"
#include "draw/results_picture.h"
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

ResultsView::ResultsView(Store& store, Canvas& canvas, QWidget* toolBar)
    : QObject(toolBar), store_(store), canvas_(canvas)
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
}

void ResultsView::DrawSCRectangle()
{
    if (cmdSC_->isHidden() || store_.SCWindowWidth == 0)
        return;
    const bool persistent = canvas_.Persistent();
    canvas_.SetPersistent(false);
    ::DrawSCRectangle(store_, canvas_);
    canvas_.SetPersistent(persistent);
}
