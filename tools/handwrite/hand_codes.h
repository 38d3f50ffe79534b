// The dictionary's classes: the code table in its order and the seven searched groups.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct HandClasses {
    std::vector<uint16_t> codes;   // class index -> GBK code, 10836 entries
    std::vector<int> members[7];   // classes of each group, in class order
    // How group 7 was filled: traditional forms of the GB 2312 hanzi (Debian's opencc), then
    // further characters with a BIG5 form, then further characters without one.
    int traditional = 0, more_big5 = 0, without_big5 = 0;
    uint16_t appended = 0;          // the last class, with no template
};

// Builds the classes; data_dir is the hanzi-writer-data folder, work_dir a scratch folder for
// opencc's files. Throws when a group cannot be filled.
HandClasses hand_classes(const std::string& data_dir, const std::string& work_dir);
