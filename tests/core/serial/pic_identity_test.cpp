// The identity exchange with the front panel at start-up: only nine digits ever become SN.
#include "support/serial_links.h"
#include "core/setup.h"
#include "platform/host/plat_host.h"

namespace {
// SN, PIC_NAME and the version numbers are globals that outlive a test case, so each case clears
// them first; otherwise a value left by the one before could satisfy the checks.
void forget_identity() {
    memset(SN, 0, sizeof SN);
    memset(PIC_NAME, 0, sizeof PIC_NAME);
    g_PICMajorVersion = g_PICMinorVersion = 0;
}
}  // namespace

TEST(PanelIdentity, OnlyNineDigitsBecomeTheSerialNumber) {
    const Bytes good = PeerPanel::identity_payload("123456789", "K58", 2, 3);
    const Bytes none;  // that request goes unanswered
    struct Case {
        const char* what;
        // An empty list silences the peer for the whole exchange, while an empty entry leaves just
        // one request unanswered. The last entry serves for the requests after it too: one bad
        // reply is expected to be refused four times.
        std::vector<Bytes> replies;  // empty: the peer stays silent
        const char* sn;
        const char* name;
        int major, minor, requests;
        const char* log;  // a line of the log file
        // Four refused answers and the line announcing the fallback number make 5; with a silent
        // peer only the last unanswered request and the fallback line count, which makes 2.
        int failures;     // the exchange's lines marked "error: "
    } cases[] = {
        {"a valid answer", {good}, "123456789", "K58", 2, 3, 1, "front panel K58-2.3, SN 123456789", 0},
        {"a letter among the digits, then a valid answer",
         {PeerPanel::identity_payload("12345678X", "K58", 2, 3), good}, "123456789", "K58", 2, 3, 2,
         "not nine digits: 31 32 33 34 35 36 37 38 58 (1 of 4)", 1},
        {"an answer too late for the first request, the next answered", {none, good}, "123456789", "K58", 2, 3, 2,
         "no identity answer from the front panel (1 of 4)", 0},
        {"never nine digits", {PeerPanel::identity_payload("12 456789", "K58", 1, 0)}, "000000000", "", 0, 0, 4,
         "no serial number from the front panel, using 000000000", 5},
        {"a path in place of the digits", {PeerPanel::identity_payload("../../etc", "K58", 1, 0)}, "000000000",
         "", 0, 0, 4, "not nine digits", 5},
        {"no answer at all", {}, "000000000", "", 0, 0, 4, "no identity answer from the front panel (1 of 4)", 2},
        {"control bytes end the name", {PeerPanel::identity_payload("987654321", "A\x1b" "B", 0, 15)}, "987654321",
         "A", 0, 15, 1, "SN 987654321", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forget_identity();
        FILE* file = tmpfile();
        ASSERT_NE(file, nullptr);
        plat_set_log_stream(file);
        {
            // The inner scope ends the links before the log stream is detached and read.
            SerialLinks links(false);
            links.peer.set_identity_silent(c.replies.empty());
            links.peer.set_identity_replies(c.replies);
            // Start-up returns 0 in every case, even when it has to settle for 000000000.
            EXPECT_EQ(Vexo_Uart_Init(), 0);
            EXPECT_EQ(links.peer.identity_requests(), c.requests);
        }
        // Detach the stream before fclose below, or later log lines would go to a closed file.
        plat_set_log_stream(nullptr);
        std::string log;
        rewind(file);
        for (int ch; (ch = fgetc(file)) != EOF;) log += (char)ch;
        fclose(file);
        EXPECT_STREQ(SN, c.sn);
        EXPECT_STREQ(PIC_NAME, c.name);
        EXPECT_EQ(g_PICMajorVersion, c.major);
        EXPECT_EQ(g_PICMinorVersion, c.minor);
        EXPECT_NE(log.find(c.log), std::string::npos) << log;
        // A request answered in the end is no failure; a wrong answer, or none to the last request, is.
        size_t failures = 0;
        const std::string failure = "error: [pic_identity.cpp]";
        // Searching on from at + 1 steps past the match just counted.
        for (size_t at = log.find(failure); at != std::string::npos; at = log.find(failure, at + 1)) failures++;
        EXPECT_EQ(failures, (size_t)c.failures) << log;
    }
}

TEST(PanelIdentity, WithoutAFrontPanelStartUpGoesOnAtOnce) {
    TestRoot root;
    wait_for_no_readers();
    forget_identity();
    uint64_t t0 = plat_real_ms();
    EXPECT_EQ(Vexo_Uart_Init(), 0);
    // Real time is measured here: with no panel, the fallback number must be in place within a
    // second.
    EXPECT_LT(plat_real_ms() - t0, 1000u);
    EXPECT_STREQ(SN, "000000000");
    wait_for_no_readers();
}
