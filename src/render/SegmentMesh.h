// The drawable parts of one course segment; one mesh per segment, 500 in all.
#pragma once

class SegmentMesh {
public:
    SegmentMesh();
    ~SegmentMesh();

    int Build(int segment, unsigned variant);
    void Release();
    int Draw();

    int partCount;
};

extern SegmentMesh segmentMeshes[500];
