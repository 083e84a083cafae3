/*
 * Shows the results of an analysis as a picture above a two-column table. The constructor builds
 * the widgets once and leaves the panel hidden; ShowFigures redraws the picture, refills the table
 * and sizes the panel to its content. Place then positions it, and runs again through the event
 * filter when the parent window is resized.
 */
#include "layoutwin/distribution_panel.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "analysis/rate_distribution.h"
#include "core/store.h"
#include "draw/qt_text.h"
#include "platform/canvas_widget.h"

namespace {

constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 180;
constexpr int kTop = 28; // below the tool bar

} // namespace

DistributionPanel::DistributionPanel(const Store& store, QWidget* parent) : QFrame(parent), store_(store)
{
    setObjectName("Frm_Distribution");
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(4);

    auto* caption = new QLabel(QStringLiteral("Distribution"), this);
    caption->setObjectName("Lbl_Distribution");
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    layout->addWidget(caption);

    pictureWidget_ = new CanvasWidget(this);
    pictureWidget_->setObjectName("Pic_Distribution");
    pictureWidget_->setFocusPolicy(Qt::NoFocus);
    // The widget gets a pointer to the member canvas, so the destructor has to detach it.
    pictureWidget_->SetCanvas(&picture_);
    layout->addWidget(pictureWidget_);

    table_ = new QTableWidget(0, 2, this);
    table_->setObjectName("Grd_Figures");
    table_->horizontalHeader()->hide();
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setFocusPolicy(Qt::NoFocus);
    table_->setColumnWidth(0, 110);
    layout->addWidget(table_);

    hide();
    if (parent)
        parent->installEventFilter(this);
}

DistributionPanel::~DistributionPanel()
{
    // Members are destroyed before the QWidget base deletes its children, so the child widget
    // would otherwise outlive the canvas it points to.
    pictureWidget_->SetCanvas(nullptr);
}

void DistributionPanel::ShowFigures(const AnalysisFigures& figures, const SCState& sc)
{
    DrawRateDistribution(store_, CountedRates(store_), picture_, kPictureWidth, kPictureHeight);
    const auto rows = FiguresTable(store_, figures, sc);
    table_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        // The table owns its items and deletes the one a new item replaces.
        table_->setItem(r, 0, new QTableWidgetItem(FromEngineText(rows[static_cast<std::size_t>(r)].first)));
        table_->setItem(r, 1, new QTableWidgetItem(FromEngineText(rows[static_cast<std::size_t>(r)].second)));
    }
    table_->resizeRowsToContents();
    // Frame and rows add up to the exact height: a frame of 1 and five rows of 20 give 102.
    int tableHeight = 2 * table_->frameWidth();
    for (int r = 0; r < table_->rowCount(); ++r)
        tableHeight += table_->rowHeight(r);
    table_->setFixedHeight(tableHeight);
    // Place uses the panel's width, so the size must be settled first.
    adjustSize();
    Place();
}

bool DistributionPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        Place();
    return QFrame::eventFilter(watched, event);
}

void DistributionPanel::Place()
{
    // Leaves 24 pixels at the right: a window 1000 wide and a panel 340 wide give x = 636. A
    // window too narrow gives 0.
    if (const QWidget* window = parentWidget())
        move(std::max(0, window->width() - width() - 24), kTop);
}
