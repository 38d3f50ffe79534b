// The pairing code shown on the TV, the paired tablets and the guard of the password check.
//
// With pairing required (build setting KVOD_TABLET_PAIRING), a tablet is served only after it
// typed the code that command 11 showed on the TV, within ten minutes; the sixteen most recent
// tablets stay paired. Without it every sender is served, as tablet applications that never
// pair expect. Either way the code comes from the machine's random source. The setup password
// is guarded three ways: a sender that failed five times within a minute gets "wrong" without a
// check; so does every sender once all of them together failed ten times within a minute, for a
// pause that doubles with each such burst (one minute up to an hour) and falls back after an
// hour without one; and all of them together get no more than thirty failures checked within
// any hour and a hundred within any day, so guessing from many addresses gets no further than
// from one, and six digits guessed at the most the day allows take about 14 years on average.
// A tablet that gave the right password keeps its own way in: the failures of others never
// close its check, only those with its address do (five a minute, thirty an hour, a hundred a
// day); the sixteen most recent such addresses are kept, on the disk too (PALM_TRUSTED_FILE,
// replaced whole), so a restart does not make the operator's tablet a stranger.
//
// Any host can send with a trusted address (UDP needs no answer), so of those failures only
// PALM_UNTOKENED_TRIES a day count from tries that bring nothing but the address; past them such
// a try is answered "wrong" unchecked, with the address's token: eight bytes of a keyed hash of
// the address and the minute, which go to the address alone. A try that gives the token back
// proves that its sender sees the answers sent to that address, and is checked within the
// tablet's own bounds, which a host that only borrows the address can never fill. The key is
// drawn at start, so a token lives two minutes at most and none outlives a restart. The remote's
// and the touch screen's setup never pass through here: they are never paused.
#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "core/setup.h"
#include "net/tablet/palm.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_random.h"

#ifndef KVOD_TABLET_PAIRING
#define KVOD_TABLET_PAIRING 0
#endif

char CAPTCHA_str[6];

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
// The long windows: failures of all senders together checked within any hour and any day.
constexpr uint64_t HOUR_MS = 60 * 60 * 1000, DAY_MS = 24 * HOUR_MS;
constexpr int HOUR_TRIES = 30, DAY_TRIES = 100;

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

// The last DAY_TRIES failures of all senders (or of one trusted sender), oldest first, and
// whether the window that keeps checks closed now was told.
struct LongWindows {
    uint64_t at[DAY_TRIES];
    int count;
    bool told_hour, told_day;
};
LongWindows g_long;

// The addresses that gave the right password, the most recent last, with their failures and,
// of those, the ones of tries without the address's token within the last day (oldest first).
constexpr int TRUSTED_SENDERS = 16;
struct Trusted {
    uint32_t sender;
    LongWindows own;
    uint64_t untokened[PALM_UNTOKENED_TRIES];
    int untokened_count;
    bool told_untokened;
};

// The key of the addresses' tokens, drawn when first needed after start (or the last reset).
unsigned char g_token_key[32];
bool g_token_key_drawn;
constexpr uint64_t TOKEN_MINUTE_MS = 60 * 1000;  // a token is made for a minute and taken back in the next
Trusted g_trusted[TRUSTED_SENDERS];
int g_trusted_count;
bool g_trusted_loaded;  // the addresses were read from the disk since start (or the last reset)

// The trusted addresses as the disk keeps them: the most recent sixteen are taken.
void load_trusted() {
    g_trusted_loaded = true;
    g_trusted_count = 0;
    const std::vector<uint32_t> listed = palm_trusted_file_read();
    const size_t from = listed.size() > TRUSTED_SENDERS ? listed.size() - TRUSTED_SENDERS : 0;
    for (size_t i = from; i < listed.size(); i++) g_trusted[g_trusted_count++] = Trusted{listed[i], {}, {}, 0, false};
}

void save_trusted() {
    char text[TRUSTED_SENDERS * 16 + 1];
    size_t n = 0;
    for (int i = 0; i < g_trusted_count; i++) {
        char one[INET_ADDRSTRLEN];
        const in_addr a{g_trusted[i].sender};
        inet_ntop(AF_INET, &a, one, sizeof one);
        n += (size_t)snprintf(text + n, sizeof text - n, "%s\n", one);
    }
    if (safe_replace_file(PALM_TRUSTED_FILE, text, n) != SAFE_FILE_OK)
        DPRINTF(1, "the trusted tablets could not be written to %s: they are trusted until the next start only",
                PALM_TRUSTED_FILE);
}

Trusted* trusted(uint32_t sender) {
    if (!g_trusted_loaded) load_trusted();
    for (int i = 0; i < g_trusted_count; i++)
        if (g_trusted[i].sender == sender) return &g_trusted[i];
    return nullptr;
}

// The sender gave the right password: it becomes (or stays) the most recent trusted one, with
// the failures it had.
void trust(uint32_t sender) {
    Trusted kept{sender, {}, {}, 0, false};
    Trusted* t = trusted(sender);
    if (t != nullptr && t == &g_trusted[g_trusted_count - 1]) return;  // the most recent already
    if (t != nullptr) {
        kept = *t;
        const int at = (int)(t - g_trusted);
        memmove(&g_trusted[at], &g_trusted[at + 1], sizeof g_trusted[0] * (size_t)(g_trusted_count - at - 1));
        g_trusted_count--;
    } else if (g_trusted_count == TRUSTED_SENDERS) {  // the one trusted longest ago gives way
        memmove(&g_trusted[0], &g_trusted[1], sizeof g_trusted[0] * (TRUSTED_SENDERS - 1));
        g_trusted_count--;
    }
    g_trusted[g_trusted_count++] = kept;
    save_trusted();
}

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

// Until when a long window keeps checks closed (0: open): the failure that filled it must leave
// it first.
uint64_t long_window_closed_until(const LongWindows& w, uint64_t now) {
    uint64_t until = 0;
    if (w.count >= HOUR_TRIES && now - w.at[w.count - HOUR_TRIES] < HOUR_MS) until = w.at[w.count - HOUR_TRIES] + HOUR_MS;
    if (w.count == DAY_TRIES && now - w.at[0] < DAY_MS && w.at[0] + DAY_MS > until) until = w.at[0] + DAY_MS;
    return until;
}

// Closed by a long window of w (whose failures: "the network", or a trusted tablet's address);
// told once each time one closes.
bool long_window_closed(LongWindows& w, uint64_t now, const char* whose) {
    const uint64_t until = long_window_closed_until(w, now);
    if (until == 0) {
        w.told_hour = w.told_day = false;
        return false;
    }
    const bool day = w.count == DAY_TRIES && until == w.at[0] + DAY_MS;
    bool& told = day ? w.told_day : w.told_hour;
    if (!told) {
        told = true;
        DPRINTF(1, "setup password: %d wrong tries from %s within %s; no password is checked for %u s",
                day ? DAY_TRIES : HOUR_TRIES, whose, day ? "a day" : "an hour", (unsigned)((until - now + 999) / 1000));
    }
    return true;
}

void note_long_failure(LongWindows& w, uint64_t now) {
    if (w.count == DAY_TRIES) {
        memmove(&w.at[0], &w.at[1], sizeof w.at[0] * (DAY_TRIES - 1));
        w.count--;
    }
    w.at[w.count++] = now;
}

void note_failure(uint32_t sender, uint64_t now) {
    Failures* f = failures_of(sender, true);
    if (f->count == PASSWORD_TRIES) {
        memmove(&f->at[0], &f->at[1], sizeof f->at[0] * (PASSWORD_TRIES - 1));
        f->count--;
    }
    f->at[f->count++] = now;
}

// The token of the address for the minute: the first bytes of HMAC-SHA256 under the key of the
// address (as it travels) and the minute's number.
void token_for(uint32_t sender, uint64_t minute, unsigned char out[PALM_TOKEN_SIZE]) {
    if (!g_token_key_drawn) {
        for (size_t i = 0; i < sizeof g_token_key; i += 4) {
            const uint32_t r = plat_random_u32();
            memcpy(g_token_key + i, &r, 4);
        }
        g_token_key_drawn = true;
    }
    unsigned char text[12];
    memcpy(text, &sender, 4);
    for (int i = 0; i < 8; i++) text[4 + i] = (unsigned char)(minute >> (8 * i));
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    HMAC(EVP_sha256(), g_token_key, sizeof g_token_key, text, sizeof text, mac, &n);
    memcpy(out, mac, PALM_TOKEN_SIZE);
}

// Whether echoed is the address's token of this minute or the last.
bool token_given_back(uint32_t sender, const unsigned char* echoed, uint64_t now) {
    const uint64_t minute = now / TOKEN_MINUTE_MS;
    for (uint64_t back = 0; back < 2 && back <= minute; back++) {
        unsigned char token[PALM_TOKEN_SIZE];
        token_for(sender, minute - back, token);
        if (CRYPTO_memcmp(token, echoed, PALM_TOKEN_SIZE) == 0) return true;
    }
    return false;
}

// Whether the trusted address's tries without its token are answered unchecked: as many failed
// within the last day as may (told once each time that closes them).
bool untokened_closed(Trusted& t, uint64_t now, const char* whose) {
    int kept = 0;
    for (int i = 0; i < t.untokened_count; i++)
        if (now - t.untokened[i] < DAY_MS) t.untokened[kept++] = t.untokened[i];
    t.untokened_count = kept;
    if (kept < PALM_UNTOKENED_TRIES) {
        t.told_untokened = false;
        return false;
    }
    if (!t.told_untokened) {
        t.told_untokened = true;
        DPRINTF(1, "setup password: %d wrong tries from %s without its token within a day; only tries that give the token back are checked for %u s",
                PALM_UNTOKENED_TRIES, whose, (unsigned)((t.untokened[0] + DAY_MS - now + 999) / 1000));
    }
    return true;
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
    g_long = LongWindows{};
    g_trusted_count = 0;
    g_trusted_loaded = false;
    g_token_key_drawn = false;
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

PalmPasswordAnswer palm_password_try(const unsigned char* payload, int size, uint32_t sender) {
    PalmPasswordAnswer answer;
    const uint64_t now = plat_clock_ms();
    Trusted* own = trusted(sender);
    char whose[40] = "the network";
    if (own != nullptr) {
        const uint32_t a = ntohl(sender);
        snprintf(whose, sizeof whose, "the tablet at %u.%u.%u.%u", a >> 24, (a >> 16) & 255, (a >> 8) & 255, a & 255);
    }
    const bool tokened =
        own != nullptr && size >= 6 + PALM_TOKEN_SIZE && token_given_back(sender, payload + 6, now);
    // A trusted tablet's check is closed by failures with its address only, and those of tries
    // without its token close no try that gives it back; a stranger's by everyone's.
    bool closed;
    if (own != nullptr) {
        closed = long_window_closed(own->own, now, whose) || locked_out(sender, now);
        if (!closed && !tokened && untokened_closed(*own, now, whose)) {
            closed = true;
            answer.with_token = true;
            token_for(sender, now / TOKEN_MINUTE_MS, answer.token);
        }
    } else {
        closed = machine_paused(now) || long_window_closed(g_long, now, whose) || locked_out(sender, now);
    }
    if (closed) return answer;
    char typed[7] = {};
    memcpy(typed, payload, size < 6 ? (size_t)size : 6);
    answer.right = get_soundctl_password(typed);
    if (answer.right == 0) {
        // A try without the token counts against the address's tries, not the minute of the
        // tablet's own: so a host that borrows the address closes nothing for a minute.
        if (own == nullptr || tokened) note_failure(sender, now);
        note_machine_failure(now);
        note_long_failure(g_long, now);
        if (own != nullptr) {
            note_long_failure(own->own, now);
            if (!tokened && own->untokened_count < PALM_UNTOKENED_TRIES) own->untokened[own->untokened_count++] = now;
        }
    } else {
        trust(sender);
    }
    return answer;
}

int palm_check_password(char* password, uint32_t sender) {
    return palm_password_try((const unsigned char*)password, 6, sender).right;
}

std::vector<uint32_t> palm_trusted_file_read(void) {
    std::vector<uint32_t> listed;
    FILE* f = plat_fopen(PALM_TRUSTED_FILE, "r");
    if (f == nullptr) return listed;
    char line[64];
    while (fgets(line, sizeof line, f) != nullptr) {
        line[strcspn(line, "\r\n")] = '\0';
        in_addr a;
        if (inet_pton(AF_INET, line, &a) == 1) listed.push_back(a.s_addr);
    }
    fclose(f);
    return listed;
}
