// Remote keys played one at a time by kvod-peer on a running machine, each seen taken in kvod's
// log before the next.
#pragma once
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#include <sstream>

#include "platform/host/plat_clock.h"
#include "platform/peers/remote_keys.h"
#include "system/kvod_process.h"
#include "system/peer_tool.h"

// How often what is in text from the offset on.
inline size_t count_of(const std::string& text, const std::string& what, size_t from = 0) {
    size_t n = 0;
    for (size_t at = text.find(what, from); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}
// How often kvod took the key code so far.
inline size_t key_taken_count(KvodProcess& kvod, int code) {
    char taken[32];
    snprintf(taken, sizeof taken, "IR_KEY = 0x%02x,", code);
    return count_of(kvod.err(), taken);
}
// One remote key, seen taken before the next: a key that comes while the loaded machine is
// still drawing is lost, as on the machine, and is pressed again.
inline bool press(PeerTool& peer, KvodProcess& kvod, const std::string& name, int code) {
    const size_t before = key_taken_count(kvod, code);
    for (int attempt = 0; attempt < 3; attempt++) {
        peer.say("keys " + name);
        if (peer_wait_until([&] { return key_taken_count(kvod, code) > before; }, 10000)) return true;
    }
    ADD_FAILURE() << "key " << name << " never taken";
    return false;
}
// Remote keys by name ("ok down 5"), each seen taken before the next.
inline bool press_names(PeerTool& peer, KvodProcess& kvod, const std::string& names) {
    std::istringstream in(names);
    for (std::string name; in >> name;)
        if (!press(peer, kvod, name, remote_key_code(name.c_str()))) return false;
    return true;
}
// One multi-tap letter: its key tapped `taps` times, each seen taken before the next (well inside
// the 1.5 s that keeps a letter open), then the pause that ends it (the main loop's Right). The
// number of taps taken: fewer than `taps` when the busy machine lost one, and the letter typed is
// then another (the caller deletes it, when one was typed, and taps it again).
inline int tap_letter(PeerTool& peer, KvodProcess& kvod, char digit, int taps) {
    constexpr int KEY_RIGHT = 72;
    const size_t rights = key_taken_count(kvod, KEY_RIGHT);
    const size_t before = key_taken_count(kvod, digit);
    for (int i = 0; i < taps; i++) {
        peer.say(std::string("keys ") + digit);
        if (!peer_wait_until([&] { return key_taken_count(kvod, digit) > before + (size_t)i; }, 1000)) break;
    }
    const int taken = (int)(key_taken_count(kvod, digit) - before);
    if (taken > 0) peer_wait_until([&] { return key_taken_count(kvod, KEY_RIGHT) > rights; }, 10000);
    return taken;
}
// A multi-tap letter typed again (up to three times) while a tap is lost; Delete takes a wrong one back.
inline bool type_letter(PeerTool& peer, KvodProcess& kvod, char digit, int taps) {
    for (int attempt = 0; attempt < 3; attempt++) {
        const int taken = tap_letter(peer, kvod, digit, taps);
        if (taken == taps) return true;
        if (taken > 0 && !press(peer, kvod, "delete", 85)) return false;
    }
    ADD_FAILURE() << "letter " << digit << " x" << taps << " never typed";
    return false;
}
// Remote keys by name said at once (not each seen taken); the ms of real time until kvod logs
// line after the mark from, or -1 when it did not within ms.
inline long long keys_answered_ms(PeerTool& peer, const KvodProcess& kvod, const std::string& names,
                                  const std::string& line, size_t from, int ms = 15000) {
    const uint64_t said = plat_real_ms();
    peer.say("keys " + names);
    if (!kvod.wait_log(from, line, ms)) return -1;
    return (long long)(plat_real_ms() - said);
}
// The setup key, then the default setup password and OK.
inline bool open_setup(PeerTool& peer, KvodProcess& kvod) {
    if (!press(peer, kvod, "setup", 71)) return false;
    for (char digit : std::string("592018"))
        if (!press(peer, kvod, std::string(1, digit), digit)) return false;
    return press(peer, kvod, "ok", 81);
}
// Remote keys by name, one by one, each seen read from the serial input before the next (also
// by the modes that read the keys themselves); pressed again (up to three times) when dropped.
inline bool press_read(PeerTool& peer, KvodProcess& kvod, const std::string& names) {
    std::istringstream in(names);
    for (std::string name; in >> name;) {
        char taken[32];
        snprintf(taken, sizeof taken, "Box_IR = 0x%02x", remote_key_code(name));
        bool ok = false;
        for (int tries = 0; tries < 3 && !ok; tries++) {
            const size_t from = kvod.err().size();
            peer.say("keys " + name);
            ok = peer_wait_until([&] { return kvod.err().find(taken, from) != std::string::npos; }, 5000);
        }
        if (!ok) return false;
    }
    return true;
}
