#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <sys/ipc.h>
#include <sys/msg.h>

#include "core/log/vexo_debug.h"
#include "core/vexo_main.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_cmdserver.h"

int command_msg_id = -1;
// Ten minutes: unpacking an update package is the longest command the machine sends.
unsigned g_exec_command_timeout_ms = 600000;
// Once a shutdown is requested a command gets this much longer, so that the caller's lock is
// let go and the shutdown's own commands still reach the server.
constexpr unsigned kShutdownGraceMs = 1000;

namespace {
constexpr long kRequest = 902;
constexpr long kReply = 901;
constexpr size_t kPayload = sizeof(comand_msg_st) - sizeof(long);

// One request in flight at a time: replies are matched only by their echoed text, so two
// callers sending the same command could otherwise take each other's status.
std::mutex g_exec_lock;
}  // namespace

int init_command_msg(void) {
    command_msg_id = msgget((key_t)plat_command_queue_key(), 0666);
    return command_msg_id;
}

int exec_command(const char* comm) {
    if (command_msg_id == -1 || comm == nullptr) return -1;
    std::lock_guard<std::mutex> lk(g_exec_lock);
    static comand_msg_st request, reply;  // 4 KB each; guarded by g_exec_lock
    request.msg_type = kRequest;
    request.ret_system = 0;
    size_t len = strnlen(comm, sizeof request.content - 1);
    memcpy(request.content, comm, len);
    request.content[len] = '\0';

    // Replies left from a caller that gave up belong to nobody.
    while (msgrcv(command_msg_id, &reply, kPayload, kReply, IPC_NOWAIT) >= 0)
        DPRINTF(1, "===========");

    while (msgsnd(command_msg_id, &request, len + 8, 0) < 0) {
        if (errno != EINTR) return -1;
    }

    // The server is an outside process: wait on real time, not on the machine's clock.
    uint64_t deadline = plat_real_ms() + g_exec_command_timeout_ms;
    bool cut = false;
    unsigned pause = 1;
    for (;;) {
        if (!cut && vexo_shutdown_requested()) {
            cut = true;
            deadline = std::min(deadline, plat_real_ms() + kShutdownGraceMs);
        }
        ssize_t n = msgrcv(command_msg_id, &reply, kPayload, kReply, IPC_NOWAIT);
        if (n >= 0) {
            if (n >= 4 && (size_t)(n - 4) >= len && memcmp(reply.content, request.content, len) == 0)
                return reply.ret_system;
            continue;  // not ours
        }
        if (errno == EINTR) continue;
        if (errno != ENOMSG) return -1;  // queue gone
        if (plat_real_ms() >= deadline) {
            DPRINTF(2, "no reply from the command server: %s", request.content);
            return -1;
        }
        plat_real_sleep_ms(pause);
        if (pause < 20) pause++;
    }
}
