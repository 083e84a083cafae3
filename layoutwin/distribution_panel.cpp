/*
 * Fills a dock with a drawn histogram and a two-column table of figures. The constructor builds
 * the widgets once, with an empty table and the dock hidden; each ShowFigures() call then redraws
 * the canvas, rewrites the rows and fixes the table to the size of its contents. Moving the dock
 * turns the layout's direction and computes nothing again.
 */
#include "layoutwin/distribution_panel.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QHeaderView>
#include <QTableWidget>

#include "analysis/rate_distribution.h"
#include "core/store.h"
#include "dialogs/dialog_rules.h"
#include "draw/qt_text.h"
#include "platform/canvas_widget.h"

namespace {

constexpr int kPictureWidth = 360;
constexpr int kPictureHeight = 220;
// The picture's texts in the window's own font ("MS Sans Serif" 8.25, as the
// table and the dialogs have it).
const DistributionFont kPictureFont{"MS Sans Serif", 8.25f};

} // namespace

DistributionPanel::DistributionPanel(const Store& store, QWidget* parent)
    : QDockWidget(QStringLiteral("Distribution"), parent), store_(store)
{
    setObjectName("Frm_Distribution");
    setFont(DialogFont());
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto* body = new QWidget(this);
    body->setObjectName("Frm_Distribution_Body");
    body->setAutoFillBackground(true);
    layout_ = new QBoxLayout(QBoxLayout::TopToBottom, body);
    layout_->setContentsMargins(6, 4, 6, 6);
    layout_->setSpacing(6);

    pictureWidget_ = new CanvasWidget(body);
    pictureWidget_->setObjectName("Pic_Distribution");
    pictureWidget_->setFocusPolicy(Qt::NoFocus);
    pictureWidget_->SetCanvas(&picture_);
    layout_->addWidget(pictureWidget_, 0, Qt::AlignLeft | Qt::AlignTop);

    table_ = new QTableWidget(0, 2, body);
    table_->setObjectName("Grd_Figures");
    table_->horizontalHeader()->hide();
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setFocusPolicy(Qt::NoFocus);
    // Each figure on one line: the table is as wide as its longest.
    table_->setWordWrap(false);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout_->addWidget(table_, 0, Qt::AlignLeft | Qt::AlignTop);
    // The stretch takes the spare room, so picture and table stay together at the start in either
    // direction.
    layout_->addStretch(1);
    setWidget(body);

    connect(this, &QDockWidget::dockLocationChanged, this, [this](Qt::DockWidgetArea area) { FollowDockArea(area); });
    hide();
}

DistributionPanel::~DistributionPanel()
{
    // picture_ is destroyed before the base class deletes its child widgets, so the widget has to
    // let go of the canvas here.
    pictureWidget_->SetCanvas(nullptr);
}

void DistributionPanel::closeEvent(QCloseEvent* event)
{
    QDockWidget::closeEvent(event);
    // A plain hide() sends no close event, so putting the panel away from code does not raise this
    // signal.
    emit closedByUser();
}

void DistributionPanel::FollowDockArea(Qt::DockWidgetArea area)
{
    const bool across = area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
    layout_->setDirection(across ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void DistributionPanel::ShowFigures(const AnalysisFigures& figures, const SCState& sc)
{
    // Drawn first, because the table's width below is measured against picture_.Width().
    DrawRateDistribution(store_, CountedRates(store_), picture_, kPictureWidth, kPictureHeight, kPictureFont);
    const auto rows = FiguresTable(store_, figures, sc);
    table_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        // The table owns its items and deletes the one that setItem() replaces.
        table_->setItem(r, 0, new QTableWidgetItem(FromEngineText(rows[static_cast<std::size_t>(r)].first)));
        table_->setItem(r, 1, new QTableWidgetItem(FromEngineText(rows[static_cast<std::size_t>(r)].second)));
    }
    table_->resizeColumnsToContents();
    table_->resizeRowsToContents();
    // As wide as the picture at least; the figures column takes what is left.
    const int frame = 2 * table_->frameWidth();
    const int first = table_->columnWidth(0) + 12;
    table_->setColumnWidth(0, first);
    int width = first + table_->columnWidth(1) + 12;
    // For a frame of 2, a first column of 100 and a second of 80, width is 192 and then 194; a
    // picture 360 wide raises it to 360, and the second column gets 360 - 2 - 100 = 258.
    width = std::max(width + frame, picture_.Width());
    table_->setColumnWidth(1, width - frame - first);
    // With the scroll bars off, the fixed height has to hold every row; without rows just the
    // frame is left.
    int height = frame;
    for (int r = 0; r < table_->rowCount(); ++r)
        height += table_->rowHeight(r);
    table_->setFixedSize(width, height);
}
