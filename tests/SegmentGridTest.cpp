#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "CourseFixtures.h"

namespace {

using Cell = std::pair<int32_t, int32_t>;

std::vector<Cell> CellsHolding(uint16_t value) {
    std::vector<Cell> cells;
    for (int32_t c = 0; c < kGridColumns; ++c)
        for (int32_t r = 0; r < kGridRows; ++r)
            if (courseGrid[c][r] == value) cells.push_back({c, r});
    return cells;
}

TEST(SegmentGrid, StraightSegmentCoversItsBandWithBothEndLines) {
    SetStraightCourse(2);
    ClearGrid();
    RasterizeCourseSegment(0);
    std::vector<Cell> expected;
    for (int32_t c = 320; c <= 325; ++c)
        for (int32_t r = 12; r <= 28; ++r) expected.push_back({c, r});
    EXPECT_EQ(CellsHolding(1), expected);
}

TEST(SegmentGrid, SharedEndLineHoldsTheSegmentRasterisedLater) {
    SetStraightCourse(2);
    ClearGrid();
    RasterizeCourseSegment(0);
    RasterizeCourseSegment(1);
    for (int32_t r = 12; r <= 28; ++r) EXPECT_EQ(courseGrid[325][r], 2) << r;
    ClearGrid();
    RasterizeCourseSegment(1);
    RasterizeCourseSegment(0);
    for (int32_t r = 12; r <= 28; ++r) EXPECT_EQ(courseGrid[325][r], 1) << r;
    EXPECT_EQ(courseGrid[326][20], 2);
    EXPECT_EQ(courseGrid[324][20], 1);
}

struct LineCase {
    const char* name;
    int32_t xa, ya, xb, yb;
    std::vector<Cell> cells;
};

TEST(SegmentGrid, LinesSetOneCellPerStepOfTheLongerAxis) {
    const LineCase cases[] = {
        {"vertical", 10, 7, 10, 3, {{10, 3}, {10, 4}, {10, 5}, {10, 6}, {10, 7}}},
        {"shallow, stepped along x", 0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}}},
        {"steep, stepped along y", 0, 0, 2, 5, {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}, {2, 5}}},
        // Equal distances step along y: x = trunc((y - b) / m).
        {"diagonal", 3, 3, 0, 6, {{3, 3}, {2, 4}, {1, 5}, {0, 6}}},
        {"falling diagonal", 8, 2, 4, 6, {{8, 2}, {7, 3}, {6, 4}, {5, 5}, {4, 6}}},
        // Cells outside the grid are skipped; the rest of the line is drawn.
        {"leaves the grid", -2, 0, 2, 0, {{0, 0}, {1, 0}, {2, 0}}},
        {"crosses the top edge", 637, 478, 637, 483, {{637, 478}, {637, 479}}},
    };
    for (const auto& line : cases) {
        ClearGrid();
        DrawGridLine(line.xa, line.ya, line.xb, line.yb, 4);
        auto cells = CellsHolding(4);
        std::vector<Cell> expected = line.cells;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(cells, expected) << line.name;
    }
}

TEST(SegmentGrid, LineOverwritesAndFarEndsCostNothing) {
    ClearGrid();
    courseGrid[1][1] = 9;
    DrawGridLine(0, 0, 2, 2, 3);
    EXPECT_EQ(courseGrid[1][1], 3);
    // A line between far-off cells draws only its part inside the grid.
    ClearGrid();
    DrawGridLine(-2000000000, 100, 2000000000, 100, 5);
    EXPECT_EQ(CellsHolding(5).size(), static_cast<size_t>(kGridColumns));
}

TEST(SegmentGrid, TakenSeedKeepsItsValueAndItsEmptyNeighboursFill) {
    ClearGrid();
    // A closed ring of 9 around columns 11..14, rows 21..24; the seed inside holds 5.
    for (int32_t i = 10; i <= 15; ++i) {
        courseGrid[i][20] = courseGrid[i][25] = 9;
        courseGrid[10][i + 10] = courseGrid[15][i + 10] = 9;
    }
    courseGrid[12][22] = 5;
    FloodFillGrid(12, 22, 3);
    EXPECT_EQ(courseGrid[12][22], 5);
    EXPECT_EQ(CellsHolding(3).size(), 15u);
    EXPECT_EQ(courseGrid[11][21], 3);
    EXPECT_EQ(courseGrid[14][24], 3);
    EXPECT_EQ(courseGrid[16][22], 0);
    EXPECT_EQ(courseGrid[9][22], 0);
}

// Cells reached from the seed through empty edge neighbours, one at a time.
std::vector<Cell> ReachableEmptyCells(int32_t x, int32_t y) {
    std::vector<std::vector<bool>> seen(kGridColumns, std::vector<bool>(kGridRows));
    std::vector<Cell> pending, reached;
    auto visit = [&](int32_t c, int32_t r) {
        if (c < 0 || c >= kGridColumns || r < 0 || r >= kGridRows || seen[c][r] || courseGrid[c][r] != 0) return;
        seen[c][r] = true;
        pending.push_back({c, r});
    };
    visit(x, y);
    if (courseGrid[x][y] != 0) {
        visit(x + 1, y);
        visit(x - 1, y);
        visit(x, y + 1);
        visit(x, y - 1);
    }
    while (!pending.empty()) {
        const Cell cell = pending.back();
        pending.pop_back();
        reached.push_back(cell);
        visit(cell.first + 1, cell.second);
        visit(cell.first - 1, cell.second);
        visit(cell.first, cell.second + 1);
        visit(cell.first, cell.second - 1);
    }
    std::sort(reached.begin(), reached.end());
    return reached;
}

// Walls of 9 that a fill must wind around: a comb of columns open at alternate ends, a
// spiral of rows and columns, and a closed box that stays empty.
void DrawMaze() {
    ClearGrid();
    for (int32_t c = 100; c <= 140; c += 4)
        for (int32_t r = 0; r < kGridRows - 1; ++r) courseGrid[c][(c / 4) % 2 == 0 ? r : r + 1] = 9;
    for (int32_t k = 0; k < 40; k += 6) {
        for (int32_t c = 200 + k; c <= 300 - k; ++c) courseGrid[c][100 + k] = courseGrid[c][200 - k] = 9;
        for (int32_t r = 100 + k; r <= 200 - k; ++r) courseGrid[200 + k][r] = courseGrid[300 - k][r] = 9;
        courseGrid[200 + k][150] = 0;  // a door into each ring
    }
    for (int32_t i = 400; i <= 410; ++i) courseGrid[i][300] = courseGrid[i][310] = courseGrid[400][i - 100] = courseGrid[410][i - 100] = 9;
}

TEST(SegmentGrid, FillWindsThroughEveryPassageAndNoWall) {
    const Cell seeds[] = {{0, 0}, {250, 150}, {102, 40}, {100, 5}};
    for (const Cell& seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed.first) + ", " + std::to_string(seed.second));
        DrawMaze();
        const std::vector<Cell> expected = ReachableEmptyCells(seed.first, seed.second);
        FloodFillGrid(seed.first, seed.second, 4);
        EXPECT_EQ(CellsHolding(4), expected);
        EXPECT_EQ(courseGrid[405][305], 0);
    }
}

TEST(SegmentGrid, FillReachesTheWholeEmptyGridAndStopsAtItsEdge) {
    ClearGrid();
    FloodFillGrid(0, 0, 65537);  // stored as its low 16 bits
    EXPECT_EQ(CellsHolding(1).size(), static_cast<size_t>(kGridColumns * kGridRows));
    ClearGrid();
    FloodFillGrid(-1, 0, 2);
    FloodFillGrid(0, kGridRows, 2);
    FloodFillGrid(5, 5, 65536);  // value 0 fills nothing
    EXPECT_TRUE(CellsHolding(2).empty());
    EXPECT_EQ(CellsHolding(0).size(), static_cast<size_t>(kGridColumns * kGridRows));
}

TEST(SegmentGrid, SeedOnItsOwnOutlineSpreadsToBothSides) {
    ClearGrid();
    // A quad one cell long: the seed lies on its own end line and the fill passes through
    // the empty cells around it, up to the whole grid.
    RasterizeSegmentQuad(100, 100, 101, 100, 101, 116, 100, 116, 100, 108, 7);
    EXPECT_EQ(CellsHolding(7).size(), static_cast<size_t>(kGridColumns * kGridRows));
}

}  // namespace
