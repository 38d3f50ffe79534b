// The machine's own network on this host. Each machine root gets its own loopback address
// 127.A.B.1 (A and B from the root's path), so machines under different roots use the fixed
// ports side by side; the peers of a root talk from 127.A.B.2 and up. A socket the system binds
// to "all local addresses" is bound to the machine's address instead. Interface calls act on
// simulated interfaces (plat_wifi.h keeps their addresses and flags).
#pragma once
#include <cstdint>
#include <poll.h>
#include <sys/socket.h>

// Host of the root's loopback addresses: 1 the machine, 2 the tablet peer.
constexpr int PLAT_NET_MACHINE_HOST = 1;
constexpr int PLAT_NET_TABLET_HOST = 2;
// 3 the pad client (a second pad, 4, stays unpaired in tests); 5 and 6 the two relay hosts.
constexpr int PLAT_NET_PAD_HOST = 3;
constexpr int PLAT_NET_PAD2_HOST = 4;
constexpr int PLAT_NET_RELAY_HOST0 = 5;
constexpr int PLAT_NET_RELAY_HOST1 = 6;
// 7 a second tablet (another host on the machine's network).
constexpr int PLAT_NET_TABLET2_HOST = 7;

// 127.A.B.host in network byte order for the root directory (any spelling of the same path).
uint32_t plat_net_root_address(const char* root_dir, int host);
// The running machine's own address (plat_root()), network byte order.
uint32_t plat_net_machine_address(void);

// bind() for the system: an IPv4 address of 0.0.0.0 means the machine's own address; the
// address may be reused at once (a reply socket is bound to the same port for every reply).
int plat_bind(int fd, const struct sockaddr* addr, socklen_t len);

// ioctl() on an interface request (struct ifreq) for the system: SIOCSIFADDR and SIOCSIFFLAGS
// set the simulated interface's address and flags, SIOCGIFADDR reads the address back; 0, or
// -1 with errno set (EINVAL for another request, EADDRNOTAVAIL for an interface without an
// address, ENODEV when setting "wlan0" while the Wi-Fi dongle is out).
int plat_net_ioctl(int fd, unsigned long request, void* ifreq);

// poll() for the system's socket waits, timed by the platform clock: under the real clock one
// poll of timeout_ms (restarted after a signal with what is left); under the manual clock the
// sockets are looked at every 10 ms of sleeps, so a test's clock runs the time-outs out at once.
// The count of ready descriptors, 0 at the time-out, -1 on an error other than a signal.
int plat_net_poll(struct pollfd* fds, unsigned nfds, unsigned timeout_ms);
