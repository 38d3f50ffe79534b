// The setup's question for the cloud's newest release, handed to the download thread.
#include "net/cloud/version_ask.h"

#include <atomic>

namespace {
// The newest question put: the main thread writes, the download thread reads.
std::atomic<unsigned> g_asked{0};
// The newest question answered and how (the answer is stored before the number that publishes
// it): the download thread writes, the main thread reads.
std::atomic<unsigned> g_answered{0};
std::atomic<int> g_answer{CLOUD_VERSION_WAITING};
}  // namespace

unsigned cloud_version_ask(void) { return g_asked.fetch_add(1) + 1; }

CloudVersionAnswer cloud_version_answer(unsigned ask) {
    // Numbers wrap: an answer counts when it is for this question or a later one.
    if ((int)(g_answered.load() - ask) < 0) return CLOUD_VERSION_WAITING;
    return (CloudVersionAnswer)g_answer.load();
}

unsigned cloud_version_question(void) { return g_asked.load(); }

bool cloud_version_pending(void) { return g_answered.load() != g_asked.load(); }

void cloud_version_answered(unsigned question, CloudVersionAnswer answer) {
    g_answer = answer;
    g_answered = question;
}
