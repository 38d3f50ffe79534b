// The member favourites' packs of the 3-D skin: the favourites page (six rows in two columns,
// each with its play-next and delete buttons, and the page keys) and the two ten-key dialogs,
// the member login and the operator password.
#include <string>

#include "tools/skin3d_gen.h"

namespace skin {
namespace {

struct Box {
    int x, y, w, h;
};

void picture(Gen& g, const Canvas& c) {
    std::string bytes;
    c.append_raw(&bytes);
    g.w.raw(bytes);
}

void key_face(Canvas& c, const Font& f, const Box& b, const std::string& text, Argb face, int size) {
    c.rounded(b.x, b.y, b.w, b.h, 8, 0xFF181818);
    c.rounded(b.x + 2, b.y + 2, b.w - 4, b.h - 4, 7, face);
    c.caption(f, text, b.x + 2, b.y + 1, b.w - 4, b.h - 2, size, 0xFFFFFFFF);
}

constexpr Argb kKey = 0xFF2F6FB0, kKeyLit = 0xFFE0A030;

// ---- the favourites page ----
// A row's picture is a song tile of the list pages (300 x 130): the page lays each tile into its
// row rectangle at that rectangle's size, so a row of another size would squash the cover and the
// names. The play-next and delete buttons stand inside the row, in its right-hand column below
// the song's name and right of its singer (the page writes those at x 100 to 290 and 100 to 250).
constexpr Box kPage = {90, 70, 1100, 560};
constexpr int kTileW = 300, kTileH = 130;
Box row(int r) { return {230 + 520 * (r % 2), 130 + 140 * (r / 2), kTileW, kTileH}; }
constexpr Box kNext = {230 + 252, 130 + 44, 44, 40}, kDelete = {230 + 252, 130 + 86, 44, 40};
constexpr Box kKeys[3] = {{300, 565, 150, 50}, {830, 565, 150, 50}, {1010, 565, 150, 50}};

Words kTitle = {"我的最爱", "我的最愛", "My Favorite", "Favoriten"};
Words kPrev = {"上一页", "上一頁", "Prev page", "Zurück"};
Words kNextPage = {"下一页", "下一頁", "Next page", "Weiter"};
Words kBack = {"返回", "返回", "Back", "Zurück"};
Words kPlayNext = {"优先", "優先", "Priority", "Vor"};
Words kDel = {"删除", "刪除", "Delete", "Weg"};

void favourites_page(Gen& g) {
    Box d[15] = {};
    d[0] = kPage;
    d[1] = {0, 0, kTileW, kTileH};
    d[2] = {0, 0, kDelete.w, kDelete.h};
    d[3] = {0, 0, kNext.w, kNext.h};
    for (int k = 0; k < 3; k++) d[4 + k] = kKeys[k];
    d[7] = kDelete;
    d[8] = kNext;
    for (int r = 0; r < 6; r++) d[9 + r] = row(r);
    Box c[15];
    for (int i = 0; i < 15; i++) c[i] = d[i];
    c[0] = {row(0).x, row(0).y, row(1).x + row(1).w - row(0).x, row(4).y + row(4).h - row(0).y};
    c[1] = {0, 0, 0, 0};
    for (int i = 0; i < 15; i++) g.w.line({c[i].x, c[i].y, c[i].w, c[i].h, d[i].x, d[i].y, d[i].w, d[i].h});

    Canvas bg(kPage.w, kPage.h);
    bg.rounded(0, 0, kPage.w, kPage.h, 20, 0xFF101820);
    bg.rounded(3, 3, kPage.w - 6, kPage.h - 6, 18, 0xF0203048);
    bg.caption(g.font, g.t(kTitle), 400, 8, 300, 44, 28, 0xFFFFE080);
    for (int r = 0; r < 6; r++) {
        const Box b = row(r);
        bg.rounded(b.x - kPage.x, b.y - kPage.y, b.w, b.h, 10, 0xFF283C58);
    }
    Words* labels[3] = {&kPrev, &kNextPage, &kBack};
    for (int k = 0; k < 3; k++) {
        const Box b = kKeys[k];
        key_face(bg, g.font, {b.x - kPage.x, b.y - kPage.y, b.w, b.h}, g.t(*labels[k]), kKey, 20);
    }
    picture(g, bg);
    Canvas lit(kTileW, kTileH);
    lit.rounded(0, 0, kTileW, kTileH, 10, 0xFF4A6A98);
    picture(g, lit);
    g.pic(kDelete.w, kDelete.h, g.t(kDel), 1, true);
    g.pic(kNext.w, kNext.h, g.t(kPlayNext), 2, true);
    for (int k = 0; k < 3; k++) {
        Canvas on(kKeys[k].w, kKeys[k].h);
        key_face(on, g.font, {0, 0, kKeys[k].w, kKeys[k].h}, g.t(*labels[k]), kKeyLit, 20);
        picture(g, on);
    }
    g.pic(kDelete.w, kDelete.h, g.t(kDel), 1);
    g.pic(kNext.w, kNext.h, g.t(kPlayNext), 2);
}

// ---- the ten-key dialogs ----
constexpr Box kDialog = {440, 150, 400, 410};
Box digit_key(int i) {
    const int row = i == 0 ? 3 : (i - 1) / 3, col = i == 0 ? 1 : (i - 1) % 3;
    return {470 + 115 * col, 290 + 62 * row, 100, 52};
}
constexpr Box kBackKey = {470, 476, 100, 52}, kOkKey = {700, 476, 100, 52}, kCancelKey = {755, 160, 75, 40};

Words kLogin = {"会员登录", "會員登錄", "Member login", "Anmelden"};
Words kPassword = {"请输入密码", "請輸入密碼", "Password", "Passwort"};
Words kLogOff = {"退格/注销", "退格/註銷", "Del/Logoff", "Abmelden"};
Words kBackspace = {"退格", "退格", "Del", "Löschen"};
Words kOk = {"确定", "確定", "OK", "OK"};
Words kCancel = {"取消", "取消", "Cancel", "Abbruch"};

void ten_keys(Gen& g, bool password) {
    Box d[14];
    for (int i = 0; i < 10; i++) d[i] = digit_key(i);
    d[10] = kDialog;
    d[11] = kBackKey;
    d[12] = kOkKey;
    d[13] = kCancelKey;
    for (const Box& b : d) g.w.line({b.x, b.y, b.w, b.h, b.x, b.y, b.w, b.h});
    const std::string labels[3] = {g.t(password ? kBackspace : kLogOff), g.t(kOk), g.t(kCancel)};
    const auto rel = [](const Box& b) { return Box{b.x - kDialog.x, b.y - kDialog.y, b.w, b.h}; };
    for (int i = 0; i < 10; i++) {
        Canvas on(d[i].w, d[i].h);
        key_face(on, g.font, {0, 0, d[i].w, d[i].h}, std::to_string(i), kKeyLit, 26);
        picture(g, on);
    }
    Canvas bg(kDialog.w, kDialog.h);
    bg.rounded(0, 0, kDialog.w, kDialog.h, 20, 0xFF101820);
    bg.rounded(3, 3, kDialog.w - 6, kDialog.h - 6, 18, 0xF8203048);
    bg.caption(g.font, g.t(password ? kPassword : kLogin), 20, 12, 290, 40, 24, 0xFFFFE080);
    bg.rounded(100, 80, 290, 36, 6, 0xFF000000);  // the entry field, at (540, 230)
    for (int i = 0; i < 10; i++) key_face(bg, g.font, rel(d[i]), std::to_string(i), kKey, 26);
    for (int k = 0; k < 3; k++) key_face(bg, g.font, rel(d[11 + k]), labels[k], kKey, k == 0 ? 16 : 20);
    picture(g, bg);
    for (int k = 0; k < 3; k++) {
        Canvas on(d[11 + k].w, d[11 + k].h);
        key_face(on, g.font, {0, 0, d[11 + k].w, d[11 + k].h}, labels[k], kKeyLit, k == 0 ? 16 : 20);
        picture(g, on);
    }
}

}  // namespace

void favourites(const Font& f, const std::string& root) {
    emit(f, root, kPlain, "new_favor.pcx", favourites_page);
    emit(f, root, kPlain, "new_favor_login.pcx", [](Gen& g) { ten_keys(g, false); });
    emit(f, root, kPlain, "bbe_passwd_login.pcx", [](Gen& g) { ten_keys(g, true); });
}

}  // namespace skin
