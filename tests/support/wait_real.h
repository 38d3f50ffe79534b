// Waiting on a condition in real time (the manual clock moves only by the machine's sleeps).
#pragma once
#include <unistd.h>

template <typename Pred>
bool wait_real(Pred pred, int timeout_ms) {
    for (int waited = 0; waited < timeout_ms; waited += 2) {
        if (pred()) return true;
        usleep(2000);
    }
    return pred();
}
