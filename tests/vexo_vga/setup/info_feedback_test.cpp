// The information feedback form: the request it builds, what it checks before sending, the
// cloud's answers, the pages of missing songs and the ways out.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include <openssl/evp.h>

#include "net/cloud/ftp_thread.h"
#include "platform/host/plat_clock.h"
#include "platform/peers/peer_cloud.h"
#include "tools/skin_guest_layout.h"
#include "tv_ui/text_convert.h"
#include "vexo_vga/setup/info_feedback_screen.h"
#include "vexo_vga/setup/setup_rig.h"

namespace {
namespace gl = guest_layout;

// A form record with the fields' texts pointing into test strings.
struct Form {
    // Value-initialised, so the song and singer rows start as empty strings and a case fills just
    // the rows it needs.
    vga_info_feedback_stru s{};
    std::string name, tel, addr, advice;
    Form(std::string n, std::string t, std::string a = "", std::string adv = "")
        : name(std::move(n)), tel(std::move(t)), addr(std::move(a)), advice(std::move(adv)) {}
    // The record with its fields' texts pointing at this form's strings.
    vga_info_feedback_stru* record() {
        // The pointers are set here and not in the constructor because a Form is moved into the
        // case list: a short string keeps its characters inside the object, so a pointer taken
        // earlier would dangle. The record is valid only while this form stays in place and its
        // strings are unchanged.
        s.name_text.text = name.data();
        s.tel_text.text = tel.data();
        s.addr_text.text = addr.data();
        s.suggestion.text = advice.data();
        return &s;
    }
};

// Gives the digest as 32 lower-case hex digits. Each snprintf writes two digits and a terminator
// that the next round overwrites, and the last terminator takes the 33rd byte.
std::string md5_hex(const std::string& text) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned len = 0;
    EVP_Digest(text.data(), text.size(), md, &len, EVP_md5(), nullptr);
    char hex[33];
    for (unsigned i = 0; i < 16; i++) snprintf(hex + 2 * i, 3, "%02x", md[i]);
    return hex;
}
}  // namespace

TEST(InfoFeedbackRequest, FieldsAndRowsAreEscapedAndAligned) {
    InitUCS2Conversion();
    strcpy(SN, "123456789");
    strcpy(wlanip, "10.1.2.3");
    // The serial number set in SN comes back as DriName, and the wlanip text as IP in each
    // expected string.
    const std::string head = "http://c/InfoFeedBack.svc/GetInfoFeedBack?DriName=123456789";
    struct Case {
        const char* what;
        Form form;
        // Rows go straight into the record's song and singer arrays, by row number, since the
        // constructor takes just the four single fields.
        std::vector<std::pair<int, std::pair<std::string, std::string>>> rows;  // row, song, singer
        std::string expect;
    };
    std::vector<Case> cases;
    cases.push_back({"name and telephone only", Form("A", "1"), {},
                     head + "&UName=A&UPhone=1&UAddress=&IP=10.1.2.3&Advise=&SongName=&SingerName="});
    // A row counts as used when either half is filled. The missing song still gets its bar, giving
    // "|" beside "A|", so both lists stay the same length.
    cases.push_back({"a singer without a song", Form("A", "1"), {{7, {"", "A"}}},
                     head + "&UName=A&UPhone=1&UAddress=&IP=10.1.2.3&Advise=&SongName=|&SingerName=A|"});
    // Rows 0 and 5 become entries one and two, "x|z|" and "y||". The second bar after y is the
    // empty singer of z; without it the pairing by position would be lost.
    cases.push_back({"rows in order, empty rows left out", Form("A", "1"), {{0, {"x", "y"}}, {5, {"z", ""}}},
                     head + "&UName=A&UPhone=1&UAddress=&IP=10.1.2.3&Advise=&SongName=x|z|&SingerName=y||"});
    cases.push_back({"characters that break a query", Form("A&B=C", "1+2", "#?", "50% \"ok\""), {},
                     head + "&UName=A%26B%3DC&UPhone=1%2B2&UAddress=%23%3F&IP=10.1.2.3&Advise=50%25%20%22ok%22"
                            "&SongName=&SingerName="});
    // Just the space is escaped, as %20. The bytes above 0x7F go out as they are.
    cases.push_back({"Chinese text keeps its UTF-8 bytes", Form("张 三", "1"), {},
                     head + "&UName=\xE5\xBC\xA0%20\xE4\xB8\x89&UPhone=1&UAddress=&IP=10.1.2.3&Advise=&SongName=&SingerName="});
    for (Case& c : cases) {
        for (const auto& [row, text] : c.rows) {
            strcpy(c.form.s.song_str[row], text.first.c_str());
            strcpy(c.form.s.singer_str[row], text.second.c_str());
        }
        cloud_query_stru q;
        // record() is called here, after the cases have settled in the vector, so its pointers
        // refer to the strings in their final place.
        ASSERT_EQ(info_feedback_request(c.form.record(), "http://c", &q), 0) << c.what;
        EXPECT_EQ(std::string(q.text), c.expect) << c.what;
    }
}

TEST(InfoFeedbackRequest, RefusesFieldsThatDoNotFitAndLeavesOffRowsThatDoNot) {
    InitUCS2Conversion();
    const std::string base = "http://" + std::string(90, 'h');
    // Every byte escaped: the four fields alone take 870 bytes of the 1023.
    Form full(std::string(20, '&'), std::string(20, '&'), std::string(50, '&'), std::string(200, '&'));
    cloud_query_stru q;
    // The base adds 97 bytes to the 870, and the path and parameter names about 100 more, which
    // passes 1023. A field is never cut short: the whole request is refused.
    EXPECT_EQ(info_feedback_request(full.record(), base.c_str(), &q), -1);

    // 180 escaped bytes take 540, so the fields fit but under 300 bytes remain for rows. At 11
    // bytes or more for a row such as "song000|" with "s0|", roughly two dozen of them get in.
    Form rows("A", "1", "", std::string(180, '&'));
    for (int r = 0; r < FEEDBACK_ROWS; r++) {
        snprintf(rows.s.song_str[r], sizeof rows.s.song_str[r], "song%03d", r);
        snprintf(rows.s.singer_str[r], sizeof rows.s.singer_str[r], "s%u", (unsigned)r % 1000);
    }
    // Too many rows is not an error, unlike fields that do not fit: the result is still 0 and the
    // list is shortened.
    ASSERT_EQ(info_feedback_request(rows.record(), base.c_str(), &q), 0);
    const std::string text = q.text;
    EXPECT_LT(text.size(), 1024u);
    // The first rows survive and the last is missing, so the cut falls at the end of the list.
    EXPECT_NE(text.find("&SongName=song000|song001|"), std::string::npos);
    EXPECT_EQ(text.find("song199"), std::string::npos);
    // As many singers as songs.
    const size_t singers = text.find("&SingerName=");
    ASSERT_NE(singers, std::string::npos);
    // Counts the bars in one stretch of the request. Equal counts in the two lists show that a row
    // is left off as a pair, never with its song kept and its singer dropped.
    const auto bars = [&](size_t from, size_t to) {
        return std::count(text.begin() + (long)from, text.begin() + (long)to, '|');
    };
    EXPECT_EQ(bars(text.find("&SongName="), singers), bars(singers, text.size()));
}

namespace {
class InfoFeedback : public SetupRig {
protected:
    // Built from the rig's root directory, which exists by then because the base class is
    // constructed first.
    PeerCloud peer{root.dir()};

    // The rig comes first, then the peer, then the host list and the screen. A failed assertion
    // here makes gtest skip the test body, though TearDown still runs. Login index 0 selects the
    // host slot that the failed-send test rewrites.
    void SetUp() override {
        SetupRig::SetUp();
        cloud_http_global_init();
        InitUCS2Conversion();
        ASSERT_EQ(peer.start(), 0);
        cloud_hosts_load();
        cloud_server_login_index = 0;
        strcpy(wlanip, "10.1.2.3");
        screen_stru scr{};
        init_info_feedback_screen_para(&scr);
        ASSERT_EQ(screen_push(&scr, nullptr), 0);
    }
    void TearDown() override {
        SetupRig::TearDown();
        peer.release();
        peer.stop();
    }
    static vga_info_feedback_stru* form() { return top<vga_info_feedback_stru>(); }
    static void type(textinput_stru& field, const char* text) { set_textinput_text(&field, const_cast<char*>(text)); }
    // A field with no text reads as "", so a cleared field compares equal whether it holds null or
    // an empty string.
    static std::string text(const textinput_stru& field) { return field.text != nullptr ? field.text : ""; }
    static std::string page_label() { return text_of(form()->page_label); }
    // Filters by service path, so other requests reaching the peer do not upset the counts. The
    // list grows over a test, and callers that loop compare with an earlier size.
    std::vector<std::string> feedback_requests() const {
        std::vector<std::string> out;
        for (const std::string& r : peer.requests())
            if (r.find("/InfoFeedBack.svc/") != std::string::npos) out.push_back(r);
        return out;
    }
};
}  // namespace

TEST_F(InfoFeedback, MissingNameOrTelephoneAsksForItAndSendsNothing) {
    struct Case {
        const char* name;
        const char* tel;
        // A pointer to member lets one loop check either field's own pop-up, and text is the index
        // of its message in Program_update.
        popup_label_stru vga_info_feedback_stru::*popup;
        int text;
    };
    const Case cases[] = {
        {"", "123", &vga_info_feedback_stru::name_pop, 24},
        {"A", "", &vga_info_feedback_stru::tel_pop, 25},
    };
    for (const Case& c : cases) {
        // Both fields are typed in each round because the same form stays open: the second case
        // has to replace the "123" left by the first with an empty telephone.
        type(form()->name_text, c.name);
        type(form()->tel_text, c.tel);
        tap(gl::kFbSubmit);
        EXPECT_EQ(popup_text(form()->*c.popup), Program_update[c.text]) << c.name;
        tap(gl::kFbAdvice);  // the next press hides it
        EXPECT_EQ(popup_text(form()->*c.popup), "");
    }
    EXPECT_TRUE(feedback_requests().empty());
}

TEST_F(InfoFeedback, AcceptedFormIsEmptiedOnTheSamePage) {
    tap(gl::kFbNext);
    tap(gl::kFbNext);
    ASSERT_EQ(page_label(), "3/100");
    // Each page shows two rows, so the second field on page 3 is row (3 - 1) * 2 + 1 = 5, the one
    // checked below in song_str.
    type(form()->song_text[1], "Song");
    type(form()->name_text, "A&B=C");
    type(form()->tel_text, "555");
    type(form()->suggestion, "more songs");
    peer.answer("/InfoFeedBack.svc/GetInfoFeedBack", 1, {});
    tap(gl::kFbSubmit);
    EXPECT_EQ(popup_text(form()->tip_pop), Program_update[26]);
    ASSERT_EQ(feedback_requests().size(), 1u);
    const std::string sent = feedback_requests()[0];
    EXPECT_NE(sent.find("UName=A%26B%3DC&UPhone=555"), std::string::npos) << sent;
    EXPECT_NE(sent.find("&SongName=Song|&SingerName=|&Signature="), std::string::npos) << sent;
    // Signed over the text as sent.
    const size_t q = sent.find('?'), sig = sent.find("&Signature=");
    // "&Signature=" is 11 characters long, so the digest starts at sig + 11. The signed text runs
    // from after the '?' up to that '&', with the escapes already in it.
    EXPECT_EQ(sent.substr(sig + 11), md5_hex(sent.substr(q + 1, sig - q - 1)));
    for (const textinput_stru* f : {&form()->name_text, &form()->tel_text, &form()->suggestion, &form()->song_text[1]})
        EXPECT_EQ(text(*f), "");
    // The stored row must be emptied as well as the visible field, or the song would come back
    // when the page is shown again.
    EXPECT_EQ(form()->song_str[5][0], '\0');
    EXPECT_EQ(page_label(), "3/100");
}

TEST_F(InfoFeedback, RefusedOrFailedSendKeepsTheForm) {
    struct Case {
        const char* what;
        long long state;
        PeerCloud::Fault fault;
        const char* advice;
        size_t sent;
    };
    const std::string long_advice(200, '&');
    const Case cases[] = {
        {"answer 0", 0, PeerCloud::Fault::None, "hello", 1},
        {"server error", 1, PeerCloud::Fault::ServerError, "hello", 1},
        {"advice too long to fit", 1, PeerCloud::Fault::None, long_advice.c_str(), 0},
    };
    for (const Case& c : cases) {
        // Requests from earlier rounds stay in the peer's list, so the round is judged by the
        // difference.
        const size_t before = feedback_requests().size();
        // Escaped, the longest fields take 870 bytes: with a long host name they leave no room.
        const std::string base = peer.base_url(0) + (c.sent == 0 ? "/" + std::string(70, 'p') : "");
        snprintf(cloud_server_domain[0], sizeof cloud_server_domain[0], "%s", base.c_str());
        // In the last case the peer is set to accept with no fault, so the error message can come
        // only from the request not fitting. Both settings are renewed in each round, which keeps
        // the server error out of the next one.
        peer.answer("/InfoFeedBack.svc/GetInfoFeedBack", c.state, {});
        peer.set_fault("/InfoFeedBack.svc/GetInfoFeedBack", c.fault);
        type(form()->name_text, std::string(20, '&').c_str());
        type(form()->tel_text, std::string(20, '&').c_str());
        type(form()->addr_text, std::string(50, '&').c_str());
        type(form()->suggestion, c.advice);
        tap(gl::kFbSubmit);
        EXPECT_EQ(popup_text(form()->tip_pop), Program_update[27]) << c.what;
        EXPECT_EQ(feedback_requests().size() - before, c.sent) << c.what;
        EXPECT_EQ(text(form()->suggestion), c.advice) << c.what;
        EXPECT_EQ(text(form()->addr_text), std::string(50, '&')) << c.what;
    }
}

// The cloud takes the request and never answers: the call gives up at its time-out on the
// platform clock, "Send error" shows and the form is kept for another try.
TEST_F(InfoFeedback, ACloudThatNeverAnswersTimesOutAndKeepsTheForm) {
    peer.set_fault("/InfoFeedBack.svc/GetInfoFeedBack", PeerCloud::Fault::Stall);
    type(form()->name_text, "A");
    type(form()->tel_text, "555");
    type(form()->suggestion, "hello");
    // Once the request is in, the clock runs past the reply's time-out.
    const size_t before = peer.requests().size();
    // The tap does not return until the call gives up, so another thread has to move the clock. It
    // waits for the request first; time advanced before that would not count against the reply.
    std::thread clock([&] {
        if (peer.wait_for_requests(before + 1, 20000)) plat_clock_advance_us(31 * 1000000ull);
    });
    tap(gl::kFbSubmit);
    // Joined before the checks, since destroying a thread that is still joinable ends the program.
    clock.join();
    EXPECT_EQ(feedback_requests().size(), 1u);
    EXPECT_EQ(popup_text(form()->tip_pop), Program_update[27]);
    EXPECT_EQ(text(form()->name_text), "A");
    EXPECT_EQ(text(form()->suggestion), "hello");
}

TEST_F(InfoFeedback, PagesStopAtBothEndsAndSelectTheFirstSongField) {
    // Selecting the name first makes the next checks meaningful: Prev on page 1 changes no page,
    // yet it must still move the selection to the first song field.
    tap(gl::kFbName);
    tap(gl::kFbPrev);
    EXPECT_EQ(page_label(), "1/100");
    EXPECT_EQ(form()->selected_input, &form()->song_text[0]);
    EXPECT_EQ(form()->name_text.select_flag, 0);
    type(form()->song_text[0], "first");
    // 99 presses reach page 100 from page 1; the other 21 must change nothing. The 99 steps back
    // below then land exactly on page 1.
    for (int i = 0; i < 120; i++) tap(gl::kFbNext);
    EXPECT_EQ(page_label(), "100/100");
    EXPECT_EQ(form()->selected_input, &form()->song_text[0]);
    EXPECT_STREQ(form()->song_str[0], "first");
    for (int i = 0; i < 99; i++) tap(gl::kFbPrev);
    EXPECT_EQ(text(form()->song_text[0]), "first");
}

TEST_F(InfoFeedback, TapOutsideClosesAndRestoresThePage) {
    type(form()->name_text, "A");
    // 9 is a press and 8 a release; the form closes after both have fallen outside the panel.
    pass(20, 20, 9);
    pass(20, 20, 8);
    EXPECT_EQ(cur_screen_ptr, nullptr);
    // The back buffer is 1280 pixels to a row, so this is the pixel at the panel's centre, which
    // must show the page again.
    EXPECT_EQ(back()[(size_t)gl::kFbPanel.cy() * 1280 + gl::kFbPanel.cx()], PAGE);
}

TEST_F(InfoFeedback, PressInsideReleaseInsideStays) {
    pass(gl::kFbPanel.x + 10, gl::kFbPanel.y + 300, 9);
    pass(gl::kFbPanel.x + 12, gl::kFbPanel.y + 300, 8);
    EXPECT_NE(form(), nullptr);
    snapshot("info_feedback.png");
}
