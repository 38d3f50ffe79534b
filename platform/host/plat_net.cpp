/*
 * Derives a machine's loopback address from its root path, binds its sockets there, and answers
 * its interface and poll calls. The address is hashed afresh on each call, so this code holds no
 * state of its own; interface addresses and flags are kept by plat_wifi.h. Failures look like
 * those of the real calls: -1 with errno set.
 */
#include "platform/host/plat_net.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <net/if.h>
#include <netinet/in.h>
#include <string>
#include <sys/ioctl.h>

#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_wifi.h"

uint32_t plat_net_root_address(const char* root_dir, int host) {
    std::error_code ec;
    // A root that does not exist yet is accepted too, and "./b" and "b" hash alike.
    std::string path = std::filesystem::weakly_canonical(std::filesystem::absolute(root_dir, ec), ec).string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : path) h = (h ^ c) * 16777619u;
    // Both octets land in 1 to 254, so 0 and 255 do not occur: h = 1000 gives a = 239, b = 4.
    const uint32_t a = 1 + h % 254, b = 1 + (h / 254) % 254;
    return htonl((127u << 24) | (a << 16) | (b << 8) | (uint32_t)(host & 0xFF));
}

uint32_t plat_net_machine_address(void) { return plat_net_root_address(plat_root(), PLAT_NET_MACHINE_HOST); }

int plat_bind(int fd, const struct sockaddr* addr, socklen_t len) {
    // Passed on untouched, so the kernel itself judges other families and short or null addresses.
    if (addr == nullptr || addr->sa_family != AF_INET || len < (socklen_t)sizeof(sockaddr_in))
        return bind(fd, addr, len);
    sockaddr_in in;
    memcpy(&in, addr, sizeof in);
    if (in.sin_addr.s_addr == htonl(INADDR_ANY)) in.sin_addr.s_addr = plat_net_machine_address();
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    return bind(fd, (const sockaddr*)&in, sizeof in);
}

int plat_net_ioctl(int fd, unsigned long request, void* arg) {
    (void)fd;
    auto* req = static_cast<ifreq*>(arg);
    if (req == nullptr) {
        errno = EFAULT;
        return -1;
    }
    // ifr_name may fill all IFNAMSIZ bytes without a terminator; the extra zero byte ends the
    // string.
    char dev[IFNAMSIZ + 1] = {};
    memcpy(dev, req->ifr_name, IFNAMSIZ);
    char text[INET_ADDRSTRLEN] = {};
    // The dongle's interface is there only while it is plugged, as the kernel would have it.
    if (strcmp(dev, "wlan0") == 0 && !plat_wifi_plugged() && (request == SIOCSIFADDR || request == SIOCSIFFLAGS)) {
        errno = ENODEV;
        return -1;
    }
    switch (request) {
    case SIOCSIFADDR: {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&req->ifr_addr);
        if (in->sin_family != AF_INET || inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) == nullptr) {
            errno = EINVAL;
            return -1;
        }
        plat_net_set_address(dev, text);
        return 0;
    }
    // ifr_flags is a signed short: the mask turns a sign-extended 0x8000 back into 0x8000.
    case SIOCSIFFLAGS: plat_net_set_flags(dev, req->ifr_flags & 0xFFFF); return 0;
    case SIOCGIFADDR: {
        const std::string address = plat_net_address(dev);
        auto* in = reinterpret_cast<sockaddr_in*>(&req->ifr_addr);
        memset(in, 0, sizeof *in);
        in->sin_family = AF_INET;
        if (address.empty() || inet_pton(AF_INET, address.c_str(), &in->sin_addr) != 1) {
            errno = EADDRNOTAVAIL;
            return -1;
        }
        return 0;
    }
    default: errno = EINVAL; return -1;
    }
}

int plat_net_poll(struct pollfd* fds, unsigned nfds, unsigned timeout_ms) {
    const uint64_t end = plat_clock_ms() + timeout_ms;
    const bool manual = plat_clock_is_manual();
    for (;;) {
        const uint64_t now = plat_clock_ms();
        const int left = now >= end ? 0 : (int)(end - now);
        // A real wait would spend host time, which the manual clock does not follow.
        const int ready = poll(fds, nfds, manual ? 0 : left);
        if (ready < 0 && errno != EINTR) return -1;
        if (ready > 0) return ready;
        if (ready == 0 && (left == 0 || !manual)) return 0;
        // The last sleep is cut to what is left: 25 ms goes as 10, 10 and 5, then one final look.
        if (manual) plat_sleep_us((uint64_t)(left < 10 ? left : 10) * 1000u);
    }
}
