// The program update screen and the instruction file: what each instruction line does on the
// machine, which drive's file is run, and the flash writer's requests.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sys/stat.h>

#include "core/log/vexo_debug.h"
#include "platform/host/plat_cmdserver.h"
#include "platform/host/plat_flash.h"
#include "setup_rig.h"
#include "tv_ui/setup/update_inst.h"
#include "tv_ui/setup/update_manifest.h"
#include "update_package.h"
#include "vexo_vga/setup/update_program_screen.h"
#include "net/zav_thread_communication.h"

namespace {
// Fixture for the tests that need a machine: SetUp gives each of them English texts, a running
// command server and two drives, and TearDown puts the global settings back. A test writes
// sD83_inst.txt on a drive under the test root, then calls update_program on an open screen, and
// looks at the return value, the label, the files and the logs.
class UpdateProgram : public CatalogueSetupRig {
protected:
    void SetUp() override {
        CatalogueSetupRig::SetUp();
        // The expected messages are compared word for word, so the language must be set before
        // Change_Message, which loads the texts for it. TearDown makes the same two steps with
        // '0'.
        g_SetupData.Language = '2';  // the English texts
        Change_Message();
        g_N_Cdrom = 1;
        ASSERT_EQ(plat_cmdserver_start(), 0);
        ASSERT_GE(init_command_msg(), 0);
        drives(2);
    }
    void TearDown() override {
        plat_cmdserver_stop();
        // The message id is a global, so it is dropped together with the server it belonged to;
        // the next SetUp calls init_command_msg for a new one.
        command_msg_id = -1;
        // The flash test ends with the flash marked absent. That state outlives the test object,
        // so it is undone here.
        plat_flash_set_absent(false);
        g_SetupData.Language = '0';
        Change_Message();
        CatalogueSetupRig::TearDown();
    }
    // The number of drives is what /tmp/mount_count says, and Get_MountCount must run after the
    // write to take it up. Folders are only added: after drives(2), a call of drives(1) leaves
    // /mnt/net2 in place, but it no longer counts as a drive.
    void drives(int count) {
        root.write("/tmp/mount_count", std::to_string(count));
        for (int n = 1; n <= count; n++) std::filesystem::create_directories(root.host("/mnt/net" + std::to_string(n)));
        Get_MountCount(0);
    }
    // The screen over the setup home, its record.
    setup_update_program_stru* open_screen() {
        // The update screen is pushed on top of the setup home, so that has to be open first. The
        // returned record belongs to the top screen and goes with it, so a test that opens the
        // screen again pops the whole stack before.
        EXPECT_EQ(open_setup(), 0);
        to_setup_home();
        screen_stru scr{};
        init_update_program_screen_para(&scr);
        EXPECT_EQ(screen_push(&scr, nullptr), 0);
        return top<setup_update_program_stru>();
    }
    // Runs an instruction file from drive 2: update_program's result and the last message.
    std::pair<int, std::string> run(const std::string& inst, const std::string& drive = "/mnt/net2/") {
        // The file is written first, since update_program looks for it on the drives when it is
        // called. An existing instruction file on that drive is replaced.
        root.write(drive + "sD83_inst.txt", inst);
        setup_update_program_stru* s = open_screen();
        // -9 matches no result the tests expect (-1, 0 or a count of failed lines), so a screen
        // that did not open cannot pass for an update that failed.
        if (s == nullptr) return {-9, ""};
        const int r = update_program(s);
        return {r, text_of(s->tip)};
    }
    // Reads the whole command log since it was begun. The loops over cases do not empty it, so a
    // case that expects a script not to be there must come before the case that runs that script.
    // A log that does not exist reads as an empty string.
    std::string commands() const {
        std::ifstream f(root.host(PLAT_COMMAND_LOG));
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
};

TEST(UpdateInstruction, LinesScanIntoFourFieldsWithNameAndDescription) {
    // 70 characters are more than the path field holds. The first 63 become the path and the other
    // 7 are read on as the next field, so the description is "ppppppp".
    const std::string seventy(70, 'p');
    // Without a description, desc falls back to the name, which is the part of the path after the
    // last '/'. So "/a/b/" has an empty name here. Only the first word after the path is the
    // description: "Old extra words" gives "Old". The kind depends on letter case, so "update
    // FILE" is no instruction, and a '\r' at the end of the line is not part of the path.
    const struct {
        std::string line, command, type, path, description, name, desc;
        UPDATE_INST_KIND kind;
    } cases[] = {
        {"UPDATE file /mnt/prog_tolm/a.bin", "UPDATE", "file", "/mnt/prog_tolm/a.bin", "", "a.bin", "a.bin",
         UPDATE_INST_UPDATE_FILE},
        {"update FILE /mnt/prog_tolm/a.bin Prog", "update", "FILE", "/mnt/prog_tolm/a.bin", "Prog", "a.bin", "Prog",
         UPDATE_INST_NONE},
        {"create file " + seventy, "create", "file", std::string(63, 'p'), "ppppppp", std::string(63, 'p'),
         "ppppppp", UPDATE_INST_CREATE_FILE},
        {"", "", "", "", "", "", "", UPDATE_INST_NONE},
        {"execute any run.sh\r", "execute", "any", "run.sh", "", "run.sh", "run.sh", UPDATE_INST_EXECUTE},
        {"delete dir /a/b/ Old extra words", "delete", "dir", "/a/b/", "Old", "", "Old", UPDATE_INST_DELETE_DIR},
        {"update logo logo.bin", "update", "logo", "logo.bin", "", "logo.bin", "logo.bin", UPDATE_INST_UPDATE_LOGO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        update_inst_stru in;
        // With false as the last argument a directory's trailing '/' stays, which is what makes
        // the name of "/a/b/" empty in the table.
        update_inst_scan(c.line.c_str(), &in, false);
        EXPECT_EQ(in.command, c.command);
        EXPECT_EQ(in.dst_type, c.type);
        EXPECT_EQ(in.dst_path, c.path);
        EXPECT_EQ(in.description, c.description);
        EXPECT_EQ(in.name, c.name);
        EXPECT_EQ(in.desc, c.desc);
        EXPECT_EQ(update_inst_kind(&in), c.kind);
    }
    update_inst_stru in;
    update_inst_scan("create dir /a/b/", &in, true);
    EXPECT_STREQ(in.name, "b");  // the touch reader drops a directory's trailing '/'
}

TEST(UpdateInstruction, AnOverlongLineIsSkippedWholeNotSplitIntoASecondInstruction) {
    char path[] = "/tmp/update_inst_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    FILE* fp = fdopen(fd, "w+");
    // The first line has 15 characters before the 1100 'q', which is already more than the 1024
    // byte buffer takes. A reader that went on from where the buffer ended would return the tail,
    // with "delete dir /etc" in it, as a line of its own.
    fprintf(fp, "create file /x/%s delete dir /etc\nupdate file /a\n", std::string(1100, 'q').c_str());
    rewind(fp);
    char line[1024];
    // The first call must already give the second line: the overlong one is passed over inside the
    // call, not reported. 1 means a line was read, 0 that the file is at its end.
    ASSERT_EQ(update_inst_read_line(fp, line, sizeof line), 1);
    EXPECT_STREQ(line, "update file /a");
    EXPECT_EQ(update_inst_read_line(fp, line, sizeof line), 0);
    fclose(fp);
    remove(path);
}

// Each line's result goes into the log with its reason; update_program counts the lines that
// failed. A target that is not an absolute machine path is refused before anything is touched.
TEST_F(UpdateProgram, EachInstructionChangesTheMachineAndShowsItsResult) {
    // One instruction file and what it must lead to. before prepares the source and target files,
    // tip is the text left in the label, and after looks at the files. why also decides the
    // expected result: 1 failed line when it is set, 0 when it is null.
    struct Case {
        const char* what;
        std::string inst;
        std::function<void(TestRoot&)> before;
        const char* tip;
        std::function<void(TestRoot&)> after;
        const char* why;  // the log's reason for the failed line; null: the line was done
    };
    // The places under the test root where a bare or "../" target could land if it were joined to
    // a folder instead of refused.
    const auto nothing_at_top = [](TestRoot& r) {
        for (const char* name : {"/hello.txt", "/evil.txt", "/mnt/evil.txt"}) EXPECT_FALSE(r.exists(name)) << name;
    };
    const Case cases[] = {
        {"update file without target", "update file /mnt/prog_tolm/a.bin", [](TestRoot& r) { r.write("/mnt/net2/a.bin", "new"); },
         "Rename a.bin fail!", [](TestRoot& r) { EXPECT_FALSE(std::filesystem::exists(r.host("/mnt/prog_tolm/a.bin"))); },
         "/mnt/prog_tolm/a.bin could not be renamed to /mnt/prog_tolm/a.bin.ori"},
        {"update file", "update file /mnt/prog_tolm/a.bin",
         [](TestRoot& r) {
             r.write("/mnt/net2/a.bin", "new bytes");
             r.write("/mnt/prog_tolm/a.bin", "old");
         },
         "a.bin refresh",
         [](TestRoot& r) {
             // An update keeps the old file beside the new one as .ori. The case before this one
             // has no old file, so the rename fails and the new file is not put in place either.
             EXPECT_EQ(r.read("/mnt/prog_tolm/a.bin"), "new bytes");
             EXPECT_EQ(r.read("/mnt/prog_tolm/a.bin.ori"), "old");
         },
         nullptr},
        {"update file, source missing", "update file /mnt/prog_tolm/a.bin", [](TestRoot& r) { r.write("/mnt/prog_tolm/a.bin", "old"); },
         "NO gain file size!", [](TestRoot& r) { EXPECT_EQ(r.read("/mnt/prog_tolm/a.bin"), "old"); },
         "source file /mnt/net2/a.bin missing"},
        {"create file over an existing one", "create file /mnt/prog_tolm/c.txt Conf",
         [](TestRoot& r) {
             // Unlike "update file", "create file" needs no existing target; where there is one,
             // its content is replaced.
             r.write("/mnt/net2/c.txt", "fresh");
             r.write("/mnt/prog_tolm/c.txt", "stale");
         },
         "Conf found", [](TestRoot& r) { EXPECT_EQ(r.read("/mnt/prog_tolm/c.txt"), "fresh"); }, nullptr},
        {"create dir with a trailing slash", "create dir /mnt/prog_tolm/a/b/", [](TestRoot&) {}, "Found b finish",
         [](TestRoot& r) { EXPECT_TRUE(std::filesystem::is_directory(r.host("/mnt/prog_tolm/a/b"))); }, nullptr},
        {"copy file", "copy file /mnt/prog_tolm/k.dat", [](TestRoot& r) { r.write("/mnt/net2/k.dat", "K"); }, "k.dat copy",
         [](TestRoot& r) { EXPECT_EQ(r.read("/mnt/prog_tolm/k.dat"), "K"); }, nullptr},
        {"delete file", "delete file /mnt/prog_tolm/d.txt", [](TestRoot& r) { r.write("/mnt/prog_tolm/d.txt", "x"); },
         "d.txt delete", [](TestRoot& r) { EXPECT_FALSE(std::filesystem::exists(r.host("/mnt/prog_tolm/d.txt"))); }, nullptr},
        {"delete missing file", "delete file /mnt/prog_tolm/none.txt", [](TestRoot&) {}, "none.txt lose", [](TestRoot&) {},
         nullptr},
        {"delete dir not empty", "delete dir /mnt/prog_tolm/full", [](TestRoot& r) { r.write("/mnt/prog_tolm/full/f", "x"); },
         "No delete full", [](TestRoot& r) { EXPECT_TRUE(std::filesystem::exists(r.host("/mnt/prog_tolm/full/f"))); },
         "directory /mnt/prog_tolm/full still there"},
        {"execute an empty script", "execute any run.sh", [](TestRoot& r) { r.write("/mnt/net2/run.sh", ""); }, "No run run.sh",
         [this](TestRoot&) { EXPECT_EQ(commands().find("run.sh"), std::string::npos); },
         "script /mnt/net2/run.sh missing or empty"},
        {"execute a name of ..", "execute any ..", [](TestRoot&) {}, "No run ..", [](TestRoot&) {}, "no file name in \"..\""},
        {"copy file named ..", "copy file /mnt/prog_tolm/..", [](TestRoot&) {}, "Copy .. fail!", [](TestRoot&) {},
         "target \"/mnt/prog_tolm/..\" refused"},
        {"execute", "execute any run.sh Setup", [](TestRoot& r) { r.write("/mnt/net2/run.sh", "echo hi\n"); }, "Run Setup",
         [this](TestRoot&) { EXPECT_NE(commands().find("sh '/mnt/net2/run.sh' '/mnt/net2/'"), std::string::npos); }, nullptr},
        {"blank line and unknown type", "\n\ncopy FILE /mnt/prog_tolm/k.dat\n", [](TestRoot&) {}, "Check Disk & USB...",
         [](TestRoot& r) { EXPECT_FALSE(std::filesystem::exists(r.host("/mnt/prog_tolm/k.dat"))); },
         "not an instruction: skipped"},
        {"create file, a bare name", "create file hello.txt", [](TestRoot& r) { r.write("/mnt/net2/hello.txt", "hi"); },
         "Found hello.txt fail!", nothing_at_top, "target \"hello.txt\" refused"},
        {"create file, target and description swapped", "create file hello.txt /mnt/vod_tolm/hello.txt",
         [](TestRoot& r) { r.write("/mnt/net2/hello.txt", "hi"); }, "Found /mnt/vod_tolm/hello.txt fail!",
         [&](TestRoot& r) {
             // The swapped path is only the description here. It shows up in the message, but no
             // file may be made from it.
             nothing_at_top(r);
             EXPECT_FALSE(r.exists("/mnt/vod_tolm/hello.txt"));
         },
         "target \"hello.txt\" refused"},
        {"create file up and out", "create file ../evil.txt", [](TestRoot& r) { r.write("/mnt/net2/evil.txt", "x"); },
         "Found evil.txt fail!", nothing_at_top, "target \"../evil.txt\" refused"},
        {"create dir, a relative path", "create dir plugins", [](TestRoot&) {}, "No found plugins",
         [](TestRoot& r) { EXPECT_FALSE(r.exists("/plugins")); }, "target \"plugins\" refused"},
        {"delete file up and out", "delete file /mnt/../evil.txt", [](TestRoot& r) { r.write("/evil.txt", "keep"); },
         "No delete evil.txt", [](TestRoot& r) { EXPECT_EQ(r.read("/evil.txt"), "keep"); },
         "target \"/mnt/../evil.txt\" refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both folders start empty for each case. Otherwise the k.dat made by "copy file" would
        // still be there when the case with the unknown type "FILE" checks that nothing was
        // copied.
        std::filesystem::remove_all(root.host("/mnt/prog_tolm"));
        std::filesystem::remove_all(root.host("/mnt/net2"));
        std::filesystem::create_directories(root.host("/mnt/prog_tolm"));
        std::filesystem::create_directories(root.host("/mnt/net2"));
        c.before(root);
        root.write("/mnt/net2/sD83_inst.txt", c.inst);
        setup_update_program_stru* s = open_screen();
        ASSERT_NE(s, nullptr);
        // Gives the label a known text before the run. A skipped line shows no message of its own,
        // so the case with the unknown type expects this text, "Check Disk & USB...", to be still
        // there.
        reset_and_draw_label_text(&s->tip, const_cast<char*>(setup_umsg[12]));
        // Standard error is caught only around update_program, so messages from opening the screen
        // do not get into the log that is searched.
        CaptureFd err(2);
        // The result is the number of failed lines. Blank lines do not count: "\n\ncopy FILE ..."
        // gives 1, for the unknown type alone.
        EXPECT_EQ(update_program(s), c.why != nullptr ? 1 : 0);
        const std::string log = err.finish();
        EXPECT_EQ(text_of(s->tip), c.tip);
        // The log puts the instruction in brackets before its result, so searching from the
        // closing bracket ties the reason to the failed line and not to some other message.
        if (c.why != nullptr) EXPECT_NE(log.find(std::string("): failed: ") + c.why), std::string::npos) << log;
        else EXPECT_EQ(log.find("failed: "), std::string::npos) << log;
        c.after(root);
        // This file lies outside the two folders emptied at the start of each case. If it stayed,
        // nothing_at_top would fail in any case that followed.
        std::filesystem::remove(root.host("/evil.txt"));
        while (cur_screen_ptr != nullptr) screen_pop1(nullptr);
    }
}

TEST_F(UpdateProgram, WithAnUpdateKeyOnlyADriveSignedWithItIsRun) {
    UpdateKey key(root.dir());
    // UpdateKey always names its file update_key.pem, so the second key needs a folder of its own
    // to be a different key file.
    std::filesystem::create_directories(root.dir() + "/other");
    UpdateKey other(root.dir() + "/other");
    // The three lines leave three separate traces: a copied file, a command in the log and a new
    // directory. A refused drive must leave none of them, so a run that stopped halfway would be
    // noticed.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"sD83_inst.txt", "copy file /mnt/prog_tolm/k.dat\nexecute any run.sh Setup\ncreate dir /mnt/prog_tolm/ran\n"},
        {"k.dat", "K"},
        {"run.sh", "echo hi\n"},
    };
    const struct {
        const char* what;
        std::string pem;  // empty: unsigned
        const char* spoil;  // a file of the drive changed after signing
        // The one case that runs stands last, because the command log keeps growing: after it, a
        // search for run.sh would succeed in every case.
        bool runs;
    } cases[] = {
        {"unsigned", "", nullptr, false},
        {"signed with another key", other.pem, nullptr, false},
        {"a source file changed after signing", key.pem, "/mnt/net2/k.dat", false},
        {"the instruction file changed after signing", key.pem, "/mnt/net2/sD83_inst.txt", false},
        {"signed, unchanged", key.pem, nullptr, true},
    };
    // From here until the key is taken away again, a drive's instruction file is accepted only
    // with a list signed by this key.
    update_manifest_use_key(key.hex.c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(root.host("/mnt/net2"));
        std::filesystem::remove_all(root.host("/mnt/prog_tolm"));
        std::filesystem::create_directories(root.host("/mnt/prog_tolm"));
        ASSERT_TRUE(make_update_package(files, root.host("/mnt/net2"), c.pem));
        // The new content is itself a valid instruction. Put into sD83_inst.txt, it would make
        // /mnt/prog_tolm/evil if the changed file were run, which is checked below.
        if (c.spoil != nullptr) root.write(c.spoil, "create dir /mnt/prog_tolm/evil\n");
        setup_update_program_stru* s = open_screen();
        ASSERT_NE(s, nullptr);
        // A refused drive is treated like one without an instruction file: -1 and "No file", not a
        // count of failed lines. A changed k.dat is enough to refuse the whole drive, although the
        // instruction file itself is unchanged.
        EXPECT_EQ(update_program(s), c.runs ? 0 : -1);
        EXPECT_EQ(text_of(s->tip), c.runs ? "Found ran finish" : "No file");
        EXPECT_EQ(std::filesystem::exists(root.host("/mnt/prog_tolm/ran")), c.runs);
        EXPECT_EQ(std::filesystem::exists(root.host("/mnt/prog_tolm/k.dat")), c.runs);
        EXPECT_FALSE(std::filesystem::exists(root.host("/mnt/prog_tolm/evil")));
        EXPECT_EQ(commands().find("sh '/mnt/net2/run.sh' '/mnt/net2/'") != std::string::npos, c.runs);
        while (cur_screen_ptr != nullptr) screen_pop1(nullptr);
    }
    // The key is global state. Left set, it would make the other tests' unsigned drives be
    // refused.
    update_manifest_use_key(nullptr);
}

// Drives 2 and 3 both hold an instruction file, and each makes a different directory, so the
// directory that appears tells which file was run.
TEST_F(UpdateProgram, TheFirstUsbDiskWithTheFileWinsAndTheDiscIsSearchedToo) {
    drives(3);
    root.write("/mnt/net2/sD83_inst.txt", "create dir /mnt/prog_tolm/two\n");
    root.write("/mnt/net3/sD83_inst.txt", "create dir /mnt/prog_tolm/three\n");
    EXPECT_EQ(run("create dir /mnt/prog_tolm/two\n").first, 0);
    EXPECT_TRUE(std::filesystem::exists(root.host("/mnt/prog_tolm/two")));
    EXPECT_FALSE(std::filesystem::exists(root.host("/mnt/prog_tolm/three")));
    while (cur_screen_ptr != nullptr) screen_pop1(nullptr);

    // Both files on the USB drives are removed, so the disc is the only place left where one can
    // be found.
    std::filesystem::remove(root.host("/mnt/net2/sD83_inst.txt"));
    std::filesystem::remove(root.host("/mnt/net3/sD83_inst.txt"));
    root.write("/mnt/cdrom/sD83_inst.txt", "create dir /mnt/prog_tolm/disc\n");
    char path[64], dir[32];
    EXPECT_FALSE(update_inst_find_on_drives(false, path, sizeof path, dir, sizeof dir));  // the TV page: "No file"
    ASSERT_TRUE(update_inst_find_on_drives(true, path, sizeof path, dir, sizeof dir));    // the touch screen finds it
    EXPECT_STREQ(path, "/mnt/cdrom/sD83_inst.txt");
    // The folder comes back with its trailing '/', the same form in which a script gets its drive
    // as argument.
    EXPECT_STREQ(dir, "/mnt/cdrom/");
}

TEST_F(UpdateProgram, NoDriveOrNoFileShowsWhyAndTheScreenWaitsAgain) {
    // A count of 1 means that there is no drive to search, even though /mnt/net2 still exists from
    // SetUp and run writes a file there. The message is therefore not the "No file" that two
    // drives without an instruction file give.
    drives(1);
    auto r = run("");
    EXPECT_EQ(r.first, -1);
    EXPECT_EQ(r.second, "No avalidable Disc & USB");
    while (cur_screen_ptr != nullptr) screen_pop1(nullptr);
    drives(2);
    std::filesystem::remove(root.host("/mnt/net2/sD83_inst.txt"));
    setup_update_program_stru* s = open_screen();
    ASSERT_NE(s, nullptr);
    // The tap only shows the text and changes the state; the update itself runs in the next pass.
    // That leaves the screen a chance to show "Check Disk & USB..." before the work begins.
    tap(setup_layout::kUpdateStart);
    EXPECT_EQ(text_of(s->tip), "Check Disk & USB...");
    EXPECT_EQ(s->state, UPDATE_PROGRAM_UPDATING);
    pass(0, 0, 0);
    // With no file found, the screen goes back to its waiting state, so the start button can be
    // used again without leaving the screen.
    EXPECT_EQ(s->state, UPDATE_PROGRAM_PRE);
    EXPECT_EQ(text_of(s->tip), "No file");
    snapshot("update_program_no_file.png");
}

// Flash requests as the stand-in logs them.
std::vector<std::string> flash_log(const TestRoot& root) {
    std::vector<std::string> lines;
    // If nothing was logged there is no file, the stream does not open and the list stays empty.
    // The cases that expect no request rely on this.
    std::ifstream f(root.host("/var/log/brcm0.log"));
    for (std::string l; std::getline(f, l);) lines.push_back(l);
    return lines;
}

TEST_F(UpdateProgram, TheFlashWriterErasesEach64KAndSendsWholeBlocks) {
    // Static, because the callback is passed as a plain function and so cannot capture a local
    // variable. It keeps its values between cases and is cleared for each.
    static std::vector<int> seen;
    auto note = [](int percent, void*) { seen.push_back(percent); };
    // 300 bytes need two blocks of 256, at 0x190000 and 0x190100. Progress is -1 first, then the
    // share sent before each block: 0, and 256 * 100 / 300 = 85. Files of less than one block are
    // refused, as are those too long for their area; 0x100001 is one byte more than the distance
    // from 0x90000 to 0x190000. A refusal comes before any erase or progress call.
    const struct {
        const char* what;
        unsigned address;
        long size;
        int result;
        std::vector<std::string> log;  // empty: no request at all
        std::vector<int> progress;
    } cases[] = {
        {"300 bytes", 0x190000, 300, 0, {"erase 0x00190000 0xd800", "program 0x00190000", "program 0x00190100"}, {-1, 0, 85}},
        {"255 bytes", 0x190000, 255, -1, {}, {}},
        {"logo over its area", 0x90000, 0x100001, -1, {}, {}},
        {"loader over its area", 0, 0x90001, -1, {}, {}},
        {"loader reaching the MAC block", 0, 0x80001, -1, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(root.host("/var/log/brcm0.log"));
        seen.clear();
        root.write("/mnt/net2/img.bin", std::string((size_t)c.size, 'A'));
        EXPECT_EQ(write_uart_file(c.address, "/mnt/net2/img.bin", note, nullptr), c.result);
        std::vector<std::string> got = flash_log(root);
        // Lower case on both sides, so the way the log writes its hex digits does not matter.
        for (auto& l : got) std::transform(l.begin(), l.end(), l.begin(), ::tolower);
        EXPECT_EQ(got, c.log);
        EXPECT_EQ(seen, c.progress);
    }
    // 64 KiB: one erase, 256 blocks; one byte more: a second erase at +64 KiB.
    for (long size : {65536L, 65537L}) {
        std::filesystem::remove(root.host("/var/log/brcm0.log"));
        root.write("/mnt/net2/img.bin", std::string((size_t)size, 'B'));
        EXPECT_EQ(write_uart_file(0x190000, "/mnt/net2/img.bin", nullptr, nullptr), 0);
        const auto log = flash_log(root);
        const auto erases = std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("erase", 0) == 0; });
        EXPECT_EQ(erases, size == 65536 ? 1 : 2);
        // Erases and blocks together: 1 + 256 = 257 lines for 65536 bytes. One byte more needs 2
        // erases and 257 blocks, which makes 259.
        EXPECT_EQ(log.size(), size == 65536 ? 257u : 259u);
        // 0x190000 + 0x10000 is 0x1a0000, the start of the second 64 KiB. It is written only when
        // the file has the extra byte.
        EXPECT_EQ(std::count(log.begin(), log.end(), "program 0x001a0000"), size == 65536 ? 0 : 1);
    }
    plat_flash_set_absent(true);
    EXPECT_EQ(write_uart_file(0x190000, "/mnt/net2/img.bin", nullptr, nullptr), -1);
}

// A kernel image whose length nothing can check is written as it came, and the result for the
// restart message says that it was not checked; an image whose header carries its length, or any
// image where an update key is set (its signed list vouches for it), is not counted.
TEST_F(UpdateProgram, AnImageWhoseLengthCannotBeCheckedIsSaidToBeUnchecked) {
    std::string sized(8192, 'r');
    // A romfs header: the magic, then the length as four bytes, highest first. 00 00 20 00 is
    // 0x2000 = 8192, the real size of this image. The count of 12 is needed because the text
    // contains zero bytes, where a plain C string would end.
    sized.replace(0, 12, std::string("-rom1fs-\x00\x00\x20\x00", 12));
    root.write("/mnt/net2/raw.img", std::string(40000, 'k'));
    root.write("/mnt/net2/sized.img", sized);
    // The Chinese texts are given as bytes. The literal is cut after \xAC because a hex escape
    // takes in every hex digit that follows, and the "0" of the message would become part of it.
    const struct {
        char language;
        const char* summary;
        const char* note;
        const char* picture;
    } cases[] = {
        {'2', "Lines done 2, failed 0", "1 image(s) not checked", "update_program_unchecked_en.png"},
        {'0', "\xD2\xD1\xCD\xEA\xB3\xC9 2 \xCC\xF5\xD6\xB8\xC1\xEE\xA3\xAC" "0 \xCC\xF5\xCA\xA7\xB0\xDC",
         "1 \xB8\xF6\xD3\xB3\xCF\xF1\xCE\xB4\xBE\xAD\xBA\xCB\xB6\xD4", "update_program_unchecked_zh.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        g_SetupData.Language = c.language;
        Change_Message();
        // Both images are written, but only raw.img has no length to compare with, so the note
        // says 1 and not 2. An unchecked image still counts as a line done.
        root.write("/mnt/net2/sD83_inst.txt", "update romfs raw.img Kernel\nupdate logo sized.img Logo\n");
        setup_update_program_stru* s = open_screen();
        ASSERT_NE(s, nullptr);
        char summary[96] = "";
        CaptureFd err(2);
        EXPECT_EQ(update_program(s, summary, sizeof summary), 0);
        const std::string log = err.finish();
        EXPECT_STREQ(summary, c.summary);
        EXPECT_EQ(text_of(s->note), c.note);
        EXPECT_NE(log.find("update line 1 (update romfs raw.img Kernel): done; /mnt/net2/raw.img written unchecked"),
                  std::string::npos)
            << log;
        // What the screen then shows until the restart.
        char text[256];
        snprintf(text, sizeof text, "%s  %s", summary, setup_umsg[27]);
        reset_and_draw_label_text(&s->tip, text);
        snapshot(c.picture);
        // The next run's result is its own.
        root.write("/mnt/net2/sD83_inst.txt", "update logo sized.img Logo\n");
        EXPECT_EQ(update_program(s, summary, sizeof summary), 0);
        EXPECT_EQ(text_of(s->note), "");
        while (cur_screen_ptr != nullptr) screen_pop1(nullptr);
    }
    UpdateKey key(root.dir());
    // The same raw image as before, now on a signed drive, so the empty note below can only come
    // from the signature.
    ASSERT_TRUE(make_update_package({{"sD83_inst.txt", "update romfs raw.img Kernel\n"}, {"raw.img", std::string(40000, 'k')}},
                                    root.host("/mnt/net2"), key.pem));
    update_manifest_use_key(key.hex.c_str());
    setup_update_program_stru* s = open_screen();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(update_program(s), 0);
    update_manifest_use_key(nullptr);
    EXPECT_EQ(text_of(s->note), "") << "a signed list vouches for the image";
}

// The run stops at a failed flash write and its message stays on the screen until the operator
// leaves: the lines done and failed, and that the rest did not run.
TEST_F(UpdateProgram, AFailedFlashWriteStopsTheRunWithItsResult) {
    root.write("/mnt/net2/vmlinuz", std::string(5000, 'k'));
    // 5000 bytes make 20 blocks of 256, so a failure set for this early falls in the middle of the
    // image, after the first directory was made.
    plat_flash_fail_after("program", 2);
    auto r = run("create dir /mnt/prog_tolm/before\nupdate romfs vmlinuz Kernel\ncreate dir /mnt/prog_tolm/after\n");
    // A failed flash write gives -1, not a count, which sets it apart from a run that went on to
    // its end with failed lines.
    EXPECT_EQ(r.first, -1);
    // The directory made before is the line done and the image the line failed. The third line was
    // never tried, so it is in neither number.
    EXPECT_EQ(r.second, "Lines done 1, failed 1  Flash failed: rest not run");
    EXPECT_TRUE(std::filesystem::exists(root.host("/mnt/prog_tolm/before")));
    EXPECT_FALSE(std::filesystem::exists(root.host("/mnt/prog_tolm/after")));
    // A run read to its end gives its result for the restart message.
    while (cur_screen_ptr != nullptr) screen_pop1(nullptr);
    root.write("/mnt/net2/sD83_inst.txt", "create dir /mnt/prog_tolm/one\ncopy file /mnt/prog_tolm/none.txt\n");
    setup_update_program_stru* s = open_screen();
    ASSERT_NE(s, nullptr);
    char summary[96] = "";
    // The copy fails because the drive has no none.txt. That is an ordinary failed line: the
    // result is the count 1, and the summary is filled in for the caller.
    EXPECT_EQ(update_program(s, summary, sizeof summary), 1);
    EXPECT_STREQ(summary, "Lines done 1, failed 1");
}
}  // namespace
