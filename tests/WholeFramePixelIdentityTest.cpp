// Whole frames look the same, pixel for pixel, whether the Direct3D device takes its shortcuts
// (draws joined, vertex inputs and states kept, a program for each set of choices) or draws
// every call plainly as it comes: for each state group of the frame benchmark, on each course,
// at LEVEL 20 with dust in the air. What a frame changes (cameras, cars, particles) is put back
// before the second drawing, so both draw the same frame.
#include <algorithm>

#include "../bench/FrameCases.h"
#include "FrameInputs.h"
#include "RenderFixtures.h"

namespace {

class WholeFramePixelIdentity : public RenderTest {
protected:
    void TearDown() override {
        UseDeviceShortcuts(true);
        RenderTest::TearDown();
    }

    BackBufferPicture Draw(bool shortcuts) {
        UseDeviceShortcuts(shortcuts);
        RenderFrame();
        return Frame();
    }

    // The frame as it is now, with the shortcuts and without; the pixels that differ.
    size_t DifferingPixels() {
        const FrameInputs inputs = FrameInputs::Now();
        const BackBufferPicture quick = Draw(true);
        inputs.PutBack();
        const BackBufferPicture plain = Draw(false);
        EXPECT_EQ(quick.rgb.size(), plain.rgb.size());
        size_t differing = 0;
        for (size_t i = 0; i < std::min(quick.rgb.size(), plain.rgb.size()); ++i) differing += quick.rgb[i] != plain.rgb[i];
        return differing;
    }
};

}  // namespace

TEST_F(WholeFramePixelIdentity, EveryStateGroupLooksTheSameWithoutTheDevicesShortcuts) {
    for (int32_t course = 1; course <= 3; ++course) {
        for (const frame_cases::StateGroup& group : frame_cases::stateGroups) {
            ASSERT_TRUE(frame_cases::EnterCase(group, course, 20)) << course;
            frame_cases::FillPoolWithDust();
            // A frame first, so that the cameras have settled as they do in play.
            RenderFrame();
            frame_cases::FillPoolWithDust();
            EXPECT_EQ(DifferingPixels(), 0u) << group.name << " on course " << course;
            // Not a black picture: the frame drew something to compare.
            EXPECT_GT(Count(Frame(), 0, 0, 640, 480, [](const Rgb& c) { return !Black(c); }), 640 * 480 / 2)
                << group.name << " on course " << course;
        }
    }
}

// The device draws the course's parts grouped by texture, which depth alone makes the same
// picture as the parts' order unless two parts meet at exactly one depth: the in-car and the
// replay view of sixteen places spread along each course, at LEVEL 20.
TEST_F(WholeFramePixelIdentity, TheCourseLooksTheSameFromPlacesAllAlongIt) {
    constexpr int32_t kPlaces = 16;
    for (int32_t course = 1; course <= 3; ++course) {
        for (const frame_cases::StateGroup& group : {frame_cases::stateGroups[0], frame_cases::stateGroups[2]}) {
            ASSERT_TRUE(frame_cases::EnterCase(group, course, 20)) << course;
            for (int32_t place = 0; place < kPlaces; ++place) {
                const int32_t point = place * segmentCount / kPlaces;
                frame_cases::PlaceCar(playerCarState, point, 0);
                cameras.replayCamPoint = (point + 5) % segmentCount;
                RenderFrame();
                EXPECT_EQ(DifferingPixels(), 0u) << group.name << " on course " << course << " at point " << point;
            }
        }
    }
}
