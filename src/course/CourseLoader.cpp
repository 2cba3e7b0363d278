// The course loaders: read a course file into the course model, then rebuild the segment
// grid and the segment meshes from it.
#include <cstdio>
#include <cstring>

#include "course/Course.h"
#include "device/GraphicsDevice.h"
#include "game/RaceState.h"
#include "game/ShellState.h"
#include "platform/ProcessMemory.h"
#include "render/SegmentMesh.h"
#include "storage/SavedFiles.h"

namespace {

// Reads the points and headings of a course file whose segment count is acceptable; a
// value that cannot be read leaves its slot as it was. 0 when the count is missing or
// outside 10..499 (the tables hold 500 points, and the course needs some length).
int ReadCourseFile(FILE* file) {
    long count = 0;
    if (std::fscanf(file, "%ld", &count) != 1 || count < kMinSegmentCount || count > kMaxSegmentCount) return 0;
    segmentCount = static_cast<int32_t>(count);
    for (int32_t k = 0; k <= segmentCount; ++k) {
        (void)std::fscanf(file, "%lE %lE %lE", &pointX[k], &pointZ[k], &pointHeight[k]);
    }
    for (int32_t k = 0; k <= segmentCount; ++k) {
        long heading = 0;
        if (std::fscanf(file, "%ld", &heading) == 1) pointHeading[k] = static_cast<int16_t>(heading);
        pointZ[k] *= axisSign;
        pointHeading[k] = static_cast<int16_t>(axisSign * pointHeading[k]);
    }
    return 1;
}

// Opens and reads a course file; shows the failure text (caption "error") when the file
// cannot be opened or its segment count is refused.
int ReadCourse(const char* fileName, const char* failureText) {
    FILE* file = std::fopen(fileName, "r+");
    const int read = file != nullptr && ReadCourseFile(file);
    if (file != nullptr) std::fclose(file);
    if (!read) MessageBoxA(mainWindow, failureText, "error", MB_OK);
    return read;
}

void ClearGrid() { std::memset(courseGrid, 0, sizeof courseGrid); }

void BuildSegment(int32_t i, unsigned variant) {
    RasterizeCourseSegment(i);
    segmentMeshes[i].Build(i, variant);
}

// Draws every segment mesh once so that the meshes are uploaded before the next frame;
// nothing is presented. Without a device, or when the scene cannot begin, nothing is drawn.
void WarmUpSegmentMeshes() {
    if (device == nullptr || FAILED(device->BeginScene())) return;
    for (int32_t i = 0; i < segmentCount; ++i) segmentMeshes[i].Draw();
    device->EndScene();
}

}  // namespace

int LoadCourse() {
    {
        FolderFrame frame("./data/");
        if (!FolderFrameEntered(frame)) return 0;
        for (int32_t i = 0; i < segmentCount; ++i) segmentMeshes[i].Release();
        ClearGrid();
        char fileName[32];
        char failureText[64];
        std::snprintf(fileName, sizeof fileName, "course%d.dat", currentCourse);
        std::snprintf(failureText, sizeof failureText, "load course%d file error", currentCourse);
        if (!ReadCourse(fileName, failureText)) return 0;
        // Segment 0 carries the start gate: the odd variant of the course.
        const unsigned startVariant = 2 * currentCourse - 1;
        for (int32_t i = 0; i < segmentCount; ++i) BuildSegment(i, i == 0 ? startVariant : startVariant - 1);
    }
    bestTimeTrialMs = noTimeMs;
    bestVersusMs = noTimeMs;
    LoadBestTimes();
    ghostRun.ghostAvailable = LoadGhost();
    WarmUpSegmentMeshes();
    // The old course's meshes and their copies in the graphics driver are freed and the new
    // ones made, some 1000 to 1800 buffers of other sizes.
    ReturnFreedMemory();
    return 1;
}

int LoadStartupCourse() {
    ClearGrid();
    if (!ReadCourse("course1.dat", "file error")) return 0;
    for (int32_t i = segmentCount - 1; i >= 0; --i) BuildSegment(i, i == 0 ? 1 : 0);
    return 1;
}
