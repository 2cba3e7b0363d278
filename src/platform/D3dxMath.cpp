// The D3DX matrix helpers: row vectors (p' = p * M), left-handed.
#include <cmath>

#include "platform/Matrix.h"
#include "platform/d3dx9.h"

namespace {

D3DXMATRIX Identity() {
    D3DXMATRIX m;
    // Assigned through the D3DMATRIX base, so the same sixteen numbers can be filled from the
    // plain matrix helper.
    static_cast<D3DMATRIX&>(m) = IdentityMatrix();
    return m;
}

D3DVECTOR Subtract(const D3DVECTOR& a, const D3DVECTOR& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

D3DVECTOR Cross(const D3DVECTOR& a, const D3DVECTOR& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const D3DVECTOR& a, const D3DVECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A zero vector comes back unchanged instead of being divided by zero, so a degenerate look-at
// yields zero axes rather than NaNs.
D3DVECTOR Normalize(const D3DVECTOR& v) {
    float length = std::sqrt(Dot(v, v));
    if (length == 0.0f) return v;
    return {v.x / length, v.y / length, v.z / length};
}

}  // namespace

D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& right) const {
    D3DXMATRIX product;
    D3DXMatrixMultiply(&product, this, &right);
    return product;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
    static_cast<D3DMATRIX&>(*out) = MultiplyMatrices(*a, *b);
    return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz) {
    *out = Identity();
    out->_11 = sx;
    out->_22 = sy;
    out->_33 = sz;
    return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
    *out = Identity();
    // With row vectors the offset sits in the fourth row: (x, y, z, 1) * M picks it up through w =
    // 1.
    out->_41 = x;
    out->_42 = y;
    out->_43 = z;
    return out;
}

// With row vectors the leftmost factor acts first: roll about z, then pitch about x, then yaw
// about y. Angles are in radians. A yaw of 90 degrees turns (0, 0, 1) into (1, 0, 0); a pitch of
// 90 degrees turns it into (0, -1, 0).
D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll) {
    D3DXMATRIX aboutZ = Identity();
    aboutZ._11 = std::cos(roll);
    aboutZ._12 = std::sin(roll);
    aboutZ._21 = -std::sin(roll);
    aboutZ._22 = std::cos(roll);

    D3DXMATRIX aboutX = Identity();
    aboutX._22 = std::cos(pitch);
    aboutX._23 = std::sin(pitch);
    aboutX._32 = -std::sin(pitch);
    aboutX._33 = std::cos(pitch);

    D3DXMATRIX aboutY = Identity();
    aboutY._11 = std::cos(yaw);
    aboutY._13 = -std::sin(yaw);
    aboutY._31 = std::sin(yaw);
    aboutY._33 = std::cos(yaw);

    *out = aboutZ * aboutX * aboutY;
    return out;
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
    D3DVECTOR zAxis = Normalize(Subtract(*at, *eye));
    D3DVECTOR xAxis = Normalize(Cross(*up, zAxis));
    // Needs no normalizing: both factors are unit length and perpendicular. If up is parallel to
    // the view direction, xAxis is zero and so is this one, and the matrix flattens everything.
    D3DVECTOR yAxis = Cross(zAxis, xAxis);
    *out = Identity();
    // The axes fill the columns, so that p * M takes the dot product of p with each axis.
    out->_11 = xAxis.x;
    out->_21 = xAxis.y;
    out->_31 = xAxis.z;
    out->_12 = yAxis.x;
    out->_22 = yAxis.y;
    out->_32 = yAxis.z;
    out->_13 = zAxis.x;
    out->_23 = zAxis.y;
    out->_33 = zAxis.z;
    // Moves the eye to the origin. An eye at (0, 0, -5) looking at the origin gives _43 = 5, so
    // the origin lies 5 in front of it.
    out->_41 = -Dot(xAxis, *eye);
    out->_42 = -Dot(yAxis, *eye);
    out->_43 = -Dot(zAxis, *eye);
    return out;
}

// The fourth column hands view z over as w, and after the division by w depth runs from 0 at zNear
// to 1 at zFar. With 1 and 101, _33 is 1.01 and _43 is -1.01: z = 1 gives 0, and z = 101 gives 101
// / 101 = 1. The two planes must differ, and fovY is the full vertical angle in radians.
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zNear, float zFar) {
    float yScale = 1.0f / std::tan(fovY / 2.0f);
    *out = D3DXMATRIX{};
    out->_11 = yScale / aspect;
    out->_22 = yScale;
    out->_33 = zFar / (zFar - zNear);
    out->_34 = 1.0f;
    out->_43 = -zNear * zFar / (zFar - zNear);
    return out;
}
