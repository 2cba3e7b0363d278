// Matrix arithmetic shared by the Direct3D device and the D3DX helpers: row vectors,
// p' = p * M, so a product a * b applies a first.
#pragma once

#include "platform/d3d9.h"

D3DMATRIX IdentityMatrix();
D3DMATRIX MultiplyMatrices(const D3DMATRIX& a, const D3DMATRIX& b);
