/*
 * One thread takes command lines from a SysV message queue, runs each through plat_shell_run and
 * sends the text back with the status. Starting stores the queue in g_qid before the thread is
 * made, since the thread reads it at once. Stopping removes the queue, which makes a waiting
 * msgrcv fail and so ends the loop before the join.
 */
#include "platform/host/plat_cmdserver.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <pthread.h>
#include <sys/ipc.h>
#include <sys/msg.h>

#include "platform/host/plat_fs.h"
#include "platform/host/plat_thread.h"

namespace {
constexpr long kRequestType = 902;
constexpr long kReplyType = 901;
constexpr size_t kContentSize = 4096;

// Same layout as the system's message: type, status, text.
struct CommandMsg {
    long msg_type;
    int ret_system;
    char content[kContentSize];
};

std::atomic<int> g_qid{-1};
pthread_t g_thread;
std::atomic<bool> g_running{false};
std::atomic<void (*)(const char*)> g_hook{nullptr};

void* server_main(void*) {
    plat_thread_name("command server");
    CommandMsg msg;
    for (;;) {
        ssize_t n = msgrcv(g_qid.load(), &msg, sizeof msg - sizeof(long), kRequestType, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;  // queue removed: the server ends
        }
        // The count from msgrcv leaves out the type but includes the four status bytes: a count of
        // 10 means 6 bytes of text. A text that fills the buffer loses its last byte to the
        // terminator.
        size_t text_len = n > 4 ? (size_t)n - 4 : 0;
        if (text_len >= kContentSize) text_len = kContentSize - 1;
        msg.content[text_len] = '\0';
        CommandMsg reply{};
        reply.msg_type = kReplyType;
        if (void (*hook)(const char*) = g_hook.load()) hook(msg.content);
        reply.ret_system = plat_shell_run(msg.content);
        size_t len = strnlen(msg.content, kContentSize - 1);
        memcpy(reply.content, msg.content, len);
        // The size covers the status, the text and four bytes more, so the text arrives with its
        // terminator.
        if (msgsnd(g_qid.load(), &reply, len + 8, 0) < 0 && errno != EINTR) break;
    }
    return nullptr;
}
}  // namespace

int plat_command_queue_key() {
    // FNV-1a of the root path, kept positive and away from IPC_PRIVATE and the board's 1234.
    uint32_t h = 2166136261u;
    for (const char* p = plat_root(); *p; ++p) h = (h ^ (uint8_t)*p) * 16777619u;
    return (int)(0x4B000000u | (h & 0x00FFFFFFu));
}

int plat_cmdserver_start() {
    key_t key = (key_t)plat_command_queue_key();
    int stale = msgget(key, 0);
    if (stale >= 0) msgctl(stale, IPC_RMID, nullptr);
    int qid = msgget(key, IPC_CREAT | IPC_EXCL | 0600);
    if (qid < 0) return -1;
    g_qid.store(qid);
    if (pthread_create(&g_thread, nullptr, server_main, nullptr) != 0) {
        msgctl(qid, IPC_RMID, nullptr);
        g_qid.store(-1);
        return -1;
    }
    g_running.store(true);
    return 0;
}

void plat_cmdserver_set_hook(void (*hook)(const char* line)) { g_hook.store(hook); }

void plat_cmdserver_stop() {
    // The exchange lets a second stop find -1 and do nothing. A thread still busy with a command
    // fails at its next queue call and ends as well.
    int qid = g_qid.exchange(-1);
    if (qid >= 0) msgctl(qid, IPC_RMID, nullptr);
    if (g_running.exchange(false)) pthread_join(g_thread, nullptr);
}
