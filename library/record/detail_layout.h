// Where the recording wizard's fast confirmation page and detail input page draw, and the few
// rules that differ between their two layouts: the pages of every source and the DVD variant,
// which lies 45 pixels further left. The pages read record_layout; the DVD variant's entry points
// set it for the length of one call. Main thread only.
#pragma once
#include <cstdint>

struct RecordDetailLayout {
    int left;                                    // the page's texts and areas lie this far left
    int page_no_x, page_count_x, size_centre_x;  // detail page header
    int fast_count_x, fast_count_small_x, fast_free_x, fast_source_x;  // fast page (count of 10 and more / below)
    bool short_numbers;                          // the number field also takes 5 digits
    unsigned notice_ms;                          // number, tone and "No Spell" notices
    int language_first, language_last, area_last, category_last;
    bool area_skips;                             // right passes over areas 5 and 6
    bool side_page_keys;                         // left and right also page the pinyin candidates
    bool numbering_notice;                       // "Record Song No., wait!!" around the automatic numbering
    bool own_save;                               // the detail page saves its picture area in a buffer of its own
};
extern const RecordDetailLayout RECORD_LAYOUT, DVD_RECORD_LAYOUT;
extern const RecordDetailLayout* record_layout;  // RECORD_LAYOUT outside the DVD variant's calls

// x of the pages of every source, moved to the layout in force.
inline int record_x(int x) { return x - record_layout->left; }

// The detail page's picture area the DVD variant saves: (70,110), 570 x 315.
constexpr int DVD_SAVE_X = 70, DVD_SAVE_Y = 110, DVD_SAVE_W = 570, DVD_SAVE_H = 315;
// Its buffer (platform memory): allocated when the page opens, freed when it is left; null
// outside the page.
extern uint32_t* dvd_detail_save;
// Frees dvd_detail_save.
void dvd_detail_save_free(void);

// Sets record_layout for the length of one call of the DVD variant.
struct RecordLayoutScope {
    const RecordDetailLayout* before;
    explicit RecordLayoutScope(const RecordDetailLayout& l) : before(record_layout) { record_layout = &l; }
    ~RecordLayoutScope() { record_layout = before; }
    RecordLayoutScope(const RecordLayoutScope&) = delete;
    RecordLayoutScope& operator=(const RecordLayoutScope&) = delete;
};

// The red "Record Song No., wait!!" box over the automatic numbering (MTCopy_Get_SongNo): the
// display under it saved, shown a second, the numbering made, the display put back.
void record_numbering_notice(void);
