// The operator's question "is there a newer release": the setup asks it on the main thread and
// the cloud download thread asks the cloud at its next pass (its program update step, which
// stores what the cloud announces in the update version record). The setup page keeps serving
// keys and taps while it waits and reads the record once the answer has come.
//
// Threads: cloud_version_ask and cloud_version_answer on the main thread; cloud_version_question,
// cloud_version_pending and cloud_version_answered on the download thread (or a test standing in
// for it).
#pragma once

enum CloudVersionAnswer {
    CLOUD_VERSION_WAITING,      // not yet asked of the cloud
    CLOUD_VERSION_HEARD,        // the cloud answered; the update version record holds its version
    CLOUD_VERSION_UNREACHABLE,  // the request failed or the cloud refused it
    CLOUD_VERSION_NOT_STORED,   // the cloud answered but the record could not be written
};

// A new question; its number, which cloud_version_answer takes.
unsigned cloud_version_ask(void);
// The answer to the question numbered ask: WAITING until the download thread has asked the cloud
// since that question was put.
CloudVersionAnswer cloud_version_answer(unsigned ask);

// The newest question put, taken before the request to the cloud goes out.
unsigned cloud_version_question(void);
// A question not yet answered: the download thread takes its update step next.
bool cloud_version_pending(void);
// The request made for the question numbered question ended with answer (not WAITING).
void cloud_version_answered(unsigned question, CloudVersionAnswer answer);
