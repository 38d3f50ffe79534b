// The setup's singer editor on the TV: singer files made of a few records, the editor's table
// loaded from them, and a category's list page open.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "tv_ui/menus/tv_lists.h"
#include "tv_ui/setup/setup_rig.h"
#include "tv_ui/setup/singer_editor.h"
#include "tv_ui/setup/singer_name_input.h"

inline const std::string kSingerFile = "/mnt/vod_tolm/singer_vexo.txt";

// One singer file record: number, name padded with spaces to 10 bytes, initial, CR LF.
inline std::string singer_record(const std::string& sno, const std::string& name) {
    std::string r = sno.substr(0, 4) + (name + std::string(10, ' ')).substr(0, 10);
    return r + (name.empty() ? ' ' : name[0]) + "\r\n";
}

// Records "1001".."1nnn" of category 1 named first, first+1, ... (one letter or "S%03d").
inline std::string category_one(int count) {
    std::string file;
    for (int i = 0; i < count; i++) {
        char no[16], name[24];
        snprintf(no, sizeof no, "1%03d", i + 1);
        if (count <= 26) snprintf(name, sizeof name, "%c", 'A' + i);
        else snprintf(name, sizeof name, "S%03d", i + 1);
        file += singer_record(no, name);
    }
    return file;
}

// n singers named "S00000".., numbered through every first character (the numbers repeat
// after 19 000).
inline std::string many_singers(int n) {
    static const char heads[] = "0123456789rstuvwxyz";
    std::string file;
    for (int i = 0; i < n; i++) {
        char no[16], name[24];
        snprintf(no, sizeof no, "%c%03d", heads[(i / 1000) % 19], i % 1000);
        snprintf(name, sizeof name, "S%05d", i);
        file += singer_record(no, name);
    }
    return file;
}

class SingerRig : public SetupRig {
protected:
    void SetUp() override {
        SetupRig::SetUp();
        links.root.write("/tmp/mount_count", "1");
        g_SetupFlag = 2;
        Modified_SingerNameFlag = 0;
        ADD_SINGERFLAG = 0;
        Choice_Font = ShowInputBox = 0;
        Save_File = 0;
        symbol_count = 16;
        singer_name_reset_pinyin();
    }
    void TearDown() override {
        SetupPageFlag = 0;
        TVSetup_SingerCount = 0;
        SetupRig::TearDown();
    }

    // Loads the table and shows the first page of category c.
    void open_category(int c, const std::string& file) {
        links.root.write(kSingerFile, file);
        TVSetupReadSingerTxt();
        SetupPageFlag = 50;
        SingerAPage = 0;
        TVSetupMake_SingerList(c);
        SetupPageFlag = 800 + c;
        TVSetupMenuShow_SingerList(c, 0);
    }
    // Shows page npage (from 0) of the open category with row r highlighted.
    static void show_page(int npage, int r) {
        SingerNPage = npage;
        SingerAPage = npage / 12;
        TVSetupMake_SingerList(SetupPageFlag - 800);
        TVSetupMenuShow_SingerList(SetupPageFlag - 800, 0);
        SetupIChoiceCount = r;
    }
    // The names of category c in table order, trailing spaces dropped.
    static std::vector<std::string> names(int c) {
        std::vector<std::string> out;
        for (int i = 0; i < TVSetup_SingerCount; i++)
            if (singer_category(TVSetup_SingerArray[i].sno[0]) == c) out.push_back(trimmed(TVSetup_SingerArray[i].sname));
        return out;
    }
    static std::vector<std::string> numbers() {
        std::vector<std::string> out;
        for (int i = 0; i < TVSetup_SingerCount; i++) out.emplace_back(TVSetup_SingerArray[i].sno, 4);
        return out;
    }
    static std::string trimmed(const char* name10) {
        std::string s(name10, strnlen(name10, 10));
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
    // The name in the edit buffer of the highlighted row (behind its "*:").
    static std::string entry_name() { return std::string(SingerName_Store[SetupIChoiceCount - 1] + 2); }
    static void keys(const std::string& digits) {
        for (char k : digits) Proc_SingerNameInput(k);
    }
};
