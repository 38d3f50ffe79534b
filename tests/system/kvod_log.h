// The log kvod writes with --log (its debug lines, which then leave standard error), read as it
// grows, and remote keys played by kvod-peer and seen read in it.
#pragma once
#include <sstream>
#include <string>

#include "platform/peers/peer_common.h"
#include "platform/peers/remote_keys.h"
#include "support/test_root.h"
#include "system/peer_tool.h"
#include "system/remote_press.h"

struct KvodLog {
    std::string path;
    std::string text() const { return read_host_file(path); }
    size_t size() const { return text().size(); }
    bool has(const std::string& what, size_t from = 0) const { return text().find(what, from) != std::string::npos; }
    bool wait(const std::string& what, size_t from = 0, int ms = 30000) const {
        return peer_wait_until([&] { return has(what, from); }, ms);
    }
    size_t count(const std::string& what) const { return count_of(text(), what); }
};

// Remote keys by name, each seen read before the next (pressed again when dropped: not read
// within ten seconds). taken: the line that says a key was read, with its code (the main loop's
// "IR_KEY = 0x%02x," says it was taken by the page the main loop runs).
inline bool log_keys(PeerTool& peer, const KvodLog& log, const std::string& names,
                     const char* taken_format = "Box_IR = 0x%02x") {
    std::istringstream in(names);
    for (std::string name; in >> name;) {
        char taken[32];
        snprintf(taken, sizeof taken, taken_format, remote_key_code(name));
        const size_t before = log.count(taken);
        bool ok = false;
        for (int tries = 0; tries < 3 && !ok; tries++) {
            peer.say("keys " + name);
            ok = peer_wait_until([&] { return log.count(taken) > before; }, 10000);
        }
        if (!ok) return false;
    }
    return true;
}
