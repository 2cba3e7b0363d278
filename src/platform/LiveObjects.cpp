/*
 * Hands out shared atomic counters, one per object kind, indexed by the enum value.
 */
#include "platform/LiveObjects.h"

std::atomic<int64_t>& LiveObjectCount(LayerObject kind) {
    static std::atomic<int64_t> counts[kLayerObjectKinds];
    return counts[static_cast<int>(kind)];
}

int64_t LiveLayerObjects(LayerObject kind) { return LiveObjectCount(kind).load(); }
