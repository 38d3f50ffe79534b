// The Wi-Fi world behind the command server: the networks a USB dongle would see, their
// security and passwords, and the leases a DHCP server would give. The world and the link state
// live in files under the machine root, so a peer process can load a world and plug the dongle
// while the machine runs:
//   PLAT_WIFI_WORLD  one entry a line, fields split by tabs:
//       net  open|wpa|wep  SIGNAL(0-100)  PASSWORD(- for none)  NAME (empty: hidden)
//       lease  DEVICE  ADDRESS
//   "/proc/net/rtl8188eu"            exists while the dongle is plugged
//   "/sys/class/net/wlan0/operstate" "up" while wlan0 is associated, else "down"
// The network tools (iwlist, iwconfig, wpa_supplicant, udhcpc, ifconfig, killall) act on that
// state; every command stays in the command log as well.
#pragma once
#include <string>

#define PLAT_WIFI_WORLD "/var/run/wifi_world"

// Runs one network tool; returns its exit status and sets out to what it prints, or -1 when
// argv[0] is none of the tools above.
int plat_wifi_run(int argc, const char* const* argv, std::string& out);

// The address an interface call set on a device ("" when none); recorded in the command log as
// "address DEVICE ADDRESS".
void plat_net_set_address(const char* device, const char* address);
std::string plat_net_address(const char* device);
// The flags word an interface call set on a device (0 when none); logged as "flags DEVICE N".
void plat_net_set_flags(const char* device, int flags);
int plat_net_flags(const char* device);

// True while the dongle is plugged: only then does the device "wlan0" exist.
bool plat_wifi_plugged();

// Plugs the dongle in (the driver's entry appears) or pulls it (the link drops) under root.
int plat_wifi_plug(const std::string& root, bool in);
