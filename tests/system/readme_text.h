// The repository's README and its docs/ pages, which tell a newcomer the commands and the walks
// the whole-machine tests follow.
#pragma once
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_root.h"

inline std::string readme_text() { return read_host_file(std::string(KVOD_SOURCE_DIR) + "/README.md"); }

// The README, then every page of docs/ in name order, as one text.
inline std::string readme_and_docs_text() {
    std::string text = readme_text();
    std::vector<std::filesystem::path> pages;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(std::string(KVOD_SOURCE_DIR) + "/docs", ec))
        if (e.path().extension() == ".md") pages.push_back(e.path());
    std::sort(pages.begin(), pages.end());
    for (const auto& page : pages) text += "\n" + read_host_file(page.string());
    return text;
}
