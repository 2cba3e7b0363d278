// The count of live layer objects: a member of this type in each counted class adds one
// while its object lives.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/TestHooks.h"

std::atomic<int64_t>& LiveObjectCount(LayerObject kind);

template <LayerObject kind>
struct LiveObject {
    LiveObject() { ++LiveObjectCount(kind); }
    LiveObject(const LiveObject&) : LiveObject() {}
    LiveObject& operator=(const LiveObject&) = default;
    ~LiveObject() { --LiveObjectCount(kind); }
};
