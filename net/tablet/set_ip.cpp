// The machine's own IPv4 address, with the default route and name server of its /24 network.
#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "net/tablet/palm.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_net.h"

int set_ip(const char* ip_addr, const char* device) {
    // The text is parsed before anything changes: the route and the name server are made from
    // the parsed bytes, never from the caller's text.
    in_addr addr;
    if (ip_addr == nullptr || device == nullptr || inet_pton(AF_INET, ip_addr, &addr) != 1) {
        DPRINTF(1, "not a dotted IPv4 address");
        return -1;
    }
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) {
        perror("socket create failse...SetLocalIp!/n");
        return -1;
    }
    ifreq req;
    memset(&req, 0, sizeof req);
    strncpy(req.ifr_name, device, IFNAMSIZ - 1);
    sockaddr_in* in = reinterpret_cast<sockaddr_in*>(&req.ifr_addr);
    in->sin_family = AF_INET;
    in->sin_addr = addr;
    if (plat_net_ioctl(fd, SIOCSIFADDR, &req) < 0) {
        perror("Not setup interface/n");
        close(fd);
        return -1;
    }
    req.ifr_flags = IFF_UP | IFF_BROADCAST | IFF_RUNNING;  // 0x43
    if (plat_net_ioctl(fd, SIOCSIFFLAGS, &req) < 0) {
        perror("SIOCSIFFLAGS");
        close(fd);
        return -1;
    }
    close(fd);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&addr.s_addr);
    char net[16];
    snprintf(net, sizeof net, "%u.%u.%u", b[0], b[1], b[2]);
    char cmd[64];
    snprintf(cmd, sizeof cmd, "route add default gw %s.1", net);
    exec_command(cmd);
    DPRINTF(1, "cmd = %s", cmd);
    // The resolver file is written here, not through a shell line, and replaced whole: a failure
    // keeps the one before.
    char resolver[40];
    const int n = snprintf(resolver, sizeof resolver, "nameserver %s.1\n", net);
    if (safe_replace_file("/etc/resolv.conf", resolver, (size_t)n) != SAFE_FILE_OK)
        DPRINTF(1, "/etc/resolv.conf not written: it names the server it named before");
    return 0;
}

int SetLocalIp(const char* ip_addr, char* device) { return set_ip(ip_addr, device); }
