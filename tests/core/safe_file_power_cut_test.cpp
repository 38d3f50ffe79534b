// The safe writer under a power cut that loses what was not flushed, at every change it makes:
// the file holds its old bytes or its new ones, never a mix, nothing, or a stranger's; once the
// call said it wrote, the new bytes stay.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/safe_file.h"
#include "platform/host/plat_fs.h"
#include "support/power_cuts.h"
#include "support/test_root.h"

namespace fs = std::filesystem;

namespace {
const std::string kDir = "/mnt/vod_tolm";
const std::string kFile = kDir + "/favorite.dat";
const std::string kKept = kDir + "/favorite.bak";
const std::string kSource = "/mnt/usb/favorite.dat";
const std::string kOld = "the old list of eleven songs";
const std::string kNew = "the new list of twelve songs, longer";

// "missing" for a file that is not there.
std::string held(const TestRoot& root, const std::string& path) {
    return root.exists(path) ? root.read(path) : "missing";
}
// A file written elsewhere (not flushed), then put in place of kFile.
bool put_in_place_written(const std::string& bytes) {
    const std::string part = kFile + ".part";
    FILE* f = plat_fopen(part.c_str(), "wb");
    if (f == nullptr) return false;
    const bool written = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && written && safe_file_put_in_place(part.c_str(), kFile.c_str()) == 0;
}
}  // namespace

TEST(SafeFilePowerCut, AFileIsOldOrNewAtEveryCutAndNewOnceWritten) {
    TestRoot root;
    root.write(kSource, kNew);
    const struct Case {
        const char* what;
        const char* old_state;  // "missing": the file is not there before the write
        std::function<bool()> write;
        std::string new_state;
        std::string kept;  // kKept once written ("" none)
    } cases[] = {
        {"a replacement", kOld.c_str(),
         [] { return safe_replace_file(kFile.c_str(), kNew.data(), kNew.size()) == SAFE_FILE_OK; }, kNew, ""},
        {"a first file", "missing",
         [] { return safe_replace_file(kFile.c_str(), kNew.data(), kNew.size()) == SAFE_FILE_OK; }, kNew, ""},
        {"a copy that keeps the old file", kOld.c_str(),
         [] { return safe_copy_file(kFile.c_str(), kSource.c_str(), kKept.c_str()) == SAFE_FILE_OK; }, kNew, kOld},
        {"an append", kOld.c_str(),
         [] { return safe_append_file(kFile.c_str(), kNew.data(), kNew.size()) == 0; }, kOld + kNew, ""},
        {"an append that makes the file", "missing",
         [] { return safe_append_file(kFile.c_str(), kNew.data(), kNew.size()) == 0; }, kNew, ""},
        {"a download put in place", kOld.c_str(), [] { return put_in_place_written(kNew); }, kNew, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool wrote = false;
        const bool ran = each_power_cut(
            kDir,
            [&] {
                fs::remove_all(root.host(kDir));
                fs::create_directories(root.host(kDir));
                if (std::string(c.old_state) != "missing") root.write(kFile, c.old_state);
            },
            [&] { wrote = c.write(); },
            [&](const PowerCut& cut) {
                SCOPED_TRACE(std::string(names_said(cut.names)) + ", cut before change " + std::to_string(cut.before_change));
                const std::string now = held(root, kFile);
                if (cut.after_the_work) {
                    EXPECT_TRUE(wrote);
                    EXPECT_EQ(now, c.new_state) << "written, then lost";
                    if (!c.kept.empty()) {
                        EXPECT_EQ(held(root, kKept), c.kept);
                    }
                } else {
                    EXPECT_TRUE(now == c.old_state || now == c.new_state) << now;
                }
            });
        EXPECT_TRUE(ran);
    }
}

// A folder that cannot be flushed leaves the new name unsure: the write says it failed, so its
// caller does not count on it.
TEST(SafeFilePowerCut, AWriteWhoseFolderIsNotFlushedFails) {
    TestRoot root;
    root.write(kSource, kNew);
    root.write(kFile, kOld);
    plat_fs_fail_syncs_of(kDir.c_str());
    EXPECT_NE(safe_replace_file(kFile.c_str(), kNew.data(), kNew.size()), SAFE_FILE_OK);
    EXPECT_NE(safe_copy_file(kFile.c_str(), kSource.c_str(), kKept.c_str()), SAFE_FILE_OK);
    EXPECT_FALSE(put_in_place_written(kNew));
    fs::remove(root.host(kFile));
    EXPECT_NE(safe_append_file(kFile.c_str(), kNew.data(), kNew.size()), 0);
    plat_fs_fail_syncs_of(nullptr);
}
