// A machine's skin directory "/mnt/vod_tolm/vexo" made of empty folders and files: enough for
// the skin choices, which look only at what is there.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_root.h"

// Names under "vexo"; a name ending in '/' is a folder. What was there before goes.
inline void make_skin_tree(const TestRoot& root, const std::vector<std::string>& names) {
    const std::string vexo = root.host("/mnt/vod_tolm/vexo");
    std::filesystem::remove_all(vexo);
    std::filesystem::create_directories(vexo);
    for (const std::string& n : names) {
        if (n.back() == '/')
            std::filesystem::create_directories(vexo + "/" + n);
        else
            root.write("/mnt/vod_tolm/vexo/" + n, "");
    }
}

// The three skin folders, and the 3-D skin's tab packs for simplified Chinese.
inline const std::vector<std::string> kSkinFolders = {"img1/", "img2/", "img3/"};
inline const std::vector<std::string> kTabPacks = {"img_new/main_cate.pcx", "img_new/main_cate_cloud.pcx"};

inline std::vector<std::string> with(std::vector<std::string> names, const std::vector<std::string>& more) {
    names.insert(names.end(), more.begin(), more.end());
    return names;
}
