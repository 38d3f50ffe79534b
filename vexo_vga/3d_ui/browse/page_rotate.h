// The three page surfaces of the 3-D list pages on a turn.
#pragma once

// A turn of three pages (xmode 1 back, 2 on): the neighbour on the turn's side becomes current,
// the old current page the near neighbour, and the far one takes the page that comes in beyond.
template <typename T>
void page_rotate(int xmode, T& current, T& up, T& dn) {
    T const old = current;
    if (xmode == 1) {
        current = up;
        up = dn;
        dn = old;
    } else {
        current = dn;
        dn = up;
        up = old;
    }
}
