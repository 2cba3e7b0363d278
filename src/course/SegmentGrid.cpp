// The segment grid: each segment's band is outlined with four lines of cells and filled
// from a seed on its centre line.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>

#include "course/Course.h"

namespace {

bool InsideGrid(int64_t column, int64_t row) {
    return column >= 0 && column < kGridColumns && row >= 0 && row < kGridRows;
}

void SetCell(int64_t column, int64_t row, uint16_t value) {
    if (InsideGrid(column, row)) courseGrid[column][row] = value;
}

// Truncation toward zero; values beyond the 32-bit range (only a broken course file holds
// them) saturate, and NaN lands far outside the grid.
int32_t TruncToCell(double v) {
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    if (!(v > lowest)) return std::numeric_limits<int32_t>::min();
    if (v >= highest) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

// The cell of a quad corner: 8 units from point k across its heading, side -90 or +90.
void SegmentCorner(int32_t k, int32_t side, int32_t* column, int32_t* row) {
    const double x = pointX[k];
    const double z = axisSign * pointZ[k];
    const double t = (axisSign * pointHeading[k] + side) * std::numbers::pi / 180;
    *column = TruncToCell(kCourseBandHalfWidth * std::cos(t) + x + 320);
    *row = TruncToCell(kCourseBandHalfWidth * std::sin(t) + z + 20);
}

// Pending run starts of a fill. A cell is queued only while it is empty, and only by a run
// of the column on either side of it, each of which is filled once: at most twice per cell,
// plus the seed's neighbours.
uint32_t fillStack[2 * kGridColumns * kGridRows + 4];
int32_t pendingFills;

void QueueFill(int64_t column, int64_t row) {
    if (InsideGrid(column, row) && courseGrid[column][row] == 0)
        fillStack[pendingFills++] = static_cast<uint32_t>(column * kGridRows + row);
}

// Queues the first cell of each empty run of `column` between rows first and last.
void QueueEmptyRuns(int64_t column, int32_t first, int32_t last) {
    if (column < 0 || column >= kGridColumns) return;
    const uint16_t* cells = courseGrid[column];
    bool inRun = false;
    for (int32_t row = first; row <= last; ++row) {
        const bool empty = cells[row] == 0;
        if (empty && !inRun) fillStack[pendingFills++] = static_cast<uint32_t>(column * kGridRows + row);
        inRun = empty;
    }
}

// Fills the empty run of a column through the queued cell (a column's cells lie side by
// side in memory), then queues the empty cells beside it in the two neighbouring columns.
void FillRun(uint32_t at, uint16_t cell) {
    const int32_t column = static_cast<int32_t>(at / kGridRows);
    uint16_t* cells = courseGrid[column];
    int32_t first = static_cast<int32_t>(at % kGridRows);
    if (cells[first] != 0) return;  // filled since it was queued
    int32_t last = first;
    while (first > 0 && cells[first - 1] == 0) --first;
    while (last < kGridRows - 1 && cells[last + 1] == 0) ++last;
    std::fill(cells + first, cells + last + 1, cell);
    QueueEmptyRuns(column - 1, first, last);
    QueueEmptyRuns(column + 1, first, last);
}

}  // namespace

void DrawGridLine(int32_t xa, int32_t ya, int32_t xb, int32_t yb, int32_t value) {
    const auto cell = static_cast<uint16_t>(value);
    if (xa == xb) {
        // Only the rows inside the grid can be set; the rest are skipped anyway.
        const int64_t first = std::max<int64_t>(std::min(ya, yb), 0);
        const int64_t last = std::min<int64_t>(std::max(ya, yb), kGridRows - 1);
        for (int64_t y = first; y <= last; ++y) SetCell(xa, y, cell);
        return;
    }
    const int64_t dx = int64_t{xb} - xa;
    const int64_t dy = int64_t{yb} - ya;
    const double m = static_cast<double>(dy) / static_cast<double>(dx);
    const double b = ya - xa * m;
    if (std::llabs(dx) > std::llabs(dy)) {
        const int64_t first = std::max<int64_t>(std::min(xa, xb), 0);
        const int64_t last = std::min<int64_t>(std::max(xa, xb), kGridColumns - 1);
        for (int64_t x = first; x <= last; ++x) SetCell(x, TruncToCell(x * m + b), cell);
    } else {
        const int64_t first = std::max<int64_t>(std::min(ya, yb), 0);
        const int64_t last = std::min<int64_t>(std::max(ya, yb), kGridRows - 1);
        for (int64_t y = first; y <= last; ++y) SetCell(TruncToCell((y - b) / m), y, cell);
    }
}

void FloodFillGrid(int32_t x, int32_t y, int32_t value) {
    const auto cell = static_cast<uint16_t>(value);
    // Filling with 0 would leave every cell empty and change nothing.
    if (!InsideGrid(x, y) || cell == 0) return;
    pendingFills = 0;
    if (courseGrid[x][y] == 0) {
        QueueFill(x, y);
    } else {
        QueueFill(int64_t{x} + 1, y);
        QueueFill(int64_t{x} - 1, y);
        QueueFill(x, int64_t{y} + 1);
        QueueFill(x, int64_t{y} - 1);
    }
    while (pendingFills > 0) FillRun(fillStack[--pendingFills], cell);
}

void RasterizeSegmentQuad(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                          int32_t x3, int32_t y3, int32_t seedX, int32_t seedY, int32_t value) {
    DrawGridLine(x0, y0, x1, y1, value);
    DrawGridLine(x1, y1, x2, y2, value);
    DrawGridLine(x2, y2, x3, y3, value);
    DrawGridLine(x3, y3, x0, y0, value);
    FloodFillGrid(seedX, seedY, value);
}

void RasterizeCourseSegment(int32_t i) {
    int32_t x0, y0, x1, y1, x2, y2, x3, y3;
    SegmentCorner(i, -90, &x0, &y0);
    SegmentCorner(i + 1, -90, &x1, &y1);
    SegmentCorner(i + 1, 90, &x2, &y2);
    SegmentCorner(i, 90, &x3, &y3);
    const int32_t seedX = TruncToCell((pointX[i] + pointX[i + 1]) / 2 + 320);
    const int32_t seedY = TruncToCell((axisSign * pointZ[i] + axisSign * pointZ[i + 1]) / 2 + 20);
    RasterizeSegmentQuad(x0, y0, x1, y1, x2, y2, x3, y3, seedX, seedY, i + 1);
}
