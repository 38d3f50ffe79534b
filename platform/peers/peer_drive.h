// The optical drive as kvod-peer plays it for a machine under a root: a drive node, a disc put
// in or taken out, the tray moved by hand. The machine sees the change at its next drive command.
#pragma once
#include <string>

// Makes the machine's drive node "/dev/sr0" (block 11:0) when it has none. 0 or -1.
int peer_drive_attach(const std::string& root);
// One command: "disc insert IMAGE" (an ISO, a CUE or its BIN, or a folder), "disc eject",
// "tray open", "tray close". false when it is not understood or the image is not there. A disc
// taken out or its tray opened while the machine has it mounted leaves the mount, as the kernel
// does, but its files read nothing any more until the machine unmounts it.
bool peer_drive_command(const std::string& root, const std::string& line);
