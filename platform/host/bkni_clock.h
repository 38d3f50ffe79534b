// Between the platform's clock and its event waits.
#pragma once

// The platform clock switched between real and manual: wakes every waiter of an event so that
// it waits on the clock now in force. Called by plat_clock_set_manual.
void bkni_clock_switched(void);
