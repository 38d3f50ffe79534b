// The skins' label tables against the machine's own texts: a control that opens a page says
// that page's title, in each language, and every control of a page has its label.
#include <gtest/gtest.h>
#include <iconv.h>
#include <set>
#include <string>

#include "strings/vexo_all_strings.h"
#include "tools/skin_labels.h"
#include "tools/skin_layout.h"

namespace {
// A text of the machine (GBK) in UTF-8, as the generators write their labels.
std::string utf8(const char* gbk) {
    iconv_t cd = iconv_open("UTF-8", "GBK");
    std::string in(gbk), out(in.size() * 3 + 4, '\0');
    char* i = in.data();
    char* o = out.data();
    size_t il = in.size(), ol = out.size();
    const size_t r = iconv(cd, &i, &il, &o, &ol);
    iconv_close(cd);
    EXPECT_NE(r, (size_t)-1) << gbk;
    out.resize(out.size() - ol);
    return out;
}

// Rows of a section of the classic skin's coordinate file.
int section_rows(const std::string& name) {
    const std::string text = skin::coordinate_text(), head = "[" + name + "]\n";
    size_t at = text.find(head);
    if (at == std::string::npos) return -1;
    at += head.size();
    int rows = 0;
    for (; at < text.size() && text[at] != '['; at = text.find('\n', at) + 1) rows++;
    return rows;
}
}  // namespace

TEST(SkinLabels, ClassicCategoryElementsSayTheTitlesOfWhatTheyOpen) {
    const char* const sections[8] = {"", "singer", "language", "lang1", "advance", "songtype", "dance", "top"};
    for (int page = 1; page <= 7; page++) {
        const skin::CategoryPage& p = skin::kCategoryPages[page];
        EXPECT_EQ(p.elements, section_rows(sections[page])) << sections[page];
        for (int i = 0; i < p.elements; i++) {
            const int row = skin::kCategoryTitleRows[page][i];
            ASSERT_GE(row, 0) << sections[page] << " element " << i;
            for (int lang = 0; lang < 3; lang++)
                EXPECT_EQ(p.labels[i][lang], utf8(g_VGA_String_Tip[row][lang])) << sections[page] << " element " << i;
        }
    }
    for (int k = 0; k < 5; k++)
        for (int lang = 0; lang < 3; lang++)
            EXPECT_EQ(skin::kMainItems[k][lang], utf8(g_VGA_String_Tip[skin::kMainItemTitleRows[k]][lang])) << k;
}

TEST(SkinLabels, CarouselIconsOfTheThreeDSkinSayThePagesTheyOpen) {
    // Icon order: dance, special, song names, singers, fans, charts, new songs.
    const char* const* titles[7] = {facier_string[0], tese_string[20], song_name[10], singers_string[0],
                                    facier_string[3], g_VGA_String_Tip[46], facier_string[4]};
    for (int i = 0; i < 7; i++)
        for (int lang : {0, 2}) EXPECT_EQ(skin::kCarouselIcons[i][lang], utf8(titles[i][lang])) << "icon " << i;
}

// Both skins' bars: every picture named, no two alike, and a state picture says what a tap
// does in that state (paused: play; muted: unmute), the same words on both skins.
TEST(SkinLabels, BarButtonsAreNamedAndTheirStatePicturesAgree) {
    for (int lang = 0; lang < 4; lang++) {
        std::set<std::string> seen;
        for (int i = 0; i < 19; i++) {
            EXPECT_STRNE(skin::kBarButtons[i][lang], "") << i;
            EXPECT_TRUE(seen.insert(skin::kBarButtons[i][lang]).second) << skin::kBarButtons[i][lang];
        }
    }
    for (int lang = 0; lang < 3; lang++) {
        EXPECT_STREQ(skin::kBarButtons[1][lang], skin::kCommonCaptions[1][lang]);   // playing: pause
        EXPECT_STREQ(skin::kBarButtons[15][lang], skin::kResumeCaption[lang]);      // paused: play
        EXPECT_STREQ(skin::kBarButtons[2][lang], skin::kCommonCaptions[3][lang]);   // sound on: mute
        EXPECT_STREQ(skin::kBarButtons[16][lang], skin::kUnmuteCaption[lang]);      // muted: unmute
        EXPECT_STREQ(skin::kBarButtons[4][lang], skin::kLeftChannelCaption[lang]);  // left channel
        EXPECT_STRNE(skin::kResumeCaption[lang], skin::kCommonCaptions[1][lang]);
        EXPECT_STRNE(skin::kUnmuteCaption[lang], skin::kCommonCaptions[3][lang]);
    }
}

// The classic bar's ordered-songs button opens the page whose title begins with its word, in each
// language, and says in English what the 3-D bar's button says.
TEST(SkinLabels, TheClassicBarsOrderedSongsButtonSaysThePageItOpens) {
    for (int lang = 0; lang < 3; lang++) {
        const std::string button = skin::kCommonCaptions[5][lang], title = utf8(g_VGA_String_Tip[54][lang]);
        EXPECT_EQ(title.rfind(button, 0), 0u) << button << " opens " << title;
    }
    EXPECT_STREQ(skin::kCommonCaptions[5][2], skin::kBarButtons[13][2]);
}

// The 3-D skin's song page tabs, special categories and second-tab cards say the titles the
// machine shows for what they open (simplified and English; the traditional pictures carry the
// converted characters of the simplified text).
TEST(SkinLabels, ThreeDTabsCategoriesAndCardsSayTheTitlesOfWhatTheyOpen) {
    for (int lang : {0, 2}) {
        for (int i = 0; i < 10; i++) EXPECT_EQ(skin::kLanguageTabs[i][lang], utf8(song_name[i][lang])) << "tab " << i;
        for (int i = 0; i < 20; i++)
            EXPECT_EQ(skin::kSpecialCategories[i][lang], utf8(tese_string[i][lang])) << "category " << i;
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(skin::kFeaturedCards[i][lang], utf8(facier_string[7 + i][lang])) << "card " << i;
    }
}

// The main page's third tab opens the HD songs page and says its title; every traditional word
// of the main tabs and the cloud categories is in traditional characters (BIG5 has no
// simplified-only one such as 电).
bool in_big5(const std::string& utf8_text) {
    iconv_t cd = iconv_open("BIG5", "UTF-8");
    std::string in(utf8_text), out(in.size() * 2 + 4, '\0');
    char* i = in.data();
    char* o = out.data();
    size_t il = in.size(), ol = out.size();
    const bool converted = iconv(cd, &i, &il, &o, &ol) != (size_t)-1;
    iconv_close(cd);
    return converted;
}
TEST(SkinLabels, ThreeDMainTabsNameTheirPagesAndTheTraditionalWordsAreTraditional) {
    for (int lang : {0, 2}) EXPECT_EQ(skin::kMainTabs[2][lang], utf8(facier_string[6][lang]));
    for (const auto& words : skin::kMainTabs) EXPECT_TRUE(in_big5(words[1])) << words[1];
    for (const auto& words : skin::kCloudCategories) EXPECT_TRUE(in_big5(words[1])) << words[1];
    EXPECT_FALSE(in_big5("电影"));
}
