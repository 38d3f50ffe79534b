// Marks a function whose real body comes later: it logs "unbuilt: <name>" once at level 1.
#pragma once
#include <atomic>

#include "core/log/vexo_debug.h"

#define UNBUILT()                                                             \
    do {                                                                      \
        static std::atomic<bool> unbuilt_logged_{false};                      \
        if (!unbuilt_logged_.exchange(true)) DPRINTF(1, "unbuilt: %s", __func__); \
    } while (0)
