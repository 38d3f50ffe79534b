// Producers and the consumer of the play-list ring at once, built with ThreadSanitizer: every
// edit must be whole under g_inquery_mutex, the ring never holds more than SONG_LIMIT songs and
// no song is lost or doubled.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <pthread.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "support/song_records.h"
#include "tv_ui/play_list.h"

namespace {
constexpr int SONGS_PER_PRODUCER = 150;


// Takes exactly eight characters, because the number field is not relied on to end in a NUL;
// "00000151" becomes 151.
int number_of(const SONGDATA& s) { return std::stoi(std::string(s.SongNo, 8)); }

struct Producer {
    int first;             // orders songs first .. first + SONGS_PER_PRODUCER - 1
    unsigned char xmode;   // 0 append, 1 insert behind the playing song
    // Only the owning thread appends here, and the test reads it after the join, so it needs no
    // lock.
    std::vector<int> accepted;
    std::atomic<bool>* over_limit;
    std::atomic<int>* waiting;  // both producers start together
};

void* produce(void* arg) {
    Producer* p = static_cast<Producer*>(arg);
    // Each producer counts itself in and spins until the counter is 0, so neither starts ordering
    // before the other thread is running.
    p->waiting->fetch_sub(1);
    while (*p->waiting > 0) {
    }
    for (int no = p->first; no < p->first + SONGS_PER_PRODUCER; no++) {
        char digits[12];
        snprintf(digits, sizeof digits, "%08d", no);
        // 1 means the song was taken and is noted for the final count; -2 is the expected refusal,
        // and that song is not tried again. Any other answer fails the test.
        const int r = MTSearch_Song(digits, p->xmode);
        if (r == 1) p->accepted.push_back(no);
        else if (r != -2) ADD_FAILURE() << "MTSearch_Song gave " << r;
        // The other threads change OrderSongCount, so it is read under the lock, which is released
        // at the end of each turn.
        PlayListLock lock(0);
        if (OrderSongCount > SONG_LIMIT) *p->over_limit = true;
    }
    return nullptr;
}

struct Consumer {
    std::atomic<bool> stop{false};
    // Written by the consumer thread alone and read after its join.
    std::vector<int> taken;
};

// Plays the list as the next-song thread does: takes the playing entry and steps on.
void* consume(void* arg) {
    Consumer* c = static_cast<Consumer*>(arg);
    while (!c->stop) {
        bool took = false;
        {
            // The inner block ends the lock before the sleep below, so the producers can fill an
            // empty list meanwhile.
            PlayListLock lock(0, 1000);
            if (OrderSongCount != 0) {
                // Noted before the step, since stepping moves g_cur_point on; both happen under
                // one lock so that no edit falls between them.
                c->taken.push_back(number_of(g_Play_List[g_cur_point]));
                play_list_step_locked();
                took = true;
            }
        }
        if (!took) usleep(50);
    }
    return nullptr;
}

// The parameters are the ring's limit and whether a consumer runs beside the producers.
struct Race : ::testing::TestWithParam<std::tuple<int, bool>> {
    std::vector<SONGDATA> catalogue;
    void SetUp() override {
        for (int no = 1; no <= 2 * SONGS_PER_PRODUCER; no++) catalogue.push_back(test_song_record(no));
        // Set only after the last push_back, because a growing vector moves its records and would
        // leave this pointer dangling.
        g_SongData = catalogue.data();
        g_local_song_cnt = (uint32_t)catalogue.size();
    }
};

TEST_P(Race, TwoProducersNeitherOverfillNorLoseSongs) {
    const auto [limit, with_consumer] = GetParam();
    for (int round = 0; round < 20; round++) {
        SCOPED_TRACE(round);
        SONG_LIMIT = (uint16_t)limit;
        // Each round starts one entry further on, so the ring also wraps: from 19 with limit 200,
        // a full list fills 19 to 199 and then 0 to 18.
        g_cur_point = g_save_point = round % limit;
        OrderSongCount = 0;
        std::atomic<bool> over_limit{false};
        std::atomic<int> waiting{2};
        Producer a{1, 0, {}, &over_limit, &waiting};
        // Orders 151 to 300, apart from the first producer's 1 to 150; it appends in even rounds
        // and inserts behind the playing song in odd ones.
        Producer b{1 + SONGS_PER_PRODUCER, (unsigned char)(round % 2), {}, &over_limit, &waiting};
        Consumer c;
        pthread_t ta, tb, tc;
        if (with_consumer) pthread_create(&tc, nullptr, consume, &c);
        pthread_create(&ta, nullptr, produce, &a);
        pthread_create(&tb, nullptr, produce, &b);
        pthread_join(ta, nullptr);
        pthread_join(tb, nullptr);
        if (with_consumer) {
            // Stopped only after both producers are done; whatever it has not taken by then stays
            // in the ring and is counted below.
            c.stop = true;
            pthread_join(tc, nullptr);
        }
        EXPECT_FALSE(over_limit);

        // The songs taken plus those still in the ring must together be the accepted ones.
        std::vector<int> held = c.taken;
        for (int k = 0, i = g_cur_point; k < OrderSongCount; k++, i = play_list_next(i))
            held.push_back(number_of(g_Play_List[i]));
        std::vector<int> accepted = a.accepted;
        accepted.insert(accepted.end(), b.accepted.begin(), b.accepted.end());
        // The threads interleave differently each time, so both lists are sorted; a lost song or a
        // doubled one then still shows as a difference.
        std::sort(held.begin(), held.end());
        std::sort(accepted.begin(), accepted.end());
        EXPECT_EQ(held, accepted);  // every accepted song once, no refused one
        // With nothing leaving the ring, 300 orders against a limit of 200 must give exactly 200
        // accepted.
        if (!with_consumer) {
            EXPECT_EQ((int)accepted.size(), limit);
        }
        // Adding limit keeps the difference from going negative: with limit 200, cur 198 and save
        // 3 give 5 songs. A full ring has both points equal, hence the modulo on the count too.
        EXPECT_EQ((g_save_point - g_cur_point + limit) % limit, OrderSongCount % limit);
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, Race,
                         ::testing::Combine(::testing::Values(200, (int)PLAY_LIST_COIN_LIMIT), ::testing::Bool()));
}  // namespace
