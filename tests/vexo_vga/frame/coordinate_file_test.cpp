/*
 * Checks the reader that fills the position tables of the touch pages from text with bracketed
 * sections. The first two tests hand text straight to vga_parse_coordinates; the last two call
 * ReadVGACoordinate, without a file and with the generated skin. The tables are globals, so the
 * fixture saves four of them, zeroes them before each test and copies them back afterwards.
 */
#include <cstring>

#include "tools/skin_layout.h"
#include "vexo_vga/frame/touch_fixture.h"

namespace {
class CoordinateFile : public TouchScreen {
protected:
    // The tables are the machine's own: later tests in this process read them as the layout left them.
    void SetUp() override {
        TouchScreen::SetUp();
        memcpy(number_, VGA_Number, sizeof number_);
        memcpy(singer_, VGA_Singer, sizeof singer_);
        memcpy(top_, VGA_Top, sizeof top_);
        memcpy(pip_, VGA_Pip_Position, sizeof pip_);
        memset(VGA_Number, 0, sizeof VGA_Number);
        memset(VGA_Singer, 0, sizeof VGA_Singer);
        memset(VGA_Top, 0, sizeof VGA_Top);
        memset(VGA_Pip_Position, 0, sizeof VGA_Pip_Position);
    }
    void TearDown() override {
        memcpy(VGA_Number, number_, sizeof number_);
        memcpy(VGA_Singer, singer_, sizeof singer_);
        memcpy(VGA_Top, top_, sizeof top_);
        memcpy(VGA_Pip_Position, pip_, sizeof pip_);
        TouchScreen::TearDown();
    }
    decltype(VGA_Number) number_;
    decltype(VGA_Singer) singer_;
    decltype(VGA_Top) top_;
    decltype(VGA_Pip_Position) pip_;
    static std::vector<short> row(short (*table)[4], int i) { return {table[i][0], table[i][1], table[i][2], table[i][3]}; }
};

TEST_F(CoordinateFile, NumbersAreDigitRunsOfAtMostFour) {
    struct Case {
        const char* line;
        std::vector<short> row;
    };
    // Digits past the fourth are dropped and do not start a new number: 12345 gives 1234 and the
    // next value is 6. A minus sign only separates, and line breaks do not end a row, so four
    // numbers spread over several lines fill one row.
    const Case cases[] = {{"12345,6,7,8", {1234, 6, 7, 8}},
                          {"-5 7 9 11", {5, 7, 9, 11}},
                          {"(100, 200)\t[x] 180,260", {100, 200, 0, 0}},  // a '[' ends the section
                          {"1\n\n2\n3 4", {1, 2, 3, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The third case writes only two numbers; without clearing, the 9 and 11 of the case
        // before would stay in its row.
        memset(VGA_Number, 0, sizeof VGA_Number);
        vga_parse_coordinates((std::string("[number]\n") + c.line + "\n").c_str());
        EXPECT_EQ(row(VGA_Number, 0), c.row);
    }
}

TEST_F(CoordinateFile, SectionsTakeTheirOwnRowsOnly) {
    std::string text = "junk before\n[singer]\n";
    for (int i = 0; i < 10; i++) text += std::to_string(i) + ",1,2,3\n";
    text += "[Number]\n9,9,9,9\n[top]\n1,2,3,4\n5,6,7,8\n[number]\n";  // top is short
    for (int i = 0; i < 10; i++) text += "7,7,7," + std::to_string(i) + "\n";
    // A marker in the first row that the short section leaves out: a parser that ran on would
    // write the first 7 of the next section over it.
    VGA_Top[2][0] = 77;
    vga_parse_coordinates(text.c_str());
    EXPECT_EQ(row(VGA_Singer, 7), (std::vector<short>{7, 1, 2, 3}));
    EXPECT_EQ(row(VGA_Top, 1), (std::vector<short>{5, 6, 7, 8}));
    EXPECT_EQ(VGA_Top[2][0], 77) << "a short section does not take the next one's numbers";
    EXPECT_EQ(row(VGA_Number, 0), (std::vector<short>{7, 7, 7, 0})) << "[Number] named no section";
    EXPECT_EQ(row(VGA_Number, 9), (std::vector<short>{7, 7, 7, 9}));
}

TEST_F(CoordinateFile, WithoutAFileTheTablesStayAndTheVideoWindowIsSet) {
    VGA_Top[0][0] = 5;
    CaptureFd out(1);
    EXPECT_EQ(ReadVGACoordinate(), -1);
    // The message may still sit in the stdio buffer, so it is flushed before the capture ends.
    // Only the tail is compared, as other output may come first.
    fflush(stdout);
    std::string said = out.finish();
    EXPECT_EQ(said.substr(said.size() - strlen("Read the Coordinate.txt failue\n")), "Read the Coordinate.txt failue\n");
    EXPECT_EQ(VGA_Top[0][0], 5);
    // SetUp zeroed this table, so the window was set by the call even though it returned -1; its
    // place and size depend on the skin setting.
    EXPECT_EQ(row(VGA_Pip_Position, 0), (std::vector<short>{425, 7, 400, 225}));
    g_SetupData.VGA_BG = 1;
    ReadVGACoordinate();
    EXPECT_EQ(row(VGA_Pip_Position, 0), (std::vector<short>{438, 7, 405, 232}));
}

TEST_F(CoordinateFile, TheGeneratedSkinPlacesWhatItsPicturesShow) {
    use_generated_skin();
    EXPECT_EQ(ReadVGACoordinate(), 0);
    skin::Box zero = skin::number_key(9), z = skin::spare_key(25), home = skin::common_button(0);
    // These rows hold left, top, right and bottom, whereas the video window above is a position
    // and a size.
    EXPECT_EQ(row(VGA_Number, 9), (std::vector<short>{(short)zero.l, (short)zero.t, (short)zero.r, (short)zero.b}));
    EXPECT_EQ(row(VGA_Spare, 25), (std::vector<short>{(short)z.l, (short)z.t, (short)z.r, (short)z.b}));
    EXPECT_EQ(row(VGA_FunctionButtons1, 0), (std::vector<short>{(short)home.l, (short)home.t, (short)home.r, (short)home.b}));
    EXPECT_EQ(VGA_Top[6][0], skin::element_place(6, 7).x);
    EXPECT_EQ(VGA_Top[6][1], skin::element_place(6, 7).y);
    // Only the order of the edges is checked here; a row still at zero would fail, since its left
    // and right are equal.
    EXPECT_GT(VGA_Main[1249][2], VGA_Main[1249][0]);
}
}  // namespace
