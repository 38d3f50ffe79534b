// Device nodes of the machine. The host makes no device nodes under the machine root:
// "mknod" (run by the command server) writes a small node file there, and opening that node
// through plat_open reaches the emulated device behind it. An emulated device is a peer (a
// test, or tools/kvod-peer) listening on the device's port, a local packet socket named after
// the machine root and the node's numbers, so that machines under different roots never meet.
// Each write of the system is one packet to the device, each read takes one packet from it.
#pragma once

// Writes a node file for device type ('c' or 'b') major:minor at a machine path. 0 or -1.
int plat_mknod(const char* machine_path, char type, unsigned major, unsigned minor);

// True when the host file is a node file; fills its type and numbers.
bool plat_device_node(const char* host_path, char* type, unsigned* major, unsigned* minor);

// Opens the device behind a node of the machine under root_dir (a host directory): the
// connected descriptor, or -1 with errno ENXIO when no device answers (as a driver does for
// hardware that is not there). flags: O_NONBLOCK is kept, the access mode is ignored.
int plat_device_connect(const char* root_dir, char type, unsigned major, unsigned minor, int flags);

// The device side: a listening port for the device of the machine under root_dir, or -1.
int plat_device_listen(const char* root_dir, char type, unsigned major, unsigned minor);
