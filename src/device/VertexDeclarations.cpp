// The vertex declarations' handles and their release.
#include "device/VertexDeclarations.h"

IDirect3DVertexDeclaration9* meshVertexDecl;
IDirect3DVertexDeclaration9* particleVertexDecl;

namespace {

// Taking the pointer by reference lets it be cleared here, so a second release finds null and does
// nothing to the declaration.
void ReleaseDeclaration(IDirect3DVertexDeclaration9*& declaration) {
    if (declaration != nullptr) declaration->Release();
    declaration = nullptr;
}

}  // namespace

void ReleaseVertexDeclarations() {
    ReleaseDeclaration(meshVertexDecl);
    ReleaseDeclaration(particleVertexDecl);
}
