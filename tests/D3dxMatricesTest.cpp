// The D3DX matrix helpers against their formulas: row vectors, left-handed.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/d3dx9.h"

namespace {

struct Point4 {
    float x, y, z, w;
};

Point4 Transform(const Point4& p, const D3DXMATRIX& m) {
    Point4 out;
    out.x = p.x * m._11 + p.y * m._21 + p.z * m._31 + p.w * m._41;
    out.y = p.x * m._12 + p.y * m._22 + p.z * m._32 + p.w * m._42;
    out.z = p.x * m._13 + p.y * m._23 + p.z * m._33 + p.w * m._43;
    out.w = p.x * m._14 + p.y * m._24 + p.z * m._34 + p.w * m._44;
    return out;
}

void ExpectPoint(const Point4& actual, float x, float y, float z, float w = 1.0f) {
    EXPECT_NEAR(actual.x, x, 1e-5f);
    EXPECT_NEAR(actual.y, y, 1e-5f);
    EXPECT_NEAR(actual.z, z, 1e-5f);
    EXPECT_NEAR(actual.w, w, 1e-5f);
}

const float kQuarterTurn = 1.5707963f;

}  // namespace

TEST(D3dxMatrices, ScalingAndTranslationPlaceThePoint) {
    D3DXMATRIX scaling, translation;
    D3DXMatrixScaling(&scaling, 2.0f, 3.0f, 4.0f);
    D3DXMatrixTranslation(&translation, 5.0f, -6.0f, 7.0f);
    ExpectPoint(Transform({1, 1, 1, 1}, scaling), 2, 3, 4);
    ExpectPoint(Transform({1, 1, 1, 1}, translation), 6, -5, 8);
    EXPECT_FLOAT_EQ(translation._41, 5.0f);
    EXPECT_FLOAT_EQ(translation._42, -6.0f);
    EXPECT_FLOAT_EQ(translation._43, 7.0f);
    // A direction (w = 0) is not moved by a translation.
    ExpectPoint(Transform({1, 1, 1, 0}, translation), 1, 1, 1, 0);
}

TEST(D3dxMatrices, ProductAppliesTheLeftMatrixFirst) {
    D3DXMATRIX translation, scaling;
    D3DXMatrixTranslation(&translation, 1.0f, 0.0f, 0.0f);
    D3DXMatrixScaling(&scaling, 3.0f, 3.0f, 3.0f);
    ExpectPoint(Transform({1, 0, 0, 1}, translation * scaling), 6, 0, 0);
    ExpectPoint(Transform({1, 0, 0, 1}, scaling * translation), 4, 0, 0);

    D3DXMATRIX product;
    D3DXMatrixMultiply(&product, &translation, &scaling);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_FLOAT_EQ(product(row, column), (translation * scaling)(row, column));
    // The output may be one of the inputs.
    D3DXMatrixMultiply(&translation, &translation, &scaling);
    ExpectPoint(Transform({1, 0, 0, 1}, translation), 6, 0, 0);
}

TEST(D3dxMatrices, EachRotationIsLeftHanded) {
    struct Case {
        float yaw, pitch, roll;
        Point4 from;
        float x, y, z;
    };
    const Case cases[] = {
        {kQuarterTurn, 0, 0, {0, 0, 1, 1}, 1, 0, 0},   // yaw turns +z toward +x
        {kQuarterTurn, 0, 0, {1, 0, 0, 1}, 0, 0, -1},
        {0, kQuarterTurn, 0, {0, 1, 0, 1}, 0, 0, 1},   // pitch turns +y toward +z
        {0, kQuarterTurn, 0, {0, 0, 1, 1}, 0, -1, 0},
        {0, 0, kQuarterTurn, {1, 0, 0, 1}, 0, 1, 0},   // roll turns +x toward +y
        {0, 0, kQuarterTurn, {0, 1, 0, 1}, -1, 0, 0},
    };
    for (const Case& c : cases) {
        D3DXMATRIX rotation;
        D3DXMatrixRotationYawPitchRoll(&rotation, c.yaw, c.pitch, c.roll);
        ExpectPoint(Transform(c.from, rotation), c.x, c.y, c.z);
    }
}

TEST(D3dxMatrices, RollThenPitchThenYaw) {
    D3DXMATRIX all, yaw, pitch, roll;
    D3DXMatrixRotationYawPitchRoll(&all, 0.3f, -0.7f, 1.1f);
    D3DXMatrixRotationYawPitchRoll(&yaw, 0.3f, 0, 0);
    D3DXMatrixRotationYawPitchRoll(&pitch, 0, -0.7f, 0);
    D3DXMatrixRotationYawPitchRoll(&roll, 0, 0, 1.1f);
    D3DXMATRIX chain = roll * pitch * yaw;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) EXPECT_NEAR(all(row, column), chain(row, column), 1e-6f);
    // Quarter turns of roll then yaw: +x goes to +y by the roll and stays there.
    D3DXMatrixRotationYawPitchRoll(&all, kQuarterTurn, 0, kQuarterTurn);
    ExpectPoint(Transform({1, 0, 0, 1}, all), 0, 1, 0);
}

TEST(D3dxMatrices, LookAtPutsTheEyeAtTheOriginLookingDownZ) {
    D3DXVECTOR3 eye(10, 5, -3), at(10, 5, 7), up(0, 1, 0);
    D3DXMATRIX view;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    ExpectPoint(Transform({10, 5, -3, 1}, view), 0, 0, 0);
    ExpectPoint(Transform({10, 5, 7, 1}, view), 0, 0, 10);
    ExpectPoint(Transform({11, 5, -3, 1}, view), 1, 0, 0);  // +x stays to the right
    ExpectPoint(Transform({10, 6, -3, 1}, view), 0, 1, 0);

    // Looking along +x: the world's -z lies to the right (left-handed).
    D3DXVECTOR3 along(1, 0, 0), origin(0, 0, 0);
    D3DXMatrixLookAtLH(&view, &origin, &along, &up);
    ExpectPoint(Transform({0, 0, -1, 1}, view), 1, 0, 0);
    // The columns are the unit axes; the fourth row is minus their products with the eye.
    D3DXVECTOR3 eye2(1, 2, 3), at2(4, 6, 3);
    D3DXMatrixLookAtLH(&view, &eye2, &at2, &up);
    EXPECT_NEAR(view._13, 0.6f, 1e-6f);
    EXPECT_NEAR(view._23, 0.8f, 1e-6f);
    EXPECT_NEAR(view._43, -(0.6f * 1 + 0.8f * 2), 1e-6f);
    EXPECT_FLOAT_EQ(view._44, 1.0f);
}

TEST(D3dxMatrices, PerspectiveMapsNearToDepthZeroAndFarToOne) {
    const float fovY = 1.0471667f, aspect = 1.3333334f, zNear = 1.0f, zFar = 500.0f;
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, fovY, aspect, zNear, zFar);
    float yScale = 1.0f / std::tan(fovY / 2.0f);
    EXPECT_FLOAT_EQ(projection._11, yScale / aspect);
    EXPECT_FLOAT_EQ(projection._22, yScale);
    EXPECT_FLOAT_EQ(projection._33, zFar / (zFar - zNear));
    EXPECT_FLOAT_EQ(projection._34, 1.0f);
    EXPECT_FLOAT_EQ(projection._43, -zNear * zFar / (zFar - zNear));
    EXPECT_FLOAT_EQ(projection._44, 0.0f);

    Point4 nearPoint = Transform({0, 0, zNear, 1}, projection);
    Point4 farPoint = Transform({0, 0, zFar, 1}, projection);
    EXPECT_NEAR(nearPoint.z / nearPoint.w, 0.0f, 1e-6f);
    EXPECT_NEAR(farPoint.z / farPoint.w, 1.0f, 1e-6f);
    // A point on the top edge of the field of view lands on y = 1.
    Point4 top = Transform({0, std::tan(fovY / 2.0f) * 10.0f, 10.0f, 1}, projection);
    EXPECT_NEAR(top.y / top.w, 1.0f, 1e-5f);
}
