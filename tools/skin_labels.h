// What each control of the generated touch skins says, one table per page, in the machine's own
// words: where the machine names a control in its text tables (the titles of the classic pages,
// the 3-D skin's titles) the label is that text, so a guest reads on the control what the page
// it opens is called. Columns: simplified Chinese, traditional Chinese, English (and German
// for the 3-D packs that have a German variant, the English text where the machine has none).
// The skin generators draw from these tables; tests/tools checks them against the machine's.
#pragma once
#include <string>

namespace skin {

using Label = const char* const[3];

// ---- the classic skin ----

// The main page's five items in item order: song name, singer, language, advanced, charts
// (titles 9, 0, 10, 23 and 46 of the classic page titles).
inline const char* const kMainItems[5][3] = {{"歌名点歌", "歌名點歌", "Song Name"},
                                             {"歌星点歌", "歌星點歌", "Singer"},
                                             {"语种点歌", "語種點歌", "Language"},
                                             {"高级点歌", "高級點歌", "Advanced"},
                                             {"排行榜", "排行榜", "Hit Songs"}};

// The main page's mode button: each tap shows the five items another way (turning carousel,
// moving path, still path).
inline const char* const kMainModeButton[3] = {"切换显示", "切換顯示", "Switch view"};

// The category pages' elements, page number 1..7 of the element animation: the label of
// element i, which is the title of the list or page it opens.
struct CategoryPage {
    int elements;
    const char* const (*labels)[3];
};
inline const char* const kSingerCategories[8][3] = {
    {"大陆男星", "大陸男星", "C.N Male"},     {"大陆女星", "大陸女星", "C.N Female"},
    {"港台男星", "港臺男星", "H&T Male"},     {"港台女星", "港臺女星", "H&T Female"},
    {"海外男星", "海外男星", "More Male"},    {"海外女星", "海外女星", "More Female"},
    {"团体歌星", "團體歌星", "Group"},        {"全部歌星", "全部歌星", "All"}};
// The language page: eight languages, then the other-languages page.
inline const char* const kLanguageElements[9][3] = {
    {"国语", "國語", "Chinese"},       {"粤语", "粵語", "Cantonese"}, {"闽南语", "閩南語", "Minnan"},
    {"英语", "英語", "English"},       {"马来语", "馬來語", "Malaysia"}, {"韩语", "韓語", "Korean"},
    {"越南语", "越南語", "Vietnamese"}, {"柬埔寨语", "柬埔寨語", "Cambodian"}, {"其他语种", "其他語種", "Others"}};
inline const char* const kOtherLanguageElements[3][3] = {
    {"印度语", "印度語", "Indian"}, {"日语", "日語", "Japanese"}, {"印尼语", "印尼語", "Indonesia"}};
// Favourites, the song-type page, the movie list, the dance page.
inline const char* const kAdvancedElements[4][3] = {{"我的收藏", "我的收藏", "One Night"},
                                                    {"特色歌曲", "特色歌曲", "Feature"},
                                                    {"电影金曲", "電影金曲", "Movies"},
                                                    {"舞曲", "舞曲", "Dance"}};
inline const char* const kSongTypeElements[8][3] = {
    {"合唱歌曲", "合唱歌曲", "Chorus"},   {"生日歌曲", "生日歌曲", "Birthday"},  {"小品", "小品", "Opuscul."},
    {"革命歌曲", "革命歌曲", "Revolut."}, {"怀旧金曲", "懷舊金曲", "Oldie"},     {"喜庆歌曲", "喜慶歌曲", "Celebra."},
    {"戏曲", "戲曲", "Opera"},            {"儿童歌曲", "兒童歌曲", "Children's"}};
inline const char* const kDanceElements[8][3] = {
    {"流行舞曲", "流行舞曲", "Hit Dance"}, {"迪斯科", "迪斯科", "Disco"},     {"恰恰", "恰恰", "Chacha"},
    {"布鲁斯", "布魯斯", "Blues"},         {"探戈", "探戈", "Tango"},         {"华尔兹", "華爾茲", "Waltz"},
    {"吉特巴", "吉特巴", "Jitterbug"},     {"慢迪斯科", "慢迪斯科", "Slow Disco"}};
inline const char* const kChartElements[7][3] = {
    {"国语排行", "國語排行", "Chinese Top"}, {"粤语排行", "粵語排行", "Canton Top"},
    {"闽南语排行", "閩南語排行", "Minnan Top"}, {"英语排行", "英語排行", "English Top"},
    {"日语排行", "日語排行", "Japan Top"},   {"新歌排行", "新歌排行", "New Song"},
    {"总排行", "總排行", "All Top"}};
// Pages 1..7 (index 0 unused): singer, language, other languages, advanced, song type, dance,
// chart; the counts are the pages' element counts.
inline const CategoryPage kCategoryPages[8] = {{0, nullptr},
                                               {8, kSingerCategories},
                                               {9, kLanguageElements},
                                               {3, kOtherLanguageElements},
                                               {4, kAdvancedElements},
                                               {8, kSongTypeElements},
                                               {8, kDanceElements},
                                               {7, kChartElements}};
// The titles of the classic page titles table these labels repeat, page by page (-1: none).
inline const int kCategoryTitleRows[8][9] = {{-1},
                                             {1, 2, 3, 4, 5, 6, 7, 8, -1},
                                             {11, 12, 13, 14, 20, 16, 17, 18, 22},
                                             {19, 15, 21, -1},
                                             {25, 27, 36, 37, -1},
                                             {28, 29, 30, 31, 32, 33, 34, 35, -1},
                                             {38, 39, 40, 41, 42, 43, 44, 45, -1},
                                             {47, 48, 49, 50, 51, 52, 53, -1}};
inline const int kMainItemTitleRows[5] = {9, 0, 10, 23, 46};
// The short form the turning items carry: the first two characters ("歌名", "歌星", ...), the
// whole English word.
inline std::string main_item_short(int k, int lang) {
    return lang == 2 ? kMainItems[k][2] : std::string(kMainItems[k][lang]).substr(0, 6);
}

// The common bar, item order: replay, pause, next song, mute, vocal channel, ordered songs,
// Others, main page, volume down, volume up. A button shows what a tap does.
inline const char* const kCommonCaptions[10][3] = {
    {"重唱", "重唱", "Replay"}, {"暂停", "暫停", "Pause"}, {"切歌", "切歌", "Next"},  {"静音", "靜音", "Mute"},
    {"伴唱", "伴唱", "Vocal"},  {"已点", "已點", "Ordered"}, {"其他", "其他", "More"},  {"主页", "主頁", "Home"},
    {"音量-", "音量-", "Vol-"}, {"音量+", "音量+", "Vol+"}};
// Item 1 while paused (its tap resumes) and item 3 while muted (its tap unmutes); while the song
// plays and the sound is on, the items show their captions above.
inline const char* const kResumeCaption[3] = {"播放", "播放", "Play"};
inline const char* const kUnmuteCaption[3] = {"取消静音", "取消靜音", "Unmute"};
// Item 4's label while the vocal channel is the left one.
inline const char* const kLeftChannelCaption[3] = {"左声道", "左聲道", "L Track"};

// ---- the 3-D skin ----

// The main carousel's seven icons in icon order: dance, special, song names, singers, fans,
// charts, new songs (the titles of the pages they open).
inline const char* const kCarouselIcons[7][4] = {
    {"舞曲精华", "舞曲精華", "Dance", "Tanz"},         {"特色点歌", "特色點歌", "Special", "Spezial"},
    {"歌名点歌", "歌名點歌", "Title", "Titel"},        {"歌星点歌", "歌星點歌", "Singers", "Interpreten"},
    {"发烧友点歌", "發燒友點歌", "Fan Picks", "Fan-Tipps"},{"排行榜", "排行榜", "Hit Songs", "Hitliste"},
    {"新歌点歌", "新歌點歌", "New Songs", "Neue Lieder"}};

// The common icon bar's nineteen pictures: buttons 0..14, then the alternatives drawn in a
// button's place (15 pause while paused, 16 mute while muted, 17 never drawn, 18 the vocal
// channel unless it is the left one).
inline const char* const kBarButtons[19][4] = {
    {"视频", "視頻", "Video", "Video"},          {"暂停", "暫停", "Pause", "Pause"},
    {"静音", "靜音", "Mute", "Stumm"},           {"重唱", "重唱", "Replay", "Neu"},
    {"左声道", "左聲道", "L Track", "Kanal L"},{"切歌", "切歌", "Next", "Weiter"},
    {"音量-", "音量-", "Vol-", "Leiser"},        {"音量+", "音量+", "Vol+", "Lauter"},
    {"主页", "主頁", "Home", "Start"},           {"调音", "調音", "Sound", "Klang"},
    {"场景", "場景", "Scene", "Szene"},          {"服务", "服務", "Service", "Service"},
    {"删歌", "刪歌", "Delete", "Löschen"},       {"已点", "已點", "Ordered", "Bestellt"},
    {"下载", "下載", "Downloads", "Downloads"},  {"播放", "播放", "Play", "Abspielen"},
    {"取消静音", "取消靜音", "Unmute", "Ton an"}, {"音量", "音量", "Volume", "Lautstärke"},
    {"原伴唱", "原伴唱", "Vocal", "Gesang"}};

// The song list page's language tabs, tab order (the last one lists every song; the titles
// the page shows for them).
inline const char* const kLanguageTabs[10][4] = {
    {"国语", "國語", "Chinese", "Mandarin"},    {"粤语", "粵語", "Cantonese", "Kantonesisch"},
    {"闽南语", "閩南語", "Hokkien", "Hokkien"}, {"英语", "英語", "English", "Englisch"},
    {"日语", "日語", "Japanese", "Japanisch"},  {"韩语", "韓語", "Korean", "Koreanisch"},
    {"柬埔寨", "柬埔寨", "Cambodian", "Khmer"}, {"舞曲", "舞曲", "Dance", "Tanz"},
    {"其它", "其它", "Other", "Andere"},        {"全部", "全部", "All", "Alle"}};

// The special categories page's twenty categories in picture order (the titles of the lists
// they open).
inline const char* const kSpecialCategories[20][4] = {
    {"普鲁士", "普魯士", "Prussia", "Preußisch"},         {"恰恰", "恰恰", "Chacha", "Cha-Cha"},
    {"怀旧情怀", "懷舊情懷", "Classics", "Oldies"},       {"吉特巴", "吉特巴", "Jitterbug", "Jitterbug"},
    {"儿童歌曲", "兒童歌曲", "Children", "Kinderlieder"}, {"相声小品", "相聲小品", "Opusculum", "Sketche"},
    {"慢摇吧", "慢搖吧", "Slow roll", "Slow Rock"},       {"探戈", "探戈", "Tango", "Tango"},
    {"女人心情房", "女人心情房", "Women's Love", "Sängerinnen"}, {"生日", "生日", "Birthday", "Geburtstag"},
    {"的士高", "的士高", "Disco", "Disco"},               {"流行线上", "流行線上", "Pop", "Pop"},
    {"华尔兹", "華爾茲", "Waltz", "Walzer"},              {"戏剧欣赏", "戲劇欣賞", "Opera", "Oper"},
    {"新歌鲜唱", "新歌鮮唱", "New Songs", "Neue Lieder"}, {"情歌对唱", "情歌對唱", "Antiphonal Songs", "Duette"},
    {"革命歌曲", "革命歌曲", "Revolution", "Revolution"}, {"热舞串烧", "熱舞串燒", "Dance songs", "Tanzmix"},
    {"歌名歌曲", "歌名歌曲", "Song", "Alle Lieder"},      {"男人客栈", "男人客棧", "Men's Love", "Sänger"}};

// The main page's tabs: home, picks, the HD songs page (its title) and the cloud page.
inline const char* const kMainTabs[4][4] = {{"主页", "主頁", "Home", "Start"},
                                            {"精选", "精選", "Picks", "Auswahl"},
                                            {"高清点歌", "高清點歌", "HD Song", "HD-Lieder"},
                                            {"云端", "雲端", "Cloud", "Cloud"}};

// The cloud song page's eleven categories.
inline const char* const kCloudCategories[11][4] = {
    {"新歌", "新歌", "New Song", "Neu"},        {"国语", "國語", "Chinese", "Chinesisch"},
    {"粤语", "粵語", "Cantonese", "Kantonesisch"}, {"闽南语", "閩南語", "Hokkien", "Hokkien"},
    {"英语", "英語", "English", "Englisch"},    {"日语", "日語", "Japanese", "Japanisch"},
    {"韩语", "韓語", "Korean", "Koreanisch"},    {"舞曲", "舞曲", "Dance", "Tanz"},
    {"电影", "電影", "Film", "Film"},            {"其它", "其它", "Other", "Andere"},
    {"全部", "全部", "All", "Alle"}};

// The main page's second tab, its three cards in icon order (the titles of the lists they open).
inline const char* const kFeaturedCards[3][4] = {{"我是歌手", "我是歌手", "I'm Singer", "Ich bin Sänger"},
                                                 {"中国好声音", "中國好聲音", "CN Voice", "CN Voice"},
                                                 {"我为歌狂", "我為歌狂", "Crazy about song", "Verrückt nach Liedern"}};

// The chart page's nine discs, chart code '1'..'9', each named by the chart its list holds: the
// language charts, the new songs, the duets, the other languages and the overall chart.
inline const char* const kChartDiscs[9][4] = {
    {"国语排行", "國語排行", "Chinese Top", "Mandarin-Charts"},
    {"粤语排行", "粵語排行", "Cantonese Top", "Kantonesisch-Charts"},
    {"闽南语排行", "閩南語排行", "Hokkien Top", "Hokkien-Charts"},
    {"英语排行", "英語排行", "English Top", "Englisch-Charts"},
    {"日语排行", "日語排行", "Japanese Top", "Japanisch-Charts"},
    {"新歌排行", "新歌排行", "New songs Top", "Neue Lieder"},
    {"情歌对唱排行", "情歌對唱排行", "Duets Top", "Duett-Charts"},
    {"其他语种排行", "其他語種排行", "Other languages Top", "Andere Sprachen"},
    {"总排行", "總排行", "All Top", "Gesamt-Charts"}};
}  // namespace skin
