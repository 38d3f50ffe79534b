/*
 * Runs queued callbacks one at a time on a detached thread, started the first time the dispatcher
 * is needed. Firing appends to the queue and wakes the thread; cancelling removes an owner's
 * entries and waits out a call already under way, so the owner can then be destroyed.
 */
#include "platform/media/media_callbacks.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/host/plat_thread.h"

namespace {
struct Queued {
    const void* owner;
    NEXUS_CallbackDesc desc;
};

// Guarded by m: the queue and the owner being called. Never destroyed, so objects closed
// at exit still find it.
struct Dispatcher {
    std::mutex m;
    std::condition_variable wake, done;
    std::deque<Queued> queue;
    const void* running = nullptr;
    std::thread::id thread_id;

    Dispatcher() {
        std::thread t([this] {
            plat_thread_name("media callback");
            run();
        });
        thread_id = t.get_id();
        t.detach();
    }

    void run() {
        std::unique_lock<std::mutex> lk(m);
        for (;;) {
            wake.wait(lk, [this] { return !queue.empty(); });
            // Copied out, because the queue may change while the lock is released for the call.
            Queued q = queue.front();
            queue.pop_front();
            // Set before unlocking, so a cancel that no longer finds the entry in the queue still
            // sees its owner as running.
            running = q.owner;
            lk.unlock();
            q.desc.callback(q.desc.context, q.desc.param);
            lk.lock();
            running = nullptr;
            done.notify_all();
        }
    }
};

Dispatcher& dispatcher() {
    static Dispatcher* d = new Dispatcher;
    return *d;
}
}  // namespace

void media_callback_fire(const void* owner, const NEXUS_CallbackDesc& desc) {
    if (desc.callback == nullptr) return;
    Dispatcher& d = dispatcher();
    {
        std::lock_guard<std::mutex> lk(d.m);
        d.queue.push_back({owner, desc});
    }
    d.wake.notify_one();
}

void media_callback_cancel(const void* owner) {
    Dispatcher& d = dispatcher();
    std::unique_lock<std::mutex> lk(d.m);
    std::erase_if(d.queue, [owner](const Queued& q) { return q.owner == owner; });
    // A callback cancelling its own owner would otherwise wait here for itself to return.
    if (std::this_thread::get_id() == d.thread_id) return;
    d.done.wait(lk, [&] { return d.running != owner; });
}

bool media_callback_thread() { return std::this_thread::get_id() == dispatcher().thread_id; }
