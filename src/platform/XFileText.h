// .x model files, text or binary, written again as text of one fixed form before the model
// importer reads them, so that the importer never reads a file as the player left it.
#pragma once

#include <string>

// Reads the bytes of a .x model file and writes in `text` the same model as plain text: its
// frames with their matrices, its meshes with their normals, texture coordinates and material
// lists, and its materials with their texture names, each number as the importer would have
// read it from the file (but for a binary file's reals below about 1e-8 or above about 1e17,
// which the importer's text reader cannot give exactly: those come a few units in the last
// place away at most). Objects of any other kind are left out, as the model reader uses none.
// A compressed file is inflated first (platform/XFileCompressed.h) and read as the plain file
// it holds. False (and `text` empty) when the file is no such model: another format, a
// compressed file that does not inflate as it says, a byte that no text file holds, a count
// larger than what the file still holds, a negative count or index, an index outside its
// table, a face material that the mesh's material list does not hold, a real that is not
// finite, a binary number read where the file holds another kind, a name too long for the
// importer, or frames nested deeper than any model's.
bool RewriteXFileAsText(const std::string& bytes, std::string& text);
