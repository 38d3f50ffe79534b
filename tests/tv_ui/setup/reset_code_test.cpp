// The reset code: six digits fixed by the serial number, the key number and the service key,
// the same on the machine and in the service's tool.
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "core/setup.h"
#include "tv_ui/setup/reset_code.h"
#include "tv_ui/setup/setup_password.h"

namespace {
std::string code(const char* key, const char* sn, int n) {
    char out[RESET_CODE_DIGITS + 1];
    reset_code_compute(key, sn, n, out);
    return out;
}

std::string tool(const std::string& args) {
    const std::string cmd = std::string(KVOD_RESET_CODE_BINARY) + " " + args + " 2>/dev/null";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[64];
        while (fgets(buf, sizeof buf, p) != nullptr) out += buf;
        if (pclose(p) != 0) out += "(failed)";
    }
    return out;
}

TEST(ResetCode, SixDigitsFixedBySerialKeyNumberAndServiceKey) {
    const char* key = reset_code_service_key();
    std::set<std::string> seen;
    for (int n = 0; n < 100; n++) {
        const std::string c = code(key, "123456789", n);
        ASSERT_EQ(c.size(), 6u);
        EXPECT_EQ(c.find_first_not_of("0123456789"), std::string::npos) << c;
        EXPECT_EQ(code(key, "123456789", n), c);
        seen.insert(c);
    }
    EXPECT_GT(seen.size(), 95u);  // the key number on show matters
    // Only the first nine characters of the serial number count; another one gives another code,
    // and so does another service key.
    EXPECT_EQ(code(key, "123456789XYZ", 37), code(key, "123456789", 37));
    EXPECT_NE(code(key, "123456780", 37), code(key, "123456789", 37));
    EXPECT_NE(code("another-service-key-0001", "123456789", 37), code(key, "123456789", 37));
}

TEST(ResetCode, TheMachineAndTheServiceToolAgree) {
    memcpy(SN, "123456789", 10);
    for (int n : {0, 7, 37, 99}) {
        Cal_RKey(n);
        EXPECT_EQ(tool("123456789 " + std::to_string(n)), std::string(Rpwd) + "\n") << n;
    }
    for (const char* wrong : {"12345678 37", "123456789 100", "123456789", "12345678a 3"})
        EXPECT_EQ(tool(wrong), "(failed)") << wrong;
}
}  // namespace
