// Frames of the front-panel and key-box links, read by the machine's reader threads from real
// pseudo-terminals, and the input Vexo_Uart_Read_Datax publishes from them.
#include <algorithm>
#include <functional>
#include <fcntl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/serial_links.h"
#include "core/setup.h"
#include "platform/host/plat_clock.h"

namespace {
// Copies n bytes out of a raw array, so that a check compares and prints the whole run at once
// instead of comparing pointers.
std::vector<uint8_t> v(const uint8_t* p, size_t n) { return {p, p + n}; }
}  // namespace

// Each case starts from cleared input, sends its key-box bytes, then its front-panel bytes, and
// makes a single publishing call in its own mode. The checks then read the globals that call
// filled.
TEST(SerialLinks, FramesArePublishedByTheirRules) {
    SerialLinks links;
    // The seven bytes that follow the 0xC3 lead, expected in RTC_TIME in the same order. The
    // month-0 case sends the same bytes with the sixth one zero.
    const uint8_t clock[7] = {0x10, 0x20, 0x12, 0x05, 0x03, 0x06, 0x24};
    struct Case {
        const char* what;
        Bytes key_box, front_panel;
        int mode;
        // `before` runs after the reset and ahead of the feeding, so it can stage state that the
        // frame meets. An empty one is skipped.
        std::function<void()> before, check;
    } cases[] = {
        {"front-panel remote key", {}, {0x8A, 0x0E}, 1, {}, [] { EXPECT_EQ(Box_IR, 0x0E); }},
        {"wall key 0x44 is remote key 14", {0xD0, 0x44}, {}, 1, {},
         [] {
             // The table turns 0x44 into remote key 14, while Box_Wall_Borad keeps the raw code. A
             // code outside the table still reaches Box_Wall_Borad, but Box_IR stays 0.
             EXPECT_EQ(Box_IR, 14);
             EXPECT_EQ(Box_Wall_Borad, 0x44);
         }},
        {"a wall key outside the table changes no key", {0xD0, 0x99}, {}, 1, {},
         [] {
             EXPECT_EQ(Box_IR, 0);
             EXPECT_EQ(Box_Wall_Borad, 0x99);
         }},
        {"0xAA then a lead byte: the frame is dropped and the byte is no lead", {0xAA, 0x97, 0x21}, {}, 1, {},
         [] {
             // Had 0x97 been taken as a lead after the broken 0xAA frame, 0x21 would have been
             // published as a key here.
             EXPECT_EQ(Box_IR, 0);
             // 0xFFFF is what DataX holds when no touch was published.
             EXPECT_EQ(DataX, 0xFFFF);
         }},
        {"0xAA 0x55 touch frame; its eighth byte is taken and dropped",
         {0xAA, 0x55, 0x34, 0x12, 0x78, 0x02, 0x81, 0x97, 0x97, 0x07}, {}, 1, {},
         [] {
             // Coordinates arrive low byte first: 0x34, 0x12 is 0x1234. The state 0x81 is the
             // seventh byte, the first 0x97 is the eighth and is dropped, and the second 0x97
             // starts a new frame with key 0x07.
             EXPECT_EQ(DataX, 0x1234);
             EXPECT_EQ(DataY, 0x0278);
             EXPECT_EQ(DataFlag, 0x81);
             EXPECT_EQ(DataFlag1, 0);
             EXPECT_EQ(Box_IR, 0x07);
         }},
        {"0x55 0x54 touch frame; bytes 7 to 9 are data", {0x55, 0x54, 0x84, 0x10, 0x00, 0x20, 0x00, 0xAA, 0x55, 0x93,
                                                          0x97, 0x08},
         {}, 1, {},
         [] {
             // This frame carries its state third, ahead of the coordinates: 0x10, 0x00 is x 16
             // and 0x20, 0x00 is y 32. The 0xAA, 0x55 and 0x93 after them would open touch frames
             // if they were not counted as data, and key 0x08 would be lost.
             EXPECT_EQ(DataX, 16);
             EXPECT_EQ(DataY, 32);
             EXPECT_EQ(DataFlag2, 0x84);
             EXPECT_EQ(DataFlag, 0);
             EXPECT_EQ(Box_IR, 0x08);
         }},
        {"0x55 then not 0x54 drops the frame", {0x55, 0x53, 0x97, 0x09}, {}, 1, {},
         [] {
             // The wrong second byte is used up with the frame, so the 0x97 after it is a lead
             // again and its key gets through.
             EXPECT_EQ(DataX, 0xFFFF);
             EXPECT_EQ(Box_IR, 0x09);
         }},
        {"short touch frame with state 0x82", {0x93, 0x20, 0x03, 0x58, 0x02, 0x82}, {}, 1, {},
         [] {
             // 0x20, 0x03 is 0x0320, or 800, and 0x58, 0x02 is 0x0258, or 600. In these touch
             // cases state 0x81 lands in DataFlag, 0x82 in DataFlag1 and 0x84 in DataFlag2.
             EXPECT_EQ(DataX, 800);
             EXPECT_EQ(DataY, 600);
             EXPECT_EQ(DataFlag, 0);
             EXPECT_EQ(DataFlag1, 0x82);
         }},
        {"mode 0 publishes no touch and leaves the ring", {0x93, 0x05, 0x00, 0x06, 0x00, 0x81}, {}, 0, {},
         [] {
             EXPECT_EQ(DataX, 0xFFFF);
             EXPECT_EQ(DataY, 0xFFFF);
             // A second call in mode 1 finds the same sample, which shows that the mode 0 call did
             // not take it out of the ring.
             Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 1);
             EXPECT_EQ(DataX, 5);
             EXPECT_EQ(DataY, 6);
         }},
        {"a data byte equal to a lead byte is data", {}, {0x8A, 0x8B}, 1, {},
         [] {
             // After 0x8A one data byte is due, whatever its value. Read as a lead, 0x8B would
             // leave Box_IR at 0.
             EXPECT_EQ(Box_IR, 0x8B);
             EXPECT_EQ(Box_Key_Borad, 0);
         }},
        {"bytes outside a frame are dropped", {}, {0x00, 0x41, 0x22, 0x8A, 0x33}, 1, {},
         [] { EXPECT_EQ(Box_IR, 0x33); }},
        {"a clock frame with month 0 leaves RTC_TIME", {}, {0xC3, 0x10, 0x20, 0x12, 0x05, 0x03, 0x00, 0x24}, 0,
         [] { memset(RTC_TIME, 0x11, sizeof RTC_TIME); },
         [] { EXPECT_EQ(v(RTC_TIME, 7), Bytes(7, 0x11)); }},
        {"a clock frame fills RTC_TIME", {}, {0xC3, 0x10, 0x20, 0x12, 0x05, 0x03, 0x06, 0x24}, 0, {},
         [&] { EXPECT_EQ(v(RTC_TIME, 7), v(clock, 7)); }},
        {"the key-box mouse report beats the front panel's", {0x92, 0x09, 0x05, 0xFD}, {0x8C, 0x0A, 0x01, 0x01}, 1,
         {}, [] { EXPECT_EQ(v(Box_Mouse, 3), (Bytes{0x09, 0x05, 0xFD})); }},
        {"the front-panel mouse report when the key box sent none", {}, {0x8C, 0x0A, 0x02, 0x02}, 1, {},
         [] { EXPECT_EQ(v(Box_Mouse, 3), (Bytes{0x0A, 0x02, 0x02})); }},
        {"a report not yet consumed stays", {0x92, 0x09, 0x05, 0xFD}, {}, 1,
         [] { Box_Mouse[0] = 0x08, Box_Mouse[1] = 1, Box_Mouse[2] = 1; },
         [] { EXPECT_EQ(v(Box_Mouse, 3), (Bytes{0x08, 0x01, 0x01})); }},
        {"learned codes of either link", {}, {0xDA, 1, 2, 3, 4}, 1, {},
         [] { EXPECT_EQ(v(Box_Study_Data, 4), (Bytes{1, 2, 3, 4})); }},
        {"key-box answer, key and fire byte", {0x90, 0x12, 0x34, 0x91, 0x2A, 0x94, 0x01, 0xDA, 5, 6, 7, 8}, {}, 1,
         {},
         [] {
             // Four frames in one feed: 0x90 takes two data bytes, 0x91 and 0x94 one each, 0xDA
             // four. A wrong length for one of them would shift all that follow.
             EXPECT_EQ(v(Box_SN, 2), (Bytes{0x12, 0x34}));
             EXPECT_EQ(Box_Key_Borad, 0x2A);
             EXPECT_EQ(Box_Fire, 1);
             EXPECT_EQ(v(Box_Study_Data, 4), (Bytes{5, 6, 7, 8}));
         }},
        {"a reset byte takes the service banner down", {0x9B, 0x01}, {}, 1, [] { ForService_Flag = 1; },
         [] {
             EXPECT_EQ(ForService_Flag, 0);
             EXPECT_EQ(Box_Reset_Flag, 1);
         }},
        {"a reset byte without the banner", {0x9B, 0x02}, {}, 1, [] { ForService_Flag = 0; },
         [] { EXPECT_EQ(Box_Reset_Flag, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The published values are globals, so without this a key or touch of one case would still
        // be there in the next.
        reset_serial_input();
        if (c.before) c.before();
        // The key box goes first. In the case where both links send a mouse report, the front
        // panel's comes later and still does not replace the key box's.
        links.feed(PeerPanel::KeyBox, c.key_box);
        links.feed(PeerPanel::FrontPanel, c.front_panel);
        Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, c.mode);
        c.check();
    }
}

namespace {
// Takes every key the published box gets, one a pass, as the remote-key dispatcher does.
std::vector<uint8_t> keys_taken() {
    std::vector<uint8_t> keys;
    // Forty passes are more than the sixteen waiting keys and the one in the box, so the queue is
    // drained whatever a case typed.
    for (int pass = 0; pass < 40; pass++) {
        Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 1);
        if (Box_IR != 0) keys.push_back(Box_IR);
        // Zero marks the box as empty. The next key is published only into an empty box, so a
        // taker must clear it or the queue stands still.
        Box_IR = 0;
    }
    return keys;
}
}  // namespace

TEST(SerialLinks, RemoteAndWallKeysTypedAheadArePublishedOneAPassInArrivalOrder) {
    SerialLinks links;
    struct Case {
        const char* what;
        // The entries are fed one after the other, so their order here is the arrival order across
        // both links.
        std::vector<std::pair<PeerPanel::Link, Bytes>> sent;
        uint8_t waiting;  // in Box_IR, not yet taken, when the keys come
        Bytes taken;
    } cases[] = {
        {"4 3 3 from the key box", {{PeerPanel::KeyBox, {0x97, '4', 0x97, '3', 0x97, '3'}}}, 0, {'4', '3', '3'}},
        {"both links, in the order they came",
         {{PeerPanel::FrontPanel, {0x8A, 0x0E}}, {PeerPanel::KeyBox, {0x97, 0x05}}, {PeerPanel::FrontPanel, {0x8A, 0x19}}},
         0,
         {0x0E, 0x05, 0x19}},
        {"behind a key the dispatcher has not taken yet", {{PeerPanel::KeyBox, {0x97, '1', 0x97, '2'}}}, 0x70,
         {0x70, '1', '2'}},
        {"a wall key in its turn", {{PeerPanel::KeyBox, {0x97, '1', 0xD0, 0x44, 0x97, '2'}}}, 0, {'1', 14, '2'}},
        {"a wall key behind a key not yet taken", {{PeerPanel::KeyBox, {0xD0, 0x13}}}, '5', {'5', 3}},
        {"a wall key outside the table queues nothing", {{PeerPanel::KeyBox, {0xD0, 0x99, 0x97, '7'}}}, 0, {'7'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_serial_input();
        // Set after the reset and before the feed, so that the new keys find the box occupied.
        // With 0x70 waiting, the first pass must still hand out 0x70, then '1', then '2'.
        Box_IR = c.waiting;
        for (const auto& [link, bytes] : c.sent) links.feed(link, bytes);
        EXPECT_EQ(keys_taken(), c.taken);
    }
    // Sixteen keys wait; the seventeenth typed before any is taken is dropped.
    reset_serial_input();
    // The keys are numbered 1 to 17, so the result shows which one was lost: 1 to 16 must come
    // back, and 17 must not.
    Bytes burst, want;
    for (uint8_t k = 1; k <= 17; k++) {
        burst.insert(burst.end(), {0x97, k});
        if (k <= 16) want.push_back(k);
    }
    links.feed(PeerPanel::KeyBox, burst);
    EXPECT_EQ(keys_taken(), want);
    // Dropping what was typed throws away the published key and those still waiting.
    reset_serial_input();
    // The wall key is queued as well, as remote key 14, so the drop has to clear keys from both
    // kinds of frame.
    links.feed(PeerPanel::KeyBox, {0x97, '1', 0x97, '2', 0xD0, 0x44});
    Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 1);
    EXPECT_EQ(Box_IR, '1');
    vexo_uart_drop_keys();
    // The key already published must go too, or the dispatcher would still act on '1' after the
    // drop.
    EXPECT_EQ(Box_IR, 0);
    EXPECT_EQ(keys_taken(), Bytes{});
}

// A key the dispatcher puts back is taken again before the keys that came after it; put back
// into a full queue, it stays and the newest key goes, as when a key comes to a full queue.
TEST(SerialLinks, AKeyPutBackIsTakenAgainFirst) {
    SerialLinks links;
    struct Case {
        const char* what;
        // A value of 17 means sixteen keys at once and one more after the first has been taken, so
        // that the queue is full when the key is put back.
        uint8_t typed;  // keys 1..typed
        Bytes taken;
    } cases[] = {
        {"two waiting behind it", 3, {1, 2, 3}},
        {"the queue full behind it", 17, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_serial_input();
        Bytes burst;
        // Capped at sixteen because the queue holds no more: a seventeenth sent now would be
        // dropped before the test could use it.
        for (uint8_t k = 1; k <= c.typed && k <= 16; k++) burst.insert(burst.end(), {0x97, k});
        links.feed(PeerPanel::KeyBox, burst);
        Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 1);
        ASSERT_EQ(Box_IR, 1);
        Box_IR = 0;
        if (c.typed > 16) links.feed(PeerPanel::KeyBox, {0x97, 17});  // fills the queue again
        // In the full case the queue holds 2 to 17 at this point. Putting 1 back in front pushes
        // out 17, which leaves 1 to 16.
        vexo_uart_key_again(1);
        EXPECT_EQ(keys_taken(), c.taken);
    }
}

TEST(SerialLinks, AFullTouchRingDropsMovesButNeverAPressOrARelease) {
    SerialLinks links;
    // Builds a short touch frame with y fixed at 20 and the high byte of x at 0, so x has to stay
    // below 256.
    const auto sample = [](uint8_t x, uint8_t state) { return Bytes{0x93, x, 0, 20, 0, state}; };
    struct Taken {
        uint16_t x;
        uint8_t state;
        bool operator==(const Taken&) const = default;
    };
    // Collects the samples the ring gives up, one a pass. Forty passes are more than its fifteen
    // places.
    const auto take_all = [] {
        std::vector<Taken> taken;
        for (int pass = 0; pass < 40; pass++) {
            Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 1);
            // Relies on a pass without a sample putting DataX back to 0xFFFF; otherwise the last
            // sample would be collected again on each remaining pass.
            if (DataX == 0xFFFF) continue;
            taken.push_back({DataX, (uint8_t)(DataFlag | DataFlag1 | DataFlag2)});
            // The state may be in any of the three flags and is read by OR-ing them. One left over
            // would mix into the next sample: 0x81 and 0x82 would read as 0x83.
            DataFlag = DataFlag1 = DataFlag2 = 0;
        }
        return taken;
    };
    struct Case {
        const char* what;
        std::vector<Taken> sent, taken;
    };
    // Two strokes of a pen, each a press, moves and a release, while nothing is taken.
    std::vector<Taken> strokes;
    // Each stroke has 14 samples: the press at index 0, moves at 1 to 12 and the release at 13.
    // The second stroke starts at index 14 and its x values begin at 100, so a sample tells which
    // stroke it belongs to.
    for (uint8_t s = 0; s < 2; s++) {
        const uint8_t base = (uint8_t)(100 * s);
        strokes.push_back({base, 0x81});
        for (uint8_t m = 1; m <= 12; m++) strokes.push_back({(uint16_t)(base + m), 0x82});
        strokes.push_back({(uint16_t)(base + 13), 0x84});
    }
    // The ring holds 15: the first stroke and the second's press fill it, the second's moves
    // are dropped, and its release takes the place of the first stroke's last move.
    std::vector<Taken> kept(strokes.begin(), strokes.begin() + 12);
    // Index 13 is the first release, 14 the second press and 27 the second release. Index 12, the
    // first stroke's last move, is the one that gave up its place: 12 samples and 3 make 15.
    kept.insert(kept.end(), {strokes[13], strokes[14], strokes[27]});
    std::vector<Taken> moves;
    for (uint8_t m = 0; m < 20; m++) moves.push_back({m, 0x82});
    const Case cases[] = {
        {"fifteen samples are all kept, oldest first", {moves.begin(), moves.begin() + 15},
         {moves.begin(), moves.begin() + 15}},
        {"moves beyond fifteen are dropped", moves, {moves.begin(), moves.begin() + 15}},
        {"two strokes stay apart", strokes, kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_serial_input();
        for (const Taken& t : c.sent) links.feed(PeerPanel::KeyBox, sample((uint8_t)t.x, t.state));
        const std::vector<Taken> taken = take_all();
        // Fatal on a mismatch, because the loop below uses the same index for both lists.
        ASSERT_EQ(taken.size(), c.taken.size());
        for (size_t i = 0; i < taken.size(); i++) {
            EXPECT_EQ(taken[i].x, c.taken[i].x) << i;
            EXPECT_EQ(taken[i].state, c.taken[i].state) << i;
        }
    }
}

TEST(SerialLinks, CommandBytesGoOutOneByOneAndTheKeyBoxAnswersItsQuery) {
    SerialLinks links;
    links.peer.set_box_sn(0x5A, 0xA5);
    // Counted before the query goes out, so the wait below sees just the answer: the 0x90 lead and
    // two data bytes, three in all.
    uint32_t taken = g_uart_bytes_taken[UART_KEY_BOX];
    UART_to_PIC(0x1A7);  // the low byte
    Write_COM2(0x81);
    Write_COM3(0x90);
    ASSERT_TRUE(links.peer.wait_for_received(PeerPanel::FrontPanel, 2, 2000));
    ASSERT_TRUE(links.peer.wait_for_received(PeerPanel::KeyBox, 1, 2000));
    EXPECT_EQ(links.peer.received(PeerPanel::FrontPanel), (Bytes{0xA7, 0x81}));
    EXPECT_EQ(links.peer.received(PeerPanel::KeyBox), (Bytes{0x90}));
    // The key box answers the query with its two bytes.
    ASSERT_TRUE(peer_wait_until([=] { return g_uart_bytes_taken[UART_KEY_BOX] >= taken + 3; }, 2000));
    Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 0);
    EXPECT_EQ(v(Box_SN, 2), (Bytes{0x5A, 0xA5}));
    EXPECT_EQ(com2_use_flag, 0);
    EXPECT_EQ(com3_use_flag, 0);
}

// Two threads write whole commands at once through the one writer, each to both ports: every
// command reaches its receiver whole, none inside another.
TEST(SerialLinks, AnotherThreadsCommandNeverFallsInsideACommand) {
    SerialLinks links(false);
    constexpr int ROUNDS = 10;
    // The commands share bytes on purpose: 0x81 and 0xB5 occur in both front-panel commands, and
    // 0xD8 in both key-box ones. A byte from the wrong command could therefore pass for a start,
    // which makes mixing show.
    const Bytes equaliser = {0xB5, 0x06, 0x71, 0x81}, volume = {0x81, 0xB5};
    const Bytes lights = {0xD8, 0x05}, code = {0xD6, 0xD8, 0x01, 0x02, 0x03};
    // Hands the whole command to the writer as one run, with a pause for each byte. The pauses
    // stretch a command over milliseconds, so the two threads really do compete for the port.
    const auto write = [](int port, const Bytes& command, unsigned pause_us) {
        std::vector<UartByte> run;
        for (uint8_t b : command) run.push_back({b, pause_us});
        vexo_uart_command(port, run);
    };
    std::thread other([&] {
        for (int i = 0; i < ROUNDS; i++) {
            write(UART_PORT_FRONT_PANEL, volume, 1000);
            write(UART_PORT_KEY_BOX, lights, 1000);
        }
    });
    for (int i = 0; i < ROUNDS; i++) {
        write(UART_PORT_FRONT_PANEL, equaliser, 2000);
        write(UART_PORT_KEY_BOX, code, 2000);
    }
    other.join();
    ASSERT_TRUE(links.peer.wait_for_commands(2 * ROUNDS, 5000));
    std::vector<Bytes> panel = links.peer.commands();
    // The two counts and the total belong together: ten of each and twenty overall leave no room
    // for a broken or extra command.
    EXPECT_EQ(std::count(panel.begin(), panel.end(), equaliser), ROUNDS);
    EXPECT_EQ(std::count(panel.begin(), panel.end(), volume), ROUNDS);
    EXPECT_EQ(panel.size(), 2u * ROUNDS);
    ASSERT_TRUE(links.peer.wait_for_received(PeerPanel::KeyBox, ROUNDS * (lights.size() + code.size()), 5000));
    const Bytes box = links.peer.received(PeerPanel::KeyBox);
    int whole = 0;
    // Walks the stream command by command. Only the byte at a command's start chooses what to
    // expect: 0xD8 means two bytes, anything else the five-byte code, whose own second byte is
    // 0xD8.
    for (size_t at = 0; at < box.size();) {
        const Bytes& c = box[at] == 0xD8 ? lights : code;
        ASSERT_LE(at + c.size(), box.size());
        ASSERT_EQ(Bytes(box.begin() + (long)at, box.begin() + (long)(at + c.size())), c) << "at byte " << at;
        at += c.size();
        whole++;
    }
    EXPECT_EQ(whole, 2 * ROUNDS);
    EXPECT_EQ(com2_use_flag, 0);
    EXPECT_EQ(com3_use_flag, 0);
}

TEST(SerialLinks, PortSpeedsFollowTheModeAndTheBasicSetting) {
    SerialLinks links(false);
    struct Case {
        int mode;
        char peripheral;
        PeerPanel::Link link;
        speed_t speed;
    } cases[] = {{2, '0', PeerPanel::FrontPanel, B19200}, {1, '2', PeerPanel::KeyBox, B9600},
                 {1, '3', PeerPanel::KeyBox, B57600}, {1, '1', PeerPanel::KeyBox, B19200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.peripheral);
        // Has to be set before Vexo_SetBoud, since the key-box speed depends on it: '1' gives
        // 19200, '2' 9600 and '3' 57600.
        g_basic_setting.peripheral_device = c.peripheral;
        Vexo_SetBoud(c.mode);
        // Terminal settings belong to the device, not to a descriptor, so a second open reads what
        // the machine set. O_NOCTTY keeps it from becoming the test's controlling terminal.
        int fd = open(links.peer.tty_path(c.link).c_str(), O_RDONLY | O_NOCTTY);
        ASSERT_GE(fd, 0);
        termios tio;
        ASSERT_EQ(tcgetattr(fd, &tio), 0);
        close(fd);
        EXPECT_EQ(cfgetospeed(&tio), c.speed);
        // Eight data bits, no parity, one stop bit. The next check wants line mode and echo off,
        // since a frame has no line ends and must not be sent back.
        EXPECT_EQ(tio.c_cflag & (CSIZE | PARENB | CSTOPB), (tcflag_t)CS8);
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
    }
    g_basic_setting.peripheral_device = 0;
}
