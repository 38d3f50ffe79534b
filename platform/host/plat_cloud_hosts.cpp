/*
 * Stores the cloud service URLs as a small text file and reads them back by kind and order of
 * appearance. The reader opens a machine path through plat_fopen, while the writer takes a host
 * path and opens it directly.
 */
#include "platform/host/plat_cloud_hosts.h"

#include <cstdio>
#include <cstring>

#include "platform/host/plat_fs.h"

int plat_cloud_hosts_read(plat_cloud_hosts_t* hosts) {
    memset(hosts, 0, sizeof *hosts);
    FILE* f = plat_fopen(PLAT_CLOUD_HOSTS_FILE, "r");
    if (f == nullptr) return -1;
    int bases = 0, echoes = 0;
    char line[512];
    while (fgets(line, sizeof line, f) != nullptr) {
        if (char* hash = strchr(line, '#')) *hash = '\0';
        char kind[16], url[PLAT_CLOUD_URL_SIZE];
        // The widths leave room for the terminators, so a longer URL is cut to 127 characters. A
        // line with fewer than two words is passed over.
        if (sscanf(line, "%15s %127s", kind, url) != 2) continue;
        if (strcmp(kind, "base") == 0 && bases < PLAT_CLOUD_HOSTS) snprintf(hosts->base[bases++], PLAT_CLOUD_URL_SIZE, "%s", url);
        else if (strcmp(kind, "echo") == 0 && echoes < PLAT_CLOUD_HOSTS) snprintf(hosts->echo[echoes++], PLAT_CLOUD_URL_SIZE, "%s", url);
    }
    fclose(f);
    // A fourth URL of one kind is ignored, not an error.
    return bases == PLAT_CLOUD_HOSTS && echoes == PLAT_CLOUD_HOSTS ? 0 : -1;
}

int plat_cloud_hosts_write(const char* host_path, const plat_cloud_hosts_t* hosts) {
    FILE* f = fopen(host_path, "w");
    if (f == nullptr) return -1;
    fputs("# The cloud service of this machine: base URLs in the order they are tried, then the\n"
          "# address-echo URLs.\n", f);
    for (const auto& url : hosts->base) fprintf(f, "base %s\n", url);
    for (const auto& url : hosts->echo) fprintf(f, "echo %s\n", url);
    return fclose(f) == 0 ? 0 : -1;
}
