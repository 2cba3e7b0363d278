// Stand-in until the segment builders exist: a mesh has no parts and draws nothing.
#include "render/SegmentMesh.h"

SegmentMesh::SegmentMesh() : partCount(0) {}
SegmentMesh::~SegmentMesh() { Release(); }
int SegmentMesh::Build(int, unsigned) { return 1; }
void SegmentMesh::Release() { partCount = 0; }
int SegmentMesh::Draw() { return 1; }
