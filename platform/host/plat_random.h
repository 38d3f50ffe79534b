// The machine's random source, for numbers a person must not guess or that must not repeat a
// run's pattern (service keys, pairing codes): the host's entropy, never the C library's shared
// generator, which other code seeds. Tests fix the numbers it gives.
#pragma once
#include <cstddef>
#include <cstdint>

// A random 32-bit number. Any thread.
uint32_t plat_random_u32(void);
// A number from 0 to n - 1 (n >= 1), without the bias of a plain remainder.
int plat_random_below(int n);

// For tests: the next draws give these values in turn (plat_random_below gives each value
// modulo n), over and over; count 0 goes back to the host's entropy. Any thread.
void plat_random_fix(const uint32_t* values, size_t count);

// For whole-machine tests: when the machine root holds PLAT_RANDOM_FIXED_FILE (decimal or 0x
// numbers split by blanks), the machine draws those values (plat_random_fix). Called once by the
// host entry after the root is set.
#define PLAT_RANDOM_FIXED_FILE "/etc/random_fixed"
void plat_random_fix_from_root(void);
