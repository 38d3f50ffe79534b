// Title and tip texts of the 3-D skin: three columns (simplified, traditional, English). The
// traditional column holds the simplified GBK text; the touch renderers convert it to BIG5.
#include "strings/vexo_all_strings.h"

#define SAME(zh, en) {zh, zh, en}

const char* const song_name[11][3] = {
    SAME("国语", "Chinese"),   SAME("粤语", "Cantonese"), SAME("闽南语", "Hokkien"), SAME("英语", "English"),
    SAME("日语", "Japanese"),  SAME("韩语", "Korean"),    SAME("柬埔寨", "Cambodian"), SAME("舞曲", "Dance"),
    SAME("其它", "Other"),     SAME("全部", "All"),       SAME("歌名点歌", "Title"),
};

const char* const singers_string[2][3] = {SAME("歌星点歌", "Singers"), SAME("乐队组合", "Group")};

const char* const tese_string[21][3] = {
    SAME("普鲁士", "Prussia"),        SAME("恰恰", "Chacha"),          SAME("怀旧情怀", "Classics"),
    SAME("吉特巴", "Jitterbug"),      SAME("儿童歌曲", "Children"),    SAME("相声小品", "Opusculum"),
    SAME("慢摇吧", "Slow roll"),      SAME("探戈", "Tango"),           SAME("女人心情房", "Women's Love"),
    SAME("生日", "Birthday"),         SAME("的士高", "Disco"),         SAME("流行线上", "Pop"),
    SAME("华尔兹", "Waltz"),          SAME("戏剧欣赏", "Opera"),       SAME("新歌鲜唱", "New Songs"),
    SAME("情歌对唱", "Antiphonal Songs"), SAME("革命歌曲", "Revolution"), SAME("热舞串烧", "Dance songs"),
    SAME("歌名歌曲", "Song"),         SAME("男人客栈", "Men's Love"),  SAME("特色点歌", "Special"),
};

const char* const facier_string[18][3] = {
    SAME("舞曲精华", "Dance"),        SAME("电影精选", "Movie"),        SAME("戏曲欣赏", "Opera"),
    SAME("发烧友点歌", "Fan Picks"),  SAME("新歌点歌", "New Songs"),    SAME("反查", "Reverse Search"),
    SAME("高清点歌", "HD Song"),      SAME("我是歌手", "I'm Singer"),   SAME("中国好声音", "CN Voice"),
    SAME("我为歌狂", "Crazy about song"), SAME("歌曲录音", "Record Song"), SAME("云端下载", "Cloud"),
    SAME("最美和声", "Duets"),        SAME("蒙面歌王", "Masked king"),  SAME("梦想星搭档", "Dream partner"),
    SAME("中国好歌曲", "Song of china"), SAME("全能星战", "Celebrity Battle"), SAME("军旅歌曲", "song of soldier"),
};

const char* const dace_string[8][3] = {
    SAME("热舞串烧", "Dance songs"), SAME("的士高", "Disco"), SAME("恰恰", "Chacha"),   SAME("普鲁士", "Prussia"),
    SAME("探戈", "Tango"),           SAME("华尔兹", "Waltz"), SAME("吉特巴", "Jitterbug"), SAME("慢摇吧", "Slow roll"),
};

const char* const cloud_song_name[11][3] = {
    SAME("新歌", "New Song"), SAME("国语", "Chinese"),  SAME("粤语", "Cantonese"), SAME("闽南语", "Hokkien"),
    SAME("英语", "English"),  SAME("日语", "Japanese"), SAME("韩语", "Korean"),    SAME("舞曲", "Dance"),
    SAME("电影", "Film"),     SAME("其它", "Other"),    SAME("全部", "All"),
};

const char* const VGA_3th_Ad_string[4][3] = {
    SAME("优惠活动", "Promotion"),
    SAME("会员信息", "Member"),
    SAME("公司信息", "Company"),
    SAME("商品资讯", "Commodity"),
};

// Rows 10, 13, 14 and 22 are shown by no page of this machine and stay empty.
const char* const VGA_3th_other_string[31][3] = {
    SAME("次数", "Times"),
    SAME("请输入讯息！", "Input message!"),
    SAME("您共演唱了", "Have sung "),
    SAME("首歌曲", " songs"),
    SAME("您还没有点播歌曲", "No ordered songs."),
    SAME("从 ", "From"),
    SAME("已使用", "Used"),
    SAME("分钟", "min"),
    SAME("已在收藏夹", "collected"),
    SAME("已收藏", "collected"),
    SAME("收藏夹已满", "Collection full"),
    SAME("歌曲已满", "songs full"),
    SAME("超级搜狗>歌星>", "Sogou>Singer>"),
    SAME("", ""),
    SAME("", ""),
    SAME("音频文件不可以预览", "Audio: no preview"),
    SAME("暂无资料", "No Message"),
    SAME("小时", "h"),
    {"开始  至 ", "开始  至", "To"},
    SAME("年 ", "Year"),
    SAME("月 ", "Month"),
    SAME("日", "Day"),
    SAME("", ""),
    SAME("下载曲目已满", "download songs full"),
    SAME("已在下载列表", "Already in Download list"),
    SAME("删除曲目已满", "Delete songs full"),
    SAME("已在删除列表", "Already in Delete list"),
    // 27: the deletion panel with nothing listed; 28: the ordered panel's summary button with
    // fewer songs than its summary shows; 29 and 30: a song taken into the deletion list and into
    // the download queue.
    {"还没有要删除的歌曲", "還沒有要刪除的歌曲", "No songs to delete"},
    {"满9首歌曲才可精简", "滿9首歌曲才可精簡", "Summary needs 9 songs"},
    {"已加入删除列表", "已加入刪除列表", "Added to Delete list"},
    {"已加入下载列表", "已加入下載列表", "Added to Download list"},
};

// The deletion panel's word on what its last deletion did: 0 songs deleted; songs kept by 1 a full
// disk, 2 another failed write, 3 a list not replaced once their files went (the next start
// finishes them); 4 songs left because they still played.
const char* const del_outcome_string[5][3] = {
    {"已删除 %d 首", "已刪除 %d 首", "%d deleted"},
    {"%d 首未删除：硬盘空间不足", "%d 首未刪除：硬碟空間不足", "%d not deleted: disk full"},
    {"%d 首未删除：写入失败", "%d 首未刪除：寫入失敗", "%d not deleted: I/O error"},
    {"%d 首写入失败：重启后删完", "%d 首寫入失敗：重啟後刪完", "%d: I/O error, done at restart"},
    {"%d 首正在播放，未删除", "%d 首正在播放，未刪除", "%d playing: not deleted"},
};

// A song tile's language, by the song's Language code '1' to '9', 'A', 'B' (rows 0 to 10; the
// first three as the song page's tabs name them), any other code row 11.
const char* const song_language_string[12][3] = {
    {"国语", "國語", "Chinese"},     {"粤语", "粵語", "Cantonese"},   {"闽南语", "閩南語", "Hokkien"},
    {"英语", "英語", "English"},     {"日语", "日語", "Japanese"},    {"韩语", "韓語", "Korean"},
    {"越南语", "越南語", "Vietnamese"}, {"柬埔寨语", "柬埔寨語", "Cambodian"}, {"印度语", "印度語", "Indian"},
    {"马来语", "馬來語", "Malay"},   {"印尼语", "印尼語", "Indonesian"}, {"其它", "其它", "Other"},
};

// The favourites page of a member who has no song in them yet.
const char* const favor_empty_string[3] = {"还没有收藏的歌曲", "還沒有收藏的歌曲", "No favorite songs"};

// The preview's tip while the system is busy.
const char* const VGA_3th_busy_string[3] = SAME("系统忙...", "System busy");

// This table's traditional column is traditional text in GBK, as the panels show it.
const char* const g_VGA_String_Tip1[20][3] = {
    {"服务", "服務", "Serv."},
    {"该功能暂时没有开通", "該功能暫時沒有開通", "Note: Not Available"},
    {"灯光模式1", "燈光模式1", "Effect"},
    {"灯光模式2", "燈光模式2", "Soft"},
    {"灯光模式3", "燈光模式3", "Light"},
    {"灯光模式4", "燈光模式4", "Common"},
    {"自动", "自動", "Auto"},
    {"功放音量+", "功放音量+", "AMP+"},
    {"功放音量-", "功放音量-", "AMP-"},
    {"功放音量关", "功放音量關", "AMP OFF"},
    {"MIC+", "MIC+", "MIC+"},
    {"MIC-", "MIC-", "MIC-"},
    {"升调", "升調", "KEY+"},
    {"原调", "原調", "Org."},
    {"降调", "降調", "KEY-"},
    {"功放控制:", "功放控制:", "Control:"},
    {"请设置外设为T26", "請設置外設爲T26", "Set Device T26"},
    {"请正确连接T26", "請正確連接T26", "Connect T26"},
    {"", "", ""},
    {"", "", ""},
};

const char* const VGA_3th_ChineseMenu[10][3] = {
    SAME("一字部", "One Word"),   SAME("二字部", "Two Words"),   SAME("三字部", "Three Words"),
    SAME("四字部", "Four Words"), SAME("五字部", "Five Words"),  SAME("六字部", "Six Words"),
    SAME("七字部", "Seven Words"), SAME("八字部", "Eight Words"), SAME("九字部", "Nine Words"),
    SAME("多字部", "More Words"),
};
