/*
 * Carries out drive commands given as text: each call first makes the given root this process's
 * own, because the device calls after it take no root, then reads the drive state, changes one
 * field and writes the whole state back.
 */
#include "platform/peers/peer_drive.h"

#include <filesystem>
#include <sstream>

#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_devices.h"
#include "platform/host/plat_fs.h"

namespace {
// The peer is a process of its own: the machine root is its root for the drive's files.
bool use_root(const std::string& root) { return plat_set_root(root.c_str()) == 0; }
}  // namespace

int peer_drive_attach(const std::string& root) {
    if (!use_root(root)) return -1;
    // A node that is there already is kept, so attaching twice succeeds.
    if (plat_exists("/dev/sr0")) return 0;
    if (!plat_exists("/dev")) plat_mkdir("/dev", 0755);
    return plat_mknod("/dev/sr0", 'b', PLAT_CDROM_MAJOR, 0);
}

bool peer_drive_command(const std::string& root, const std::string& line) {
    if (!use_root(root)) return false;
    std::istringstream in(line);
    std::string what, verb, image;
    if (!(in >> what >> verb)) return false;
    PlatCdromState s = plat_cdrom_state();
    if (what == "disc" && verb == "insert" && (in >> image)) {
        std::error_code ec;
        // A relative image is resolved against this process's working directory, which the machine
        // need not share.
        std::filesystem::path abs = std::filesystem::absolute(image, ec);
        if (ec || !std::filesystem::exists(abs, ec)) return false;
        s.disc = abs.lexically_normal().string();
    } else if (what == "disc" && verb == "eject") {
        s.disc.clear();
    } else if (what == "tray" && (verb == "open" || verb == "close")) {
        s.tray_open = verb == "open";
    } else {
        return false;
    }
    return plat_cdrom_set_state(s) == 0;
}
