/*
 * Keeps a pair of countdowns for each D3dCall value; setting a fault replaces them and the layer's
 * queries run them down.
 */
#include "platform/Direct3DFaults.h"

#include <array>
#include <cstddef>

namespace {

struct Fault {
    unsigned skip = 0;
    unsigned count = 0;
};

std::array<Fault, static_cast<size_t>(D3dCall::Count)> faults;

}  // namespace

void FailD3dCall(D3dCall call, unsigned skip, unsigned count) {
    faults[static_cast<size_t>(call)] = {skip, count};
}

void ClearD3dFaults() { faults.fill({}); }

bool D3dCallFails(D3dCall call) {
    Fault& fault = faults[static_cast<size_t>(call)];
    if (fault.count == 0) return false;
    // Skip 2 and count 1 give false, false, true, then false.
    if (fault.skip > 0) {
        fault.skip -= 1;
        return false;
    }
    fault.count -= 1;
    return true;
}
