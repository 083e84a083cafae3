/*
 * Prints the field's integer rates as a table of numbers, spread over as many pages as it needs.
 * PrintGridListing starts the first page before it plans anything, because the room for the table
 * depends on where the heading ends. It then settles one font for the whole listing, has
 * PlanGridListing cut the grid into blocks by plain arithmetic, and hands each block to
 * PrintBlock. Blocks come in page order, so a change of page number is the signal for a new sheet.
 * A printer error in a heading ends the listing.
 */
#include "reports/grid_listing.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "analysis/resolution.h"
#include "core/numtext.h"
#include "reports/layout_report.h"

namespace {

constexpr QRgb Black = qRgb(0, 0, 0);

// Top is measured again under each page's heading, while the font and cell size are set once after
// the first heading and then hold for every block.
struct Table {
    double Top = 0;
    double Cw = 0;
    double Ch = 0;
    float Points = 10;
};

// The heading, statistics and unit line of every page; false after a printer error.
bool StartListingPage(ReportContext& report, Table& table)
{
    PrintPageHeader(report);
    if (report.PrintError)
        return false;
    const Store& store = report.Data;
    Surface& s = report.Page.Draw;
    SetReportGrid(report);
    // The statistics box reaches half a row above its first text line, so one row is left free
    // under the heading.
    s.SetCurrentPosition(s.CurrentX(), s.CurrentY() + 1);
    PrintStatsBlock(report);
    NewLine(report);
    NewLine(report);
    SetPageUnits(report);
    SetReportFont(report, 10, true);
    // The table prints the stored integers unscaled, so this line states what one step is worth:
    // with a RateScale of 100, a step is 0.01.
    const QString unitLine =
        ReportText("Data Grid in " + FormatMask(1.0 / store.Units.RateScale, store.Units.RateFormat.Str()) + " " +
                   store.Units.RateUnit.Str());
    PrintCentred(s, report.Page.WidthTwips / 2, s.CurrentY(), unitLine);
    NewLine(report);
    SetReportFont(report, 10, false);
    NewLine(report);
    table.Top = s.CurrentY();
    return true;
}

// Here top is the line of column numbers, and row R1 follows one cell height below it. The first
// cell across holds the row numbers, so column C1 ends at xb + 2 * cw.
void PrintBlock(ReportContext& report, const Table& table, const GridBlock& block, double top)
{
    const Store& store = report.Data;
    Surface& s = report.Page.Draw;
    // The page heading leaves the font at 10 points, so the listing's own size has to be set again
    // for each block.
    SetReportFont(report, table.Points);
    const double cw = table.Cw;
    const double ch = table.Ch;
    const double xb = report.Page.WidthTwips / 2 - ((block.C2 - block.C1) * cw + cw) / 2;
    s.SetColour(Black);

    for (int c = block.C1, k = 1; c <= block.C2; ++c, ++k)
        PrintRightAligned(s, xb + k * cw + cw, top, ReportText(FormatMask(c, "##0") + " "));
    for (int r = block.R1, k = 1; r <= block.R2; ++r, ++k) {
        const double y = top + k * ch;
        PrintRightAligned(s, xb + cw, y, ReportText(FormatMask(r, "##0") + "  "));
        for (int c = block.C1, n = 1; c <= block.C2; ++c, ++n) {
            const int v = store.Rates(c, r);
            if (v < 0)
                continue;
            PrintRightAligned(s, xb + n * cw + cw, y, ReportText(FormatMask(v, "###0") + " "));
        }
    }
    const int rows = block.R2 - block.R1 + 1;
    const int columns = block.C2 - block.C1 + 1;
    s.SetFillStyle(FillStyle::Transparent);
    s.SetDrawStyle(DrawStyle::Solid);
    s.SetLineWidth(1);
    s.Line(xb + cw - 40, top + ch, xb + cw - 40, top + (rows + 1) * ch);
    s.Line(xb + cw - 40, top + ch, xb + columns * cw + cw, top + ch);

    // The cell raster of the boxes: column c from cellX(c), row r from cellY(r).
    auto cellX = [&](double c) { return xb - 20 + (c - block.C1) * cw + cw; };
    auto cellY = [&](double r) { return top - 10 + (r - block.R1) * ch + ch; };
    for (const PlacedHead& head : store.Heads) {
        // A head between grid points is boxed at the nearest one, ties going to the even number:
        // 2.5 marks column 2 and 3.5 marks column 4.
        const double x = RoundHalfEven(head.X);
        const double y = RoundHalfEven(head.Y);
        if (x < block.C1 || x > block.C2 || y < block.R1 || y > block.R2)
            continue;
        s.Box(cellX(x), cellY(y), cellX(x) + cw, cellY(y) + ch);
    }

    if (store.SchedCoeff >= 0) {
        const int left = store.SCWindowLeft;
        const int right = store.SCWindowLeft + store.SCWindowWidth;
        const int upper = store.SCWindowTop;
        const int lower = store.SCWindowTop + store.SCWindowHeight;
        // The window clipped to the block's columns and rows.
        int x1 = std::max(left, block.C1);
        // The right and lower values name the edge after the last cell, hence the limit of C2 + 1,
        // which is the right side of column C2.
        int x2 = std::min(right, block.C2 + 1);
        int y1 = std::max(upper, block.R1);
        int y2 = std::min(lower, block.R2 + 1);
        if (x1 <= x2 && y1 <= y2) {
            // A window of no width still gets a visible outline one cell wide: at column 3, x1 =
            // x2 = 3 becomes 3 to 4.
            if (x2 == x1)
                x2 = x1 + 1;
            if (y2 == y1)
                y2 = y1 + 1;
            s.SetLineWidth(2);
            // A side is drawn only where the window's own edge falls in this block, so a window
            // cut by a block boundary stays open there. With columns 0 to 9 and a window from 8 to
            // 12, this block draws the left side and the next block the right.
            if (left >= block.C1 && left <= block.C2 + 1)
                s.Line(cellX(x1), cellY(y1), cellX(x1), cellY(y2));
            if (right >= block.C1 && right <= block.C2 + 1)
                s.Line(cellX(x2), cellY(y1), cellX(x2), cellY(y2));
            if (upper >= block.R1 && upper <= block.R2 + 1)
                s.Line(cellX(x1), cellY(y1), cellX(x2), cellY(y1));
            if (lower >= block.R1 && lower <= block.R2 + 1)
                s.Line(cellX(x1), cellY(y2), cellX(x2), cellY(y2));
            s.SetLineWidth(1);
        }
    }
}

} // namespace

GridListingPlan PlanGridListing(int gridWidth, int gridHeight, double availableWidth, double availableHeight, double cw,
                                double ch)
{
    GridListingPlan plan;
    // This counts the columns after the first, with two cells set aside for the row numbers and
    // that first column. A width of 11000 with cells of 1000 gives 9, so blocks of 10 columns. The
    // floor of 0 keeps the loop below advancing by at least one column.
    const int cp = std::max(0, static_cast<int>(std::nearbyint((availableWidth - 2 * cw) / cw)));
    const bool allRows = gridHeight * ch <= availableHeight;
    const int rowsPerBlock = allRows ? gridHeight : std::max(0, static_cast<int>(availableHeight / ch));

    int page = 0;
    for (int r1 = 0; r1 <= gridHeight; r1 += rowsPerBlock + 1) {
        const int r2 = std::min(r1 + rowsPerBlock, gridHeight);
        int offset = 0;
        for (int c1 = 0; c1 <= gridWidth; c1 += cp + 1) {
            const int c2 = std::min(c1 + cp, gridWidth);
            plan.Blocks.push_back(GridBlock{c1, c2, r1, r2, page, offset});
            // A second block shares the first page when the rows fit twice.
            const double used = (rowsPerBlock + 3) * ch;
            // The height used is the number line, rowsPerBlock + 1 rows and a blank line. With 20
            // divisions that is 23 lines, so the second block needs room for 46 and starts at
            // offset 23. Skipping the page increment keeps it on page 0.
            if (plan.Blocks.size() == 1 && allRows && c2 < gridWidth && availableHeight - used >= used) {
                offset = rowsPerBlock + 3;
                continue;
            }
            offset = 0;
            ++page;
        }
        if (offset != 0)
            ++page;
    }
    // The counter has already moved past the last block, so it is the number of pages and not the
    // last index.
    plan.Pages = page;
    return plan;
}

void PrintGridListing(ReportContext& report)
{
    const Store& store = report.Data;

    Table table;
    if (!StartListingPage(report, table))
        return;
    Surface& s = report.Page.Draw;
    const double availableHeight = report.Page.HeightTwips - table.Top - 500;
    const double availableWidth = report.Page.WidthTwips - 500;
    // The grid the rates were found on (x and y -1..size+1), which the listing
    // lists whatever the layout's grid has become since.
    if (store.Rates.Empty())
        return;
    const int width = store.Rates.FirstHigh() - 1;
    const int height = store.Rates.SecondHigh() - 1;
    // The sample text has four digits and a space, matching the "###0" mask and trailing space
    // that PrintBlock uses for a rate.
    const ListingFont font = ChooseListingFont(width, height, availableWidth, availableHeight, [&](float points) {
        SetReportFont(report, points);
        return std::pair{s.TextWidth("0000 "), s.TextHeight("0")};
    });
    table.Points = font.Points;
    table.Cw = font.Cw;
    table.Ch = font.Ch;

    const GridListingPlan plan = PlanGridListing(width, height, availableWidth, availableHeight, table.Cw, table.Ch);
    int page = 0;
    for (const GridBlock& block : plan.Blocks) {
        // Page 0 was already started above, so only a later page number feeds a sheet; its heading
        // also renews table.Top before the block is placed.
        if (block.Page != page) {
            s.NewPage();
            page = block.Page;
            if (!StartListingPage(report, table))
                return;
        }
        PrintBlock(report, table, block, table.Top + block.Offset * table.Ch);
    }
}
