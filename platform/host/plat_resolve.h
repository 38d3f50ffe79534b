// Name lookups and the ICMP echo of the machine's network on this host.
//
// Names resolve through "/etc/hosts" under the machine root ("A.B.C.D name..." a line, '#'
// starts a comment), which the peers write when they start; nothing is asked of the host's
// resolver. The raw ICMP socket stands in as a datagram pair: an echo request sent through it
// is answered, or not, as "/etc/icmp_echo" under the root scripts for the destination
// ("A.B.C.D delay_ms" or "A.B.C.D silent" a line; an address not listed is silent), after that
// delay of the platform clock.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr const char* PLAT_HOSTS_FILE = "/etc/hosts";
constexpr const char* PLAT_ICMP_ECHO_FILE = "/etc/icmp_echo";

// The first IPv4 address (network byte order) of name: 0, or -1 when it is not listed.
int plat_resolve_ipv4(const char* name, uint32_t* address);
// Writes lines "address name" for the given names to the hosts file at a host path, replacing
// earlier lines of those names (the peers' side): 0 or -1.
int plat_hosts_add(const char* host_path, const char* const* names, const uint32_t* addresses, int count);

// A raw ICMP socket's stand-in: a descriptor that select/poll/recv/close accept, or -1.
int plat_icmp_socket(void);
// Sends an echo request of len bytes to address (network byte order); the answer is due after
// the scripted delay. len, or -1 when fd is no ICMP stand-in.
long plat_icmp_sendto(int fd, const void* packet, size_t len, uint32_t address);
// Waits for the next answer at most timeout_ms of the platform clock: 1 when one is readable on
// fd (the clock moved to its arrival), 0 at the time-out.
int plat_icmp_wait(int fd, unsigned timeout_ms);
void plat_icmp_close(int fd);
// The standard Internet checksum over len bytes (the ICMP checksum field included as it is).
uint16_t plat_icmp_checksum(const void* data, size_t len);
