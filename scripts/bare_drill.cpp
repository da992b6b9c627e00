// SPDX-License-Identifier: MIT
// The benchmark's yardstick: the drill's first screen drawn by the plainest
// ncurses program there can be, which echoes the digits typed at its prompt
// and ends at E. What tablerun spends beyond this is the price of its own layers.
#include <curses.h>

#include <clocale>

int main()
{
    std::setlocale(LC_ALL, "");
    initscr();
    cbreak();
    noecho();
    nonl();
    start_color();
    const short brightYellow = COLORS >= 16 ? 11 : COLOR_YELLOW;
    init_pair(1, brightYellow, COLOR_BLACK);
    bkgd(COLOR_PAIR(1));
    mvaddstr(0, 0, "TABLERUN, Ver 1.4, 11-Feb-88");
    move(1, 0);
    for (int column = 0; column < 80; ++column)
        addch('-');
    mvaddstr(2, 0, "PRESS G WHEN READY TO GO, PRESS E TO EXIT");
    move(3, 0);
    refresh();
    for (int key = getch(); key != 'E' && key != 'e'; key = getch()) {
        if (key >= '0' && key <= '9') {
            addch(static_cast<chtype>(key));
            refresh();
        }
    }
    endwin();
    return 0;
}
