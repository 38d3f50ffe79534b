// The pairing code shown on the TV, the paired tablets and the guard of the password check.
//
// With pairing required (build setting KVOD_TABLET_PAIRING), a tablet is served only after it
// typed the code that command 11 showed on the TV, within ten minutes; the sixteen most recent
// tablets stay paired. Without it every sender is served, as tablet applications that never
// pair expect. Either way the code comes from the machine's random source. The setup password
// is guarded twice: a sender that failed five times within a minute gets "wrong" without a
// check, and so does every sender once all of them together failed ten times within a minute,
// for a pause that doubles with each such burst (one minute up to an hour) and falls back after
// an hour without one: guessing from many addresses gets no further than from one.
#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "net/tablet/palm.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_random.h"

#ifndef KVOD_TABLET_PAIRING
#define KVOD_TABLET_PAIRING 0
#endif

char CAPTCHA_str[6];

// Whether tablets must pair: the build setting; tests switch it before a service thread starts
// (the pad file service reads it).
bool g_palm_pairing = KVOD_TABLET_PAIRING != 0;

namespace {
constexpr int MAX_PAIRED = 16;
constexpr uint64_t CODE_LIFE_MS = 10 * 60 * 1000;
constexpr int MAX_WRONG_CODES = 10;
constexpr int PASSWORD_TRIES = 5;
constexpr uint64_t PASSWORD_WINDOW_MS = 60 * 1000;
constexpr int WATCHED_SENDERS = 16;
constexpr int MACHINE_TRIES = 10;
constexpr uint64_t PAUSE_FIRST_MS = 60 * 1000;
constexpr uint64_t PAUSE_LONGEST_MS = 60 * 60 * 1000;
constexpr uint64_t PAUSE_FORGOTTEN_MS = 60 * 60 * 1000;  // after a quiet hour the pause is short again

// The paired addresses: written by the main thread, read by the pad file service too; both
// under g_paired_mutex (a leaf: nothing else is taken while it is held).
std::mutex g_paired_mutex;
uint32_t g_paired[MAX_PAIRED];  // oldest first
int g_paired_count;

bool paired_locked(uint32_t sender) {
    for (int i = 0; i < g_paired_count; i++)
        if (g_paired[i] == sender) return true;
    return false;
}

// Everything below: main thread only.
bool g_code_shown;          // the code was put on the TV (command 11), so it may pair
uint64_t g_code_made_ms;
int g_wrong_codes;

struct Failures {
    uint32_t sender;
    uint64_t at[PASSWORD_TRIES];  // the last failures, oldest first
    int count;
};
Failures g_failures[WATCHED_SENDERS];
int g_failure_slots;

// The failures of all senders together, and the pause they brought.
struct MachineGuard {
    uint64_t at[MACHINE_TRIES];  // the failures within the last minute, oldest first
    int count;
    uint64_t paused_until_ms;
    uint64_t pause_ms;  // the last pause's length, 0 before the first
};
MachineGuard g_machine;

void pair(uint32_t sender) {
    std::lock_guard<std::mutex> lock(g_paired_mutex);
    if (paired_locked(sender)) return;
    if (g_paired_count == MAX_PAIRED) {
        memmove(&g_paired[0], &g_paired[1], sizeof g_paired[0] * (MAX_PAIRED - 1));
        g_paired_count--;
    }
    g_paired[g_paired_count++] = sender;
}

Failures* failures_of(uint32_t sender, bool make) {
    for (int i = 0; i < g_failure_slots; i++)
        if (g_failures[i].sender == sender) return &g_failures[i];
    if (!make) return nullptr;
    if (g_failure_slots == WATCHED_SENDERS) {  // the oldest watched sender gives way
        memmove(&g_failures[0], &g_failures[1], sizeof g_failures[0] * (WATCHED_SENDERS - 1));
        g_failure_slots--;
    }
    Failures* f = &g_failures[g_failure_slots++];
    memset(f, 0, sizeof *f);
    f->sender = sender;
    return f;
}

bool locked_out(uint32_t sender, uint64_t now) {
    const Failures* f = failures_of(sender, false);
    return f != nullptr && f->count == PASSWORD_TRIES && now - f->at[0] < PASSWORD_WINDOW_MS;
}

bool machine_paused(uint64_t now) { return g_machine.pause_ms != 0 && now < g_machine.paused_until_ms; }

// One more failure of any sender; the tenth within a minute starts a pause, told once.
void note_machine_failure(uint64_t now) {
    MachineGuard& m = g_machine;
    int kept = 0;
    for (int i = 0; i < m.count; i++)
        if (now - m.at[i] < PASSWORD_WINDOW_MS) m.at[kept++] = m.at[i];
    m.count = kept;
    m.at[m.count++] = now;
    if (m.count < MACHINE_TRIES) return;
    const bool recent = m.pause_ms != 0 && now - m.paused_until_ms < PAUSE_FORGOTTEN_MS;
    m.pause_ms = !recent ? PAUSE_FIRST_MS : m.pause_ms * 2 < PAUSE_LONGEST_MS ? m.pause_ms * 2 : PAUSE_LONGEST_MS;
    m.paused_until_ms = now + m.pause_ms;
    m.count = 0;
    DPRINTF(1, "setup password: %d wrong tries from the network within a minute; no password is checked for %u s",
            MACHINE_TRIES, (unsigned)(m.pause_ms / 1000));
}

void note_failure(uint32_t sender, uint64_t now) {
    Failures* f = failures_of(sender, true);
    if (f->count == PASSWORD_TRIES) {
        memmove(&f->at[0], &f->at[1], sizeof f->at[0] * (PASSWORD_TRIES - 1));
        f->count--;
    }
    f->at[f->count++] = now;
}
}  // namespace

bool palm_pairing_required(void) { return g_palm_pairing; }

void palm_pairing_reset(void) {
    memset(CAPTCHA_str, 0, sizeof CAPTCHA_str);
    {
        std::lock_guard<std::mutex> lock(g_paired_mutex);
        g_paired_count = 0;
    }
    g_code_shown = false;
    g_wrong_codes = 0;
    g_failure_slots = 0;
    g_machine = MachineGuard{};
}

void palm_new_code(bool shown) {
    const uint32_t r = plat_random_u32();
    for (int i = 0; i < 5; i++) CAPTCHA_str[i] = (char)('0' + ((r >> (4 * i)) & 15) % 10);
    CAPTCHA_str[5] = '\0';
    g_code_shown = shown;
    g_code_made_ms = plat_clock_ms();
    g_wrong_codes = 0;
}

int palm_check_code(const unsigned char* digits, uint32_t sender) {
    if (CAPTCHA_str[0] == '\0') return 2;  // no code yet: nothing can match
    if (memcmp(digits, CAPTCHA_str, 5) != 0) {
        // Guessing through the 100 000 codes must not pay: the code goes after ten misses.
        if (++g_wrong_codes >= MAX_WRONG_CODES) {
            memset(CAPTCHA_str, 0, sizeof CAPTCHA_str);
            g_code_shown = false;
            DPRINTF(1, "pairing code withdrawn after %d wrong tries", MAX_WRONG_CODES);
        }
        return 2;
    }
    if (g_palm_pairing && g_code_shown && plat_clock_ms() - g_code_made_ms < CODE_LIFE_MS) pair(sender);
    return 1;
}

bool palm_is_paired(uint32_t sender) {
    std::lock_guard<std::mutex> lock(g_paired_mutex);
    return paired_locked(sender);
}

bool palm_pairing_serves(uint32_t sender) { return !palm_pairing_required() || palm_is_paired(sender); }

int get_soundctl_password(char* password) {
    char received[7] = {};
    memcpy(received, password, 6);
    char path[64];
    snprintf(path, sizeof path, "%s/password%s.dat", "/mnt/vod_tolm", SN);
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) return 0;
    char stored[7] = {};
    const size_t n = fread(stored, 1, 6, f);
    fclose(f);
    // Neither password goes to the log.
    return n == 6 && memcmp(received, stored, 6) == 0 ? 1 : 0;
}

int palm_check_password(char* password, uint32_t sender) {
    const uint64_t now = plat_clock_ms();
    if (machine_paused(now) || locked_out(sender, now)) return 0;
    const int right = get_soundctl_password(password);
    if (right == 0) {
        note_failure(sender, now);
        note_machine_failure(now);
    }
    return right;
}
