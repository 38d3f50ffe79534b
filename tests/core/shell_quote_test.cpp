/*
 * Checks shell_quote twice: by comparing its output and return value with expected text, and by
 * sending a quoted name through the command server to see it arrive unchanged.
 */
#include <cstring>
#include <gtest/gtest.h>

#include "core/shell_quote.h"
#include "core/log/vexo_debug.h"
#include "platform/host/plat_cmdserver.h"
#include "support/test_root.h"

TEST(ShellQuote, MakesOneWordOfAnyText) {
    // A single quote inside the text closes the word, adds an escaped quote and opens it again.
    struct Case {
        const char* text;
        const char* quoted;
    } cases[] = {
        {"song.mpg", "'song.mpg'"},
        {"", "''"},
        {"a b;rm -rf /", "'a b;rm -rf /'"},
        {"it's", "'it'\\''s'"},
        {"$(reboot)`x`", "'$(reboot)`x`'"},
    };
    for (const Case& c : cases) {
        char out[64];
        EXPECT_EQ(shell_quote(c.text, out, sizeof out), (int)strlen(c.quoted));
        EXPECT_STREQ(out, c.quoted);
    }
    char small[6];
    // The quoted form needs 9 bytes with its terminator; the result is emptied rather than cut,
    // which would leave a quote open.
    EXPECT_EQ(shell_quote("abcdef", small, sizeof small), -1);
    EXPECT_STREQ(small, "");
}

TEST(ShellQuote, AHostileNameStaysOneArgumentThroughTheCommandServer) {
    TestRoot root;
    ASSERT_EQ(plat_cmdserver_start(), 0);
    init_command_msg();
    const char* name = "x'; reboot; echo '";
    char quoted[128], line[256];
    shell_quote(name, quoted, sizeof quoted);
    snprintf(line, sizeof line, "echo %s > /tmp/name.txt", quoted);
    EXPECT_EQ(exec_command(line), 0);
    EXPECT_EQ(root.read("/tmp/name.txt"), std::string(name) + "\n");
    EXPECT_EQ(root.read(PLAT_COMMAND_LOG).find("recorded: "), std::string::npos);
    plat_cmdserver_stop();
    command_msg_id = -1;
}
