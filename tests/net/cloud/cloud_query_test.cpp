// Request texts built from outside text: converted, escaped, bounded and signed over the bytes sent.
#include <cstring>
#include <gtest/gtest.h>
#include <json-c/json.h>

#include "net/cloud/cloud_query.h"
#include "net/cloud/cloud_rig.h"

namespace {
// "张三" as this system holds it (GBK) and as the query carries it (UTF-8).
const char kNameGbk[] = "\xD5\xC5\xC8\xFD";
const char kNameUtf8[] = "\xE5\xBC\xA0\xE4\xB8\x89";

std::string value_of(const char* gbk) {
    cloud_query_stru q;
    cloud_query_begin(&q, "http://h/p");
    EXPECT_EQ(cloud_query_add(&q, "v", gbk), 0) << gbk;
    return std::string(q.text).substr(strlen("http://h/p?v="));
}
}  // namespace

TEST(CloudQuery, OnlyBytesThatBreakTheQueryAreEscaped) {
    InitUCS2Conversion();
    const struct {
        const char* in;
        std::string sent;
    } cases[] = {
        {"A&B=C d", "A%26B%3DC%20d"},
        {kNameGbk, kNameUtf8},  // Chinese text keeps its size in UTF-8
        {"a|b#", "a%7Cb%23"},
        {"%+?\"", "%25%2B%3F%22"},
        {"\t\x1F\x7F", "%09%1F%7F"},
        {"Ab-_.~/:@!*'(),;$", "Ab-_.~/:@!*'(),;$"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(value_of(c.in), c.sent) << c.in;
}

TEST(CloudQuery, FieldsJoinWithQuestionMarkThenAmpersandAndRowListsStayAligned) {
    InitUCS2Conversion();
    cloud_query_stru q;
    ASSERT_EQ(cloud_query_begin(&q, "http://h/InfoFeedBack.svc/GetInfoFeedBack"), 0);
    ASSERT_EQ(cloud_query_add(&q, "DriName", "123456789"), 0);
    ASSERT_EQ(cloud_query_add(&q, "UName", "Li&Co"), 0);
    const char* songs[] = {"Song A", "", "x|y"};
    const char* singers[] = {"", "Singer B", "z"};
    EXPECT_EQ(cloud_query_add_rows(&q, "SongName", songs, "SingerName", singers, 3), 3);
    EXPECT_STREQ(q.text,
                 "http://h/InfoFeedBack.svc/GetInfoFeedBack?DriName=123456789&UName=Li%26Co"
                 "&SongName=Song%20A||x%7Cy|&SingerName=|Singer%20B|z|");

    cloud_query_stru empty;
    cloud_query_begin(&empty, "http://h/p?a=1");
    EXPECT_EQ(cloud_query_add_rows(&empty, "SongName", songs, "SingerName", singers, 0), 0);
    EXPECT_STREQ(empty.text, "http://h/p?a=1&SongName=&SingerName=");
}

TEST(CloudQuery, PartsThatDoNotFitAreLeftOffWhole) {
    InitUCS2Conversion();
    cloud_query_stru q;
    ASSERT_EQ(cloud_query_begin(&q, ("http://h/p?a=" + std::string(700, 'a')).c_str()), 0);
    // A value of 400 bytes does not fit; the text stays as it was.
    const std::string before = q.text;
    EXPECT_EQ(cloud_query_add(&q, "Advise", std::string(400, 'b').c_str()), -1);
    EXPECT_EQ(std::string(q.text), before);
    // Rows of 2 x (48 + 1) bytes: the first ones that fit, both lists alike.
    const std::string song(48, 's'), singer(48, 'g');
    const char* songs[10];
    const char* singers[10];
    for (int i = 0; i < 10; i++) songs[i] = song.c_str(), singers[i] = singer.c_str();
    const int taken = cloud_query_add_rows(&q, "SongName", songs, "SingerName", singers, 10);
    EXPECT_EQ(taken, 2);  // 713 + 10 + 12 + 2 x 98 = 931; a third row would pass 1023
    EXPECT_LE(q.length, 1023u);
    EXPECT_EQ(q.length, strlen(q.text));
    const std::string text = q.text;
    EXPECT_EQ(text.substr(before.size()), "&SongName=" + song + "|" + song + "|&SingerName=" + singer + "|" + singer + "|");
    // Not even the two names: nothing.
    cloud_query_stru full;
    cloud_query_begin(&full, std::string(1010, 'h').c_str());
    EXPECT_EQ(cloud_query_add_rows(&full, "SongName", songs, "SingerName", singers, 1), -1);
    EXPECT_EQ(full.length, 1010u);
}

TEST(CloudQuery, ServiceAcceptsTheSignatureOverTheEscapedBytes) {
    CloudRig rig;
    cloud_query_stru q;
    ASSERT_EQ(cloud_query_begin(&q, rig.peer.url("/InfoFeedBack.svc/GetInfoFeedBack").c_str()), 0);
    ASSERT_EQ(cloud_query_add(&q, "DriName", "123456789"), 0);
    ASSERT_EQ(cloud_query_add(&q, "UName", (std::string(kNameGbk) + " & Co=1").c_str()), 0);
    CLOUDRET_FEEDBACK r;
    EXPECT_EQ(Upload_Cloud_FeedBack(q.text, nullptr, &r), 0);
    EXPECT_EQ(r.MessageState, 1);  // a wrong signature would be answered 403
    json_object_put(r.jobj);
    ASSERT_EQ(rig.peer.requests().size(), 1u);
    EXPECT_NE(rig.peer.requests()[0].find(std::string("UName=") + kNameUtf8 + "%20%26%20Co%3D1&Signature="),
              std::string::npos);
}
