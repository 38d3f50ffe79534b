// The walk-through of the README and docs/running.md on the demo machine, with the commands they
// give, sent through kvod-peer's FIFO: the remote orders a song from each kind of list it reaches
// on the TV (favourites, singers, initials, quick-spell keys, strokes, word count, the Korean and
// English grids, a whole language, song types, dances), each order lands in the play list and
// the play list plays them; taps order a song from each kind of page of the classic skin
// (charts, languages, song types, dances, favourites, singers, song name by pinyin, word
// count and strokes).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display/plat_png.h"
#include "platform/peers/peer_common.h"
#include "platform/peers/remote_keys.h"
#include "support/test_root.h"
#include "system/kvod_process.h"
#include "system/peer_tool.h"
#include "system/readme_text.h"
#include "system/touch_peer.h"
#include "tools/skin_layout.h"

namespace fs = std::filesystem;

namespace {
// One list of the walk: the documented lines (each "keys ..." written to the FIFO) and the song
// list whose row digit, the last key, orders a song.
struct Walk {
    const char* list;
    std::vector<std::string> lines;
    int code;  // the open TV menu when the row digit comes
};

// The favourites come first: with an empty play list their order ends the public play at once,
// and the next item the machine takes shows that it landed (that page logs nothing of its own).
const Walk kWalks[] = {
    {"favourites", {"keys close menu 7", "keys 8 8 8 8 8 right ok", "keys 2"}, 80},
    {"singers", {"keys singers 8", "keys 2", "keys 1"}, 181},
    {"initials", {"keys pinyin 1", "keys 3 ok", "keys 1"}, 210},
    {"quick-spell keys", {"keys pinyin 2", "keys 4", "keys 1"}, 220},
    {"strokes", {"keys close menu 6", "keys 1 3 ok", "keys 1"}, 230},
    {"word count", {"keys languages 1", "keys 2", "keys 3"}, 312},
    {"Korean grid", {"keys languages 6", "keys down down right right right right ok", "keys 2"}, 360},
    {"English grid", {"keys languages 4", "keys down right right right right right ok", "keys 1"}, 340},
    {"a whole language", {"keys languages 7", "keys 1"}, 370},
    {"song types", {"keys types 1", "keys 1"}, 410},
    {"dances", {"keys dance 1", "keys 1"}, 510},
};

const std::string kDispatched = "(vexo_proc_ir): g_SetupFlag = 0x0, TVMenu = ";
const std::string kListOrder = "(order_row): ==========";
// The next-song thread takes an ordered song (not the public play) from the play list.
const std::string kOrderedTaken = ", F9_Flag = 0, OrderSongCount = ";

// The code the dispatcher logs for a key: digits as '0'..'9', the others as the remote sends.
int logged_code(const std::string& name) {
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return name[0];
    return remote_key_code(name);
}

// A copy of the demo root of the test run, kvod-peer and kvod on it (pictures on SIGUSR1 into
// "snaps"), and the README with the docs/ pages whose walk-through the test follows. The machine
// starts the 3-D skin, as a new one does, or the classic skin that the documented taps are for.
struct DemoMachine {
    DemoRootCopy demo;  // made first, removed last: after kvod and the peer have ended
    const std::string& root = demo.root;
    PeerTool peer;
    KvodProcess kvod;
    std::string docs;  // README.md and docs/*.md
    explicit DemoMachine(bool classic)
        : demo(classic), peer(root), kvod({"--root", root, "--snapshot-dir", "snaps"}),
          docs(readme_and_docs_text()) {}
    // The idle machine plays its public-play list once it has taken its own start-up key.
    bool idle() {
        if (!demo.copied || !peer.ready()) return false;
        return peer_wait_until(
            [&] {
                const std::string log = kvod.err();
                return log.find("IR_KEY = 0x70,") != std::string::npos &&
                       log.find("F9_Flag = 1, OrderSongCount") != std::string::npos;
            },
            90000);
    }
    // Ends kvod as the service manager does; its exit status.
    int stop() {
        kvod.signal(SIGTERM);
        return kvod.wait();
    }
};

// The guest at the remote: the documented lines key by key, each sent once the machine has taken
// the one before.
class Remote {
public:
    Remote(PeerTool& peer, KvodProcess& kvod) : peer_(peer), kvod_(kvod) {}
    // False (with the key in the failure) when a key was never taken.
    bool send(const std::string& line) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        EXPECT_EQ(word, "keys") << line;
        while (words >> word) {
            const int code = logged_code(word);
            if (code < 0) {
                ADD_FAILURE() << "no key named " << word;
                return false;
            }
            char text[32];
            snprintf(text, sizeof text, "IR_KEY = 0x%02x, ", code);
            const size_t from = kvod_.err().size();
            peer_.say("keys " + word);
            const bool taken = peer_wait_until(
                [&] {
                    const std::string log = kvod_.err();
                    for (size_t at = log.find(kDispatched, from); at != std::string::npos;
                         at = log.find(kDispatched, at + 1)) {
                        const size_t key = log.find(", IR_KEY = ", at);
                        if (key != std::string::npos && log.compare(key + 2, strlen(text), text) == 0) return true;
                    }
                    return false;
                },
                15000);
            if (!taken) {
                ADD_FAILURE() << "the machine never took the key " << word << " of \"" << line << "\"";
                return false;
            }
        }
        return true;
    }

private:
    PeerTool& peer_;
    KvodProcess& kvod_;
};

std::string menu_key(int code, char digit) {
    char text[64];
    snprintf(text, sizeof text, "TVMenu = %d, IR_KEY = 0x%02x, ", code, digit);
    return text;
}
}  // namespace

TEST(DemoWalkThrough, TheRemoteOrdersASongFromEachKindOfTvList) {
    DemoMachine m(false);
    ASSERT_TRUE(m.idle()) << m.kvod.err();
    KvodProcess& kvod = m.kvod;
    const std::string& docs = m.docs;
    Remote remote(m.peer, kvod);
    int list_orders = 0;
    for (const Walk& w : kWalks) {
        SCOPED_TRACE(w.list);
        for (const std::string& line : w.lines)
            EXPECT_NE(docs.find("echo \"" + line + "\" > $F"), std::string::npos) << "the documented walk-through: " << line;
        const size_t from = kvod.err().size();
        for (const std::string& line : w.lines) ASSERT_TRUE(remote.send(line));
        const std::string& last = w.lines.back();
        const char digit = last.back();
        // The row digit came while the list was open, and the song went into the play list.
        EXPECT_NE(kvod.err().find(menu_key(w.code, digit), from), std::string::npos) << kvod.err().substr(from);
        if (w.code == 80) {
            EXPECT_TRUE(peer_wait_until([&] { return kvod.err().find(kOrderedTaken, from) != std::string::npos; }, 20000))
                << kvod.err().substr(from);
        } else {
            list_orders++;
            EXPECT_TRUE(peer_wait_until([&] { return count_of(kvod.err(), kListOrder, from) == 1; }, 10000))
                << kvod.err().substr(from);
        }
    }
    EXPECT_EQ(count_of(kvod.err(), kListOrder), (size_t)list_orders);
    // The play list plays them: next ends the ordered song that runs, the following one starts.
    const size_t taken = count_of(kvod.err(), kOrderedTaken);
    ASSERT_TRUE(remote.send("keys next"));
    EXPECT_TRUE(peer_wait_until([&] { return count_of(kvod.err(), kOrderedTaken) > taken; }, 20000));
    EXPECT_EQ(m.stop(), 0);
}

// A guest who types ahead: every line of the walk-through written to the FIFO one after the
// other, without waiting for any screen. The machine takes the keys in the order they came, so
// the same songs are ordered as when each line waits for its screen.
TEST(DemoWalkThrough, TheLinesSentWithNoPauseOrderTheSameSongs) {
    DemoMachine m(false);
    ASSERT_TRUE(m.idle()) << m.kvod.err();
    KvodProcess& kvod = m.kvod;
    EXPECT_NE(readme_text().find("without waiting for the screen"), std::string::npos) << "the README says keys may be typed ahead";
    const size_t from = kvod.err().size();
    size_t list_orders = 0;
    for (const Walk& w : kWalks) {
        for (const std::string& line : w.lines) m.peer.say(line);
        if (w.code != 80) list_orders++;
    }
    // The last key of the walk, then every row digit came while its list was open.
    const Walk& last = kWalks[std::size(kWalks) - 1];
    EXPECT_TRUE(peer_wait_until(
        [&] { return kvod.err().find(menu_key(last.code, last.lines.back().back()), from) != std::string::npos; }, 120000))
        << kvod.err().substr(from);
    for (const Walk& w : kWalks) {
        SCOPED_TRACE(w.list);
        EXPECT_NE(kvod.err().find(menu_key(w.code, w.lines.back().back()), from), std::string::npos);
    }
    EXPECT_TRUE(peer_wait_until([&] { return count_of(kvod.err(), kListOrder, from) == list_orders; }, 20000))
        << kvod.err().substr(from);
    EXPECT_TRUE(peer_wait_until([&] { return kvod.err().find(kOrderedTaken, from) != std::string::npos; }, 20000));
    EXPECT_EQ(m.stop(), 0);
}

namespace {
// A row of a classic song list shows its song ordered: its text turns yellow.
bool row_ordered(const std::string& png, int row) {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    if (plat_png_read(png.c_str(), &w, &h, &px) != 0 || w != 1280 || h != 720) return false;
    for (int y = skin::kListRowTop[row]; y < skin::kListRowTop[row] + 32; y++)
        for (int x = skin::kListLeft; x < skin::kListLeft + 512; x++) {
            const uint32_t p = px[(size_t)y * 1280 + x];
            if (((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) > 0xC0 && (p & 0xFF) < 0x60) return true;
        }
    return false;
}

struct Touch {
    int x, y;
};
// A walk on the classic skin: the main page's item that opens it, then fixed places, the last
// the first row of the song list it reaches.
struct TouchWalk {
    const char* list;
    int item;  // the main page's item: 0 song name, 1 singers, 2 languages, 3 advanced, 4 charts
    std::vector<Touch> taps;
};
const Touch kFirstRow{200, 141};
// The category pages: one moving element a choice, round the return button.
const std::vector<TouchWalk> kCategoryWalks = {
    {"charts: new songs", 4, {{563, 285}, kFirstRow}},
    {"languages: Cantonese", 2, {{789, 479}, kFirstRow}},
    {"advanced: song types: duets", 3, {{595, 495}, {960, 390}, kFirstRow}},
    {"advanced: dances: the first kind", 3, {{595, 285}, {960, 390}, kFirstRow}},
    {"advanced: favourites of 88888",
     3,
     {{960, 390}, {590, 400}, {590, 400}, {590, 400}, {590, 400}, {590, 400}, {849, 332}, kFirstRow}},
};
// The singers' tiles and the song-name page's search keypads.
const std::vector<TouchWalk> kFindingWalks = {
    {"singers: every singer: the first", 1, {{757, 296}, {130, 200}, kFirstRow}},
    {"song name: pinyin D", 0, {{1059, 252}, {1068, 310}, kFirstRow}},
    {"song name: word count 2", 0, {{1140, 252}, {1067, 346}, kFirstRow}},
    {"song name: strokes 一 丿", 0, {{989, 252}, {944, 346}, {1173, 346}, kFirstRow}},
};
const Touch kModeButton{1220, 45}, kHome{923, 643};

// The documented words for a tap there.
std::string tap_words(const Touch& t) { return "tap " + std::to_string(t.x) + " " + std::to_string(t.y); }

// Taps through the FIFO order a song from each walk's list, starting on the main page.
void walk_classic(const std::vector<TouchWalk>& walks) {
    DemoMachine m(true);
    ASSERT_TRUE(m.idle()) << m.kvod.err();
    PeerTool& peer = m.peer;
    KvodProcess& kvod = m.kvod;
    const std::string& docs = m.docs;
    const auto in_docs = [&](const Touch& t) {
        const std::string words = " " + tap_words(t);
        EXPECT_TRUE(docs.find(words + " ") != std::string::npos || docs.find(words + ";") != std::string::npos)
            << "the documented walk-through: " << words;
    };
    Snapshots snaps{kvod};
    // The mode button twice: the main page's items stand still.
    in_docs(kModeButton);
    ASSERT_TRUE(fifo_tap(peer, kvod, kModeButton.x, kModeButton.y));
    ASSERT_TRUE(fifo_tap(peer, kvod, kModeButton.x, kModeButton.y));
    // Where the items came to rest: two pictures in a row show each at one place.
    Spot items[5], last[5];
    const auto at_rest = [&](const std::string& png) {
        bool still = true;
        for (int k = 0; k < 5; k++) {
            last[k] = items[k];
            items[k] = colour_spot(png, skin::item_colour(k), 340, 230, 980, 540);
            still = still && items[k].shown && last[k].shown && std::abs(items[k].x - last[k].x) <= 4 &&
                    std::abs(items[k].y - last[k].y) <= 4;
        }
        return still;
    };
    ASSERT_TRUE(snaps.until([](int) {}, at_rest, "walk-main-page.png")) << "the main page's items stand still";
    for (const TouchWalk& w : walks) {
        SCOPED_TRACE(w.list);
        ASSERT_TRUE(fifo_tap(peer, kvod, items[w.item].x, items[w.item].y));
        for (const Touch& t : w.taps) {
            in_docs(t);
            ASSERT_TRUE(fifo_tap(peer, kvod, t.x, t.y)) << t.x << " " << t.y;
        }
        EXPECT_TRUE(snaps.until([](int) {}, [](const std::string& png) { return row_ordered(png, 0); }, "walk-ordered.png"));
        in_docs(kHome);
        ASSERT_TRUE(fifo_tap(peer, kvod, kHome.x, kHome.y));
    }
    EXPECT_EQ(m.stop(), 0);
}
}  // namespace

TEST(DemoWalkThrough, TouchesOrderASongFromEachCategoryPageOfTheClassicSkin) { walk_classic(kCategoryWalks); }

TEST(DemoWalkThrough, TouchesOrderASongFromTheSingersAndEachSearchKeypadOfTheClassicSkin) {
    walk_classic(kFindingWalks);
}
