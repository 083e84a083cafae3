#pragma once

#include <vector>

#include "reports/report_page.h"

// One block of the grid listing: columns C1..C2 and rows R1..R2, on page
// Page (from 0), Offset lines below the top of the table.
struct GridBlock {
    int C1 = 0;
    int C2 = 0;
    int R1 = 0;
    int R2 = 0;
    int Page = 0;
    int Offset = 0;
    bool operator==(const GridBlock&) const = default;
};

struct GridListingPlan {
    std::vector<GridBlock> Blocks;
    int Pages = 0;
};

// How a field of gridWidth × gridHeight divisions is listed in a table room
// of availableWidth × availableHeight with cells cw × ch: blocks of at most
// (availableWidth - 2 cw) / cw + 1 columns and as many rows as fit, paged
// across and then down, every band of rows starting again at column 0. A
// second column block shares the first page when the whole field height
// fits twice.
GridListingPlan PlanGridListing(int gridWidth, int gridHeight, double availableWidth, double availableHeight, double cw,
                                double ch);

// The font size of the listing: the first of 10, 9.75 … 5 at which the grid
// fits the room, measured by `measure` (points → cw, ch); 4.75 with the
// measures of 5 when none fits.
struct ListingFont {
    float Points = 10;
    double Cw = 0;
    double Ch = 0;
};
template <class Measure>
ListingFont ChooseListingFont(int gridWidth, int gridHeight, double availableWidth, double availableHeight,
                              Measure measure)
{
    ListingFont font;
    for (int quarter = 40; quarter >= 20; --quarter) {
        font.Points = quarter / 4.0f;
        const auto [cw, ch] = measure(font.Points);
        font.Cw = cw;
        font.Ch = ch;
        if ((gridWidth + 2) * cw <= availableWidth && gridHeight * ch <= availableHeight)
            return font;
    }
    font.Points = 4.75f;
    return font;
}

// The grid listing: on every page the heading, the statistics box and the
// unit line, then the integer rates in numbered blocks (outside points
// empty), the head cells boxed and the driest SC window outlined. A field
// raised for the densogram is lowered again first.
void PrintGridListing(ReportContext& report);
