// The two vertex declarations of the game's own vertices, made by the start-up loader and
// released at shutdown before the device.
#pragma once

#include "platform/d3d9.h"

// Declaration 1: the segment vertex (position, normal, colour, texture coordinates).
extern IDirect3DVertexDeclaration9* meshVertexDecl;
// Declaration 2: the particle vertex (position, colour).
extern IDirect3DVertexDeclaration9* particleVertexDecl;

// Releases each declaration that was made and clears both.
void ReleaseVertexDeclarations();
