// Update packages made with tools/make-update-package, signed with an Ed25519 key the test makes.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

inline std::string update_package_tool() { return std::string(KVOD_SOURCE_DIR) + "/tools/make-update-package"; }

// A new key in dir: its private half's file and the public half in hex, as the build takes it.
struct UpdateKey {
    std::string pem, hex;
    explicit UpdateKey(const std::string& dir) : pem(dir + "/update_key.pem") {
        EXPECT_EQ(std::system((update_package_tool() + " --new-key '" + pem + "'").c_str()), 0);
        if (FILE* p = popen((update_package_tool() + " --public-key '" + pem + "'").c_str(), "r")) {
            char line[128] = "";
            if (fgets(line, sizeof line, p) != nullptr) hex.assign(line, strcspn(line, "\n"));
            pclose(p);
        }
        EXPECT_EQ(hex.size(), 64u);
    }
};

// Writes the files (name, bytes) into a fresh source folder beside out and runs the tool:
// out a directory (a drive's root) or a ".tar.bz2". Signed when key_pem is given.
inline bool make_update_package(const std::vector<std::pair<std::string, std::string>>& files, const std::string& out,
                                const std::string& key_pem = "") {
    const std::string src = std::filesystem::path(out).parent_path().string() + "/package-source";
    std::filesystem::remove_all(src);
    std::filesystem::create_directories(src);
    for (const auto& [name, bytes] : files) std::ofstream(src + "/" + name, std::ios::binary) << bytes;
    const std::string cmd = update_package_tool() + (key_pem.empty() ? "" : " --key '" + key_pem + "'") + " '" + src +
                            "' '" + out + "'";
    const bool ok = std::system(cmd.c_str()) == 0;
    std::filesystem::remove_all(src);
    return ok;
}
