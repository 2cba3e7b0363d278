// Reference counting shared by every interface object of the layer: an object starts with
// one reference and deletes itself when the last one is released.
#pragma once

#include <atomic>

#include "platform/win32.h"

template <class Interface>
class RefCounted : public Interface {
public:
    ULONG AddRef() override { return ++references; }
    ULONG Release() override {
        ULONG left = --references;
        if (left == 0) delete this;
        return left;
    }

private:
    std::atomic<ULONG> references{1};
};
