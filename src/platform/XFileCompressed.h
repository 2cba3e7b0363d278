// Compressed .x model files. After the 16-byte header, whose format is "tzip" (text) or
// "bzip" (binary), come the size of the plain file (header included) as a 32-bit number and
// then blocks of MSZIP: each holds the size of what it inflates to and its own size from its
// signature on (16 bits each), the signature "CK" and raw deflate data. The deflate history
// runs on from one block into the next.
#pragma once

#include <string>

// Writes in `plain` the plain file that the compressed file `bytes` holds: its header with
// "txt " or "bin " for the format, then what its blocks inflate to. False (and `plain` empty)
// when `bytes` is no compressed .x file, a block does not inflate or ends before its size,
// a block or the whole inflates to another size than it says, or the plain file would be
// larger than any model (64 MB).
bool InflateXFile(const std::string& bytes, std::string& plain);
