// kvod-peer: plays the machine's front-panel controller, key box and USB mouse on this host,
// and the maker's cloud service on loopback, for a kvod running under the same machine root
// (scripts/run starts it). It logs every command the machine sends and every request it makes
// of the cloud, and takes commands to send keys, touches and mouse reports and to script the
// cloud from a control FIFO (docs/front_panel_link.md lists the frames).
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/host/plat_usb_disk.h"
#include "platform/host/plat_wifi.h"
#include "platform/peers/peer_cloud.h"
#include "platform/peers/peer_drive.h"
#include "platform/peers/peer_mouse.h"
#include "platform/peers/peer_pad.h"
#include "platform/peers/peer_panel.h"
#include "platform/peers/peer_relay.h"
#include "platform/peers/peer_tablet.h"
#include "platform/peers/remote_keys.h"

namespace {
const char kUsage[] =
    "usage: kvod-peer [options]\n"
    "Plays the front panel (/dev/ttyS2), the key box (/dev/ttyS1), a USB mouse and the cloud\n"
    "service (three loopback hosts, written to ROOT/etc/cloud_hosts) for the machine under the\n"
    "root; logs what the machine sends on standard output.\n"
    "  --root DIR        machine root (default ./machine)\n"
    "  --sn DIGITS       serial number the front panel reports (default 123456789)\n"
    "  --usb-mouse       plug the USB mouse in at start\n"
    "  --cloud-list FILE --cloud-clip CLIP   the cloud offers every song of FILE (68-byte\n"
    "                    records, \"song_vexo_diff_app.txt\") with CLIP as its file\n"
    "  --control FIFO    command FIFO (default ROOT/var/run/peer.fifo)\n"
    "  --drive           give the machine an optical drive (ROOT/dev/sr0) at start\n"
    "  --help            show this help\n"
    "Commands, one a line (numbers decimal or 0x..):\n"
    "  keys NAME...      remote keys by name or code, 0.2 s apart, e.g. keys 1 2 3 4 5 ok\n"
    "  ir CODE | key CODE | mouse B DX DY | clock | learn B0 B1 B2 B3     front panel\n"
    "  box-ir CODE | box-key CODE | box-mouse B DX DY | touch X Y [STATE]   key box\n"
    "  press X Y | move X Y | release X Y     a touch at screen X Y (1280x720), uncalibrated\n"
    "  wall KEY | fire V | reset V | box-learn B0 B1 B2 B3                  key box\n"
    "  usb plug | usb unplug | usb B DX DY [WHEEL]                         USB mouse\n"
    "  disk plug NAME [vfat|ntfs] | disk unplug NAME    a USB disk partition (e.g. sdc1)\n"
    "  wifi plug | wifi unplug | wifi world FILE   the Wi-Fi dongle, and the networks and leases\n"
    "                    around it (FILE: tab-separated lines, see platform/host/plat_wifi.h)\n"
    "  raw-panel BYTE... | raw-box BYTE...                                 any bytes\n"
    "  cloud [@HOST] answer PATH[?NAME=VALUE[&...]] STATE [NAME=TEXT | NAME:=NUMBER]...\n"
    "                    scripted answer; with ?NAME=VALUE only for requests whose query has\n"
    "                    those fields (e.g. /SongVersion.svc/SongVersions?Number=2)\n"
    "  cloud [@HOST] fault PATH KIND [N]   slow N (bytes/s) | stall N | truncated N | filesize N |\n"
    "                    badjson | empty | long | 404 | 500 | none\n"
    "  cloud song NUMBER FILE | cloud file PATH FILE | cloud text PATH TEXT | cloud release\n"
    "  tablet CMD [BYTE...] | tablet order [next] NUMBER... | tablet pair DIGITS   a tablet on the\n"
    "                    machine's network (UDP); the reply is logged as \"tablet reply: ...\"\n"
    "  relay start [HOST] the WeChat relay (TCP 10011) as host 0 (default) or 1, named in the\n"
    "                    machine's hosts file; it answers heartbeats and logs what the machine\n"
    "                    sends as \"relay <- ...\". The machine connects while its basic setting\n"
    "                    WeChat is on (TV setup, basic settings, page 4)\n"
    "  relay bind ID | relay order [next] NUMBER... | relay delete NUMBER | relay list |\n"
    "  relay frame CMD [BYTE...] | relay echo DELAY0 DELAY1 | relay drop   relay frames (echo:\n"
    "                    the hosts' probe answers in ms, -1 silent; drop closes the connection).\n"
    "                    The machine refuses its first id and asks for a new one: the relay\n"
    "                    answers with the id moved on by one (wx1, then wx2)\n"
    "  pad get NAME [OFFSET SIZE [FILE]] | pad put NAME FILE | pad append NAME FILE   a pad of\n"
    "                    the file service (TCP 7779): logged as \"pad got N bytes, closed|open\"\n"
    "                    (FILE keeps them) or \"pad stored N bytes\"; a pad stores only in its\n"
    "                    folder (NAME pad/...)\n"
    "  disc insert IMAGE | disc eject | tray open | tray close   the optical drive (IMAGE an\n"
    "                    ISO 9660 file, a CUE sheet or its BIN, or a folder)\n"
    "Song numbers: 5 to 8 digits, as on the remote (12345 is 00012345).\n"
    "Each line is answered \"done: LINE\", \"not understood: LINE\" or \"not done: LINE: REASON\".\n"
    "Key names: 0-9 ok next vol+ vol- mute pause replay vocal setup menu ordered back delete\n"
    "  insert up down left right page+ page- pitch+ pitch- pitch0 close sound mic singers types\n"
    "  dance pinyin languages service usb disc media light1-4 light-auto effect1-4\n"
    "  (disc: the disc key, 215; media: 76, USB media, or the disc when no stick is plugged)\n";

// What came of a command line: carried out, not understood (false), or not done for a reason
// the peer or the machine gave.
struct Result {
    bool ok;
    std::string why;  // when not ok; empty: the line was not understood
    Result(bool done) : ok(done) {}  // a plain true or false: done, or not understood
    static Result failed(std::string reason) {
        Result r(false);
        r.why = std::move(reason);
        return r;
    }
};

std::string hex(const std::vector<uint8_t>& bytes) {
    std::string s;
    char b[4];
    for (uint8_t v : bytes) {
        snprintf(b, sizeof b, "%02X ", v);
        s += b;
    }
    if (!s.empty()) s.pop_back();
    return s;
}

bool numbers(std::istringstream& in, std::vector<uint8_t>& out, size_t min, size_t max) {
    std::string w;
    while (in >> w) {
        char* end = nullptr;
        long v = strtol(w.c_str(), &end, 0);
        if (*end != '\0' || v < -128 || v > 255) return false;
        out.push_back((uint8_t)v);
    }
    return out.size() >= min && out.size() <= max;
}

// A song number as the remote takes it: 5 to 8 digits, made 8 with leading zeros; empty when it
// is none.
std::string song_number(const std::string& n) {
    if (n.size() < 5 || n.size() > 8 || n.find_first_not_of("0123456789") != std::string::npos) return "";
    return std::string(8 - n.size(), '0') + n;
}

// The payload of an order from a phone or a tablet: 1 (or 2 with "next": played next), then the
// numbers; false when a word is neither or no number came.
bool order_payload(std::istringstream& in, std::vector<uint8_t>& payload) {
    payload.assign(1, 1);
    std::string w;
    while (in >> w) {
        const std::string number = song_number(w);
        if (w == "next") payload[0] = 2;
        else if (!number.empty()) payload.insert(payload.end(), number.begin(), number.end());
        else return false;
    }
    return payload.size() > 1;
}

// Remote keys by name (or code), sent as the front panel's remote-key frames. The machine takes
// one key a main-loop pass, so they go out apart, as a person presses them.
bool send_keys(std::istringstream& in, PeerPanel& panel) {
    std::vector<uint8_t> codes;
    std::string w;
    while (in >> w) {
        int code = remote_key_code(w);
        if (code < 0) {
            char* end = nullptr;
            long v = strtol(w.c_str(), &end, 0);
            if (*end != '\0' || v < 1 || v > 255) return false;
            code = (int)v;
        }
        codes.push_back((uint8_t)code);
    }
    if (codes.empty()) return false;
    for (size_t i = 0; i < codes.size(); i++) {
        if (i > 0) usleep(200000);
        if (panel.send_remote_key(codes[i]) != 0) return false;
    }
    return true;
}

// "cloud ..." commands: scripted answers, faults and files of the cloud service.
bool run_cloud(std::istringstream& in, PeerCloud& cloud) {
    std::string w, path;
    int host = PeerCloud::kAllHosts;
    if (!(in >> w)) return false;
    if (w.size() == 2 && w[0] == '@' && w[1] >= '0' && w[1] < '0' + PeerCloud::kHosts) {
        host = w[1] - '0';
        if (!(in >> w)) return false;
    }
    if (w == "release") return (cloud.release(), true);
    if (!(in >> path)) return false;
    if (w == "answer") {
        long long state;
        if (!(in >> state)) return false;
        PeerCloud::Members members;
        std::string m;
        while (in >> m) {
            const size_t eq = m.find('=');
            if (eq == std::string::npos || eq == 0) return false;
            if (m[eq - 1] == ':') {
                char* end = nullptr;
                const long long v = strtoll(m.c_str() + eq + 1, &end, 10);
                if (*end != '\0') return false;
                members.emplace_back(m.substr(0, eq - 1), v);
            } else {
                members.emplace_back(m.substr(0, eq), m.substr(eq + 1));
            }
        }
        return (cloud.answer(path, state, std::move(members), host), true);
    }
    if (w == "fault") {
        std::string kind;
        long long arg = 0;
        PeerCloud::Fault fault;
        if (!(in >> kind) || !PeerCloud::fault_named(kind, &fault)) return false;
        in >> arg;
        return (cloud.set_fault(path, fault, arg, host), true);
    }
    std::string rest;
    std::getline(in >> std::ws, rest);
    if (w == "song" && !rest.empty()) return (cloud.add_song(path, rest), true);
    if (w == "file" && !rest.empty()) return (cloud.serve_file(path, rest), true);
    if (w == "text") return (cloud.serve_bytes(path, rest + "\n"), true);
    return false;
}

// Offers every song of a list of 68-byte records with one clip.
int offer_cloud_list(PeerCloud& cloud, const std::string& list, const std::string& clip) {
    FILE* f = fopen(list.c_str(), "rb");
    if (f == nullptr) return -1;
    char record[68];
    int songs = 0;
    while (fread(record, 1, sizeof record, f) == sizeof record) {
        cloud.add_song(std::string(record, 8), clip);
        songs++;
    }
    fclose(f);
    return songs;
}

// The machine root the disk commands plug into; set by main before the first command.
std::string g_root;

// "disk plug NAME [vfat|ntfs]" or "disk unplug NAME" for the root of this peer.
bool run_disk(std::istringstream& in) {
    std::string w, name, fs = "vfat";
    if (!(in >> w >> name)) return false;
    if (w == "plug") {
        in >> fs;
        return usb_disk_plug(g_root, name, fs) == 0;
    }
    return w == "unplug" && usb_disk_unplug(g_root, name) == 0;
}

// "wifi plug", "wifi unplug" or "wifi world FILE" for the root of this peer.
bool run_wifi(std::istringstream& in) {
    std::string w, file;
    if (!(in >> w)) return false;
    if (w == "plug" || w == "unplug") return plat_wifi_plug(g_root, w == "plug") == 0;
    if (w != "world" || !(in >> file)) return false;
    std::error_code ec;
    std::filesystem::create_directories(g_root + "/var/run", ec);
    return std::filesystem::copy_file(file, g_root + PLAT_WIFI_WORLD, std::filesystem::copy_options::overwrite_existing, ec);
}

// What an order's reply says in words, from its status byte on (status, then the count taken
// and the count named, which the tablet's reply leaves out when all were taken): " (order
// taken)", " (order: 0 of 1 taken: no such song)".
std::string order_said(const uint8_t* status, size_t n) {
    if (n < 1) return "";
    if (status[0] == 0 && n < 3) return " (order taken)";
    static const char* const kWhy[] = {"taken", "no such song", "the list is full", "no order kept now",
                                       "more than a request takes"};
    const char* why = status[0] < 5 ? kWhy[status[0]] : "refused";
    if (n < 3) return std::string(" (order not taken: ") + why + ")";
    const std::string counts = " (order: " + std::to_string(status[1]) + " of " + std::to_string(status[2]) + " taken";
    return status[0] == 0 ? counts + ")" : counts + ": " + why + ")";
}

// "tablet CMD [BYTE...]", "tablet order [next] NUMBER..." or "tablet pair DIGITS": one request of
// the tablet; the machine's reply is logged, an order's in words too.
bool run_tablet(std::istringstream& in) {
    static PeerTablet tablet(g_root);  // bound on first use, for the life of the peer
    if (!tablet.ok()) return false;
    std::string w;
    if (!(in >> w)) return false;
    uint8_t cmd = 0;
    PeerTablet::Bytes payload;
    if (w == "order") {
        cmd = 242;
        if (!order_payload(in, payload)) return false;
    } else if (w == "pair") {
        std::string digits;
        if (!(in >> digits) || digits.size() != 5) return false;
        cmd = 12;
        payload.assign(digits.begin(), digits.end());
    } else {
        std::istringstream rest(w);
        std::vector<uint8_t> c;
        if (!numbers(rest, c, 1, 1) || !numbers(in, payload, 0, 1020)) return false;
        cmd = c[0];
    }
    tablet.drain();
    const PeerTablet::Bytes reply = tablet.request(cmd, payload, 3000);
    const bool order = cmd == 242 && reply.size() >= 5 && reply[3] == 0xF7;
    printf("tablet reply: %s%s\n", reply.empty() ? "none" : hex(reply).c_str(),
           order ? order_said(reply.data() + 4, reply.size() - 4).c_str() : "");
    fflush(stdout);
    return true;
}

// The relay, from "relay start" on; the main loop logs what the machine sends it.
std::unique_ptr<PeerRelay> g_relay;
// The last id the relay handed the machine, and whether the machine may still ask for a new one
// in its place (it refuses the first id after its start). Main loop only.
std::string g_bind_id;
bool g_bind_open = false;

// The id after id: its trailing number moved on by one (wx9, then wx10), or a 1 added when it has
// none.
std::string next_bind_id(std::string id) {
    size_t i = id.size();
    while (i > 0 && id[i - 1] == '9') id[--i] = '0';
    if (i > 0 && isdigit((unsigned char)id[i - 1])) {
        id[i - 1]++;
        return id;
    }
    return id.substr(0, i) + "1" + id.substr(i);
}

// A frame for the machine over the relay's connection.
Result relay_send(uint8_t cmd, const PeerRelay::Bytes& payload) {
    if (!g_relay->connected())
        return Result::failed("the machine is not connected (it connects while its basic setting WeChat is on)");
    if (!g_relay->send(PeerRelay::frame(cmd, payload))) return Result::failed("the connection to the machine failed");
    return true;
}

// "relay ...": starts the relay or sends it a frame.
Result run_relay(std::istringstream& in) {
    std::string w;
    if (!(in >> w)) return false;
    if (w == "start") {
        int host = 0;
        if (!(in >> host)) host = 0;
        if (g_relay || (host != 0 && host != 1)) return false;
        g_relay = std::make_unique<PeerRelay>(g_root, host);
        if (!g_relay->ok()) {
            g_relay.reset();
            return false;
        }
        g_relay->set_echo_answer(true);
        return true;
    }
    if (!g_relay) return Result::failed("no relay yet: \"relay start\" first");
    if (w == "echo") {
        int d0 = 0, d1 = 0;
        if (!(in >> d0 >> d1)) return false;
        g_relay->script_echo(d0, d1);
        return true;
    }
    if (w == "drop") {
        g_relay->drop();
        return true;
    }
    std::string text;
    uint8_t cmd = 0;
    PeerRelay::Bytes payload;
    if (w == "bind") {
        if (!(in >> text)) return false;
        Result sent = relay_send(0xF8, PeerRelay::Bytes(text.begin(), text.end()));
        if (sent.ok) {
            g_bind_id = text;
            g_bind_open = true;
        }
        return sent;
    } else if (w == "order") {
        cmd = 0xF2;
        if (!order_payload(in, payload)) return false;
    } else if (w == "delete") {
        if (!(in >> text) || (text = song_number(text)).empty()) return false;
        cmd = 0xFD;
        payload.assign(text.begin(), text.end());
    } else if (w == "list") {
        cmd = 0xF3;
    } else if (w == "frame") {
        std::vector<uint8_t> c;
        if (!(in >> text)) return false;
        std::istringstream first(text);
        if (!numbers(first, c, 1, 1) || !numbers(in, payload, 0, 1000)) return false;
        cmd = c[0];
    } else {
        return false;
    }
    return relay_send(cmd, payload);
}

// Logs what the machine sent the relay since the last look. Its request for a new id, after
// the relay's last bind, is answered with the next id, as the relay service does.
void relay_log() {
    if (!g_relay) return;
    const PeerRelay::Bytes got = g_relay->take();
    if (got.empty()) return;
    // An order's reply (05 00 8B F7, status, taken, named) in words too.
    static const uint8_t kOrder[] = {0x05, 0x00, 0x8B, 0xF7};
    const auto order = std::search(got.begin(), got.end(), std::begin(kOrder), std::end(kOrder));
    const size_t at = (size_t)(order - got.begin()) + 4;
    printf("relay <- %s%s\n", hex(got).c_str(), at + 3 <= got.size() ? order_said(got.data() + at, 3).c_str() : "");
    static const uint8_t kNewId[] = {0x05, 0x00, 0x8B, 0x07};
    if (g_bind_open && std::search(got.begin(), got.end(), std::begin(kNewId), std::end(kNewId)) != got.end()) {
        g_bind_open = false;
        const std::string id = next_bind_id(g_bind_id);
        if (relay_send(0xF8, PeerRelay::Bytes(id.begin(), id.end())).ok) {
            g_bind_id = id;
            printf("relay: the machine asked for a new id: bind %s\n", id.c_str());
        }
    }
    fflush(stdout);
}

// "pad get|put|append ...": one request of a pad to the file service.
Result run_pad(std::istringstream& in) {
    std::string w, name, file;
    if (!(in >> w >> name)) return false;
    // The pad is the tablet's device: where tablets must pair, "tablet pair" serves it too.
    const PeerPad pad(g_root, PLAT_NET_TABLET_HOST);
    if (w == "get") {
        long offset = 0, size = 0;
        if ((in >> offset) && !(in >> size)) return false;
        in >> file;
        bool closed = false;
        const PeerPad::Bytes got = pad.read(name, (int32_t)offset, (int32_t)size, &closed, 20000);
        if (!file.empty()) std::ofstream(file, std::ios::binary).write((const char*)got.data(), (std::streamsize)got.size());
        printf("pad got %zu bytes, %s\n", got.size(), closed ? "closed" : "open");
        return true;
    }
    if ((w != "put" && w != "append") || !(in >> file)) return false;
    std::ifstream f(file, std::ios::binary);
    if (!f) return Result::failed("cannot read " + file);
    const PeerPad::Bytes data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    switch (pad.store(w == "put" ? 10004 : 10007, name, data, 20000)) {
        case PeerPad::Stored: break;
        case PeerPad::Refused: return Result::failed("the machine refused it (it reset the connection)");
        case PeerPad::NoAnswer: return Result::failed("the machine's file service did not answer");
    }
    printf("pad stored %zu bytes\n", data.size());
    return true;
}

// Runs one command line.
Result run(const std::string& line, PeerPanel& panel, PeerMouse& mouse, PeerCloud& cloud) {
    std::istringstream in(line);
    std::string cmd;
    if (!(in >> cmd)) return true;
    if (cmd == "cloud") return run_cloud(in, cloud);
    if (cmd == "disk") return run_disk(in);
    if (cmd == "wifi") return run_wifi(in);
    if (cmd == "tablet") return run_tablet(in);
    if (cmd == "relay") return run_relay(in);
    if (cmd == "pad") return run_pad(in);
    if (cmd == "disc" || cmd == "tray") return peer_drive_command(g_root, line);
    std::vector<uint8_t> v;
    if (cmd == "usb") {
        std::string w;
        std::streampos at = in.tellg();
        if (in >> w && (w == "plug" || w == "unplug")) return w == "plug" ? mouse.plug() == 0 : (mouse.unplug(), true);
        in.clear();
        in.seekg(at);
        if (!numbers(in, v, 3, 4)) return false;
        v.resize(4, 0);
        return mouse.move(v[0], (int8_t)v[1], (int8_t)v[2], (int8_t)v[3]) == 0;
    }
    if (cmd == "clock") return panel.send_clock() == 0;
    if (cmd == "keys") return send_keys(in, panel);
    if (cmd == "touch") {
        std::vector<long> t;
        long x;
        while (in >> x) t.push_back(x);
        if (t.size() < 2 || t.size() > 3 || t[0] < 0 || t[0] > 65535 || t[1] < 0 || t[1] > 65535) return false;
        return panel.send_touch((unsigned)t[0], (unsigned)t[1], t.size() == 3 ? (uint8_t)t[2] : 0x81) == 0;
    }
    if (cmd == "press" || cmd == "move" || cmd == "release") {
        long x, y;
        if (!(in >> x >> y) || x < 0 || x > 1279 || y < 0 || y > 719) return false;
        const uint8_t state = cmd == "press" ? 0x81 : (cmd == "move" ? 0x82 : 0x84);
        return panel.send_screen_touch((int)x, (int)y, state) == 0;
    }
    if (cmd == "raw-panel" || cmd == "raw-box") {
        if (!numbers(in, v, 1, 64)) return false;
        return panel.send(cmd == "raw-panel" ? PeerPanel::FrontPanel : PeerPanel::KeyBox, v) == 0;
    }
    struct Simple {
        const char* name;
        PeerPanel::Link link;
        uint8_t lead;
        size_t count;
    } const simple[] = {
        {"ir", PeerPanel::FrontPanel, 0x8A, 1},  {"key", PeerPanel::FrontPanel, 0x8B, 1},
        {"mouse", PeerPanel::FrontPanel, 0x8C, 3}, {"learn", PeerPanel::FrontPanel, 0xDA, 4},
        {"box-ir", PeerPanel::KeyBox, 0x97, 1},   {"box-key", PeerPanel::KeyBox, 0x91, 1},
        {"box-mouse", PeerPanel::KeyBox, 0x92, 3}, {"wall", PeerPanel::KeyBox, 0xD0, 1},
        {"fire", PeerPanel::KeyBox, 0x94, 1},     {"reset", PeerPanel::KeyBox, 0x9B, 1},
        {"box-learn", PeerPanel::KeyBox, 0xDA, 4},
    };
    for (const Simple& s : simple) {
        if (cmd != s.name) continue;
        if (!numbers(in, v, s.count, s.count)) return false;
        v.insert(v.begin(), s.lead);
        return panel.send(s.link, v) == 0;
    }
    return false;
}

[[noreturn]] void usage_error(const char* what) {
    fprintf(stderr, "kvod-peer: %s\n%s", what, kUsage);
    exit(2);
}
}  // namespace

int main(int argc, char** argv) {
    std::string root = "./machine", sn = "123456789", control, cloud_list, cloud_clip;
    bool usb = false, drive = false;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage_error("missing value");
            return argv[++i];
        };
        if (a == "--help") {
            fputs(kUsage, stdout);
            return 0;
        } else if (a == "--root") {
            root = value();
        } else if (a == "--sn") {
            sn = value();
        } else if (a == "--control") {
            control = value();
        } else if (a == "--cloud-list") {
            cloud_list = value();
        } else if (a == "--cloud-clip") {
            cloud_clip = value();
        } else if (a == "--usb-mouse") {
            usb = true;
        } else if (a == "--drive") {
            drive = true;
        } else {
            usage_error("unknown option");
        }
    }
    if (control.empty()) control = root + "/var/run/peer.fifo";
    g_root = root;
    if (drive && peer_drive_attach(root) != 0) fprintf(stderr, "kvod-peer: cannot give the machine a drive\n");

    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    sigprocmask(SIG_BLOCK, &stop, nullptr);
    int sfd = signalfd(-1, &stop, SFD_CLOEXEC);

    PeerPanel panel(root);
    PeerMouse mouse(root);
    panel.set_identity(sn, "D83", 1, 0);
    panel.on_command([](PeerPanel::Link link, const PeerPanel::Bytes& cmd) {
        printf("%s <- %s\n", link == PeerPanel::FrontPanel ? "front panel" : "key box", hex(cmd).c_str());
        fflush(stdout);
    });
    if (panel.start() != 0) {
        fprintf(stderr, "kvod-peer: cannot make the serial links under %s: %s\n", root.c_str(), strerror(errno));
        return 1;
    }
    if (usb && mouse.plug() != 0) fprintf(stderr, "kvod-peer: cannot plug the USB mouse\n");
    PeerCloud cloud(root);
    cloud.on_request([](const std::string& request) {
        printf("cloud <- %s\n", request.c_str());
        fflush(stdout);
    });
    if (cloud.start() != 0) fprintf(stderr, "kvod-peer: cannot start the cloud service\n");
    if (!cloud_list.empty()) {
        const int songs = offer_cloud_list(cloud, cloud_list, cloud_clip);
        if (songs < 0) fprintf(stderr, "kvod-peer: cannot read %s\n", cloud_list.c_str());
        else printf("cloud offers %d songs of %s\n", songs, cloud_list.c_str());
    }

    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(control).parent_path(), ec);
    unlink(control.c_str());
    int cfd = (mkfifo(control.c_str(), 0600) == 0) ? open(control.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC) : -1;
    if (cfd < 0) fprintf(stderr, "kvod-peer: no control FIFO at %s\n", control.c_str());
    printf("front panel on %s, key box on %s, cloud at %s; commands to %s\n",
           panel.tty_path(PeerPanel::FrontPanel).c_str(), panel.tty_path(PeerPanel::KeyBox).c_str(),
           cloud.running() ? cloud.base_url(0).c_str() : "(none)", control.c_str());
    fflush(stdout);

    std::string pending;
    for (;;) {
        pollfd fds[2] = {{sfd, POLLIN, 0}, {cfd, POLLIN, 0}};
        // While the relay runs, it is looked at every 100 ms for what the machine sent.
        if (poll(fds, cfd >= 0 ? 2 : 1, g_relay ? 100 : -1) < 0 && errno != EINTR) break;
        if (fds[0].revents) break;
        relay_log();
        if (cfd < 0 || !(fds[1].revents & POLLIN)) continue;
        char buf[512];
        ssize_t n = read(cfd, buf, sizeof buf);
        if (n > 0) pending.append(buf, (size_t)n);
        size_t nl;
        while ((nl = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            const Result r = run(line, panel, mouse, cloud);
            if (!r.ok && r.why.empty()) printf("not understood: %s\n", line.c_str());
            else if (!r.ok) printf("not done: %s: %s\n", line.c_str(), r.why.c_str());
            else if (line.find_first_not_of(" \t") != std::string::npos) printf("done: %s\n", line.c_str());
            fflush(stdout);
        }
        if (pending.size() > 4096) pending.clear();
    }
    if (cfd >= 0) close(cfd);
    unlink(control.c_str());
    g_relay.reset();
    cloud.stop();
    mouse.unplug();
    panel.stop();
    return 0;
}
