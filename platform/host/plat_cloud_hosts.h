// Where this machine finds the cloud service: the three base URLs its client tries in order and
// the three address-echo URLs, in "/etc/cloud_hosts" under the machine root. One URL a line:
// "base URL" or "echo URL", in order; blank lines and lines from '#' are skipped. The cloud
// peer writes the file when it starts; the system reads it.
#pragma once
#include <cstddef>

constexpr const char* PLAT_CLOUD_HOSTS_FILE = "/etc/cloud_hosts";
constexpr int PLAT_CLOUD_HOSTS = 3;
constexpr size_t PLAT_CLOUD_URL_SIZE = 128;

struct plat_cloud_hosts_t {
    char base[PLAT_CLOUD_HOSTS][PLAT_CLOUD_URL_SIZE];  // scheme, host and port, no path
    char echo[PLAT_CLOUD_HOSTS][PLAT_CLOUD_URL_SIZE];  // whole URLs
};

// Reads the machine's file: 0, or -1 when it is missing or lacks one of the six URLs (then
// the missing ones are empty).
int plat_cloud_hosts_read(plat_cloud_hosts_t* hosts);
// Writes the file at a host path (the peer's side): 0 or -1.
int plat_cloud_hosts_write(const char* host_path, const plat_cloud_hosts_t* hosts);
