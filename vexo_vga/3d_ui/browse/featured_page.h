// The featured-category page of the 3-D skin: twenty category pictures, either as a grid with a
// magnifier under the pointer (TeseTypeFlag 0) or as floating bubbles (TeseTypeFlag 1). A tap
// opens the category's song list. Everything runs on the main thread from the page's per-pass
// handler; the page has no thread or timer of its own.
#pragma once
#include "vexo_vga/frame/vga_surface.h"

// ---- random numbers of the bubbles (main thread) ----
// Restarts the generator at seed (tests make the scatter repeatable).
void tese_random_seed(unsigned seed);
// The next number, 0 or more.
int tese_random(void);

// ---- what the per-pass handler keeps between passes (main thread) ----
struct TeseStepState {
    long long time__proc;  // last animation step, ms
    long long time_now;    // last grid redraw, ms
    signed char count[20]; // steps since each bubble last grew
    int num[20];           // steps left before a bubble's vertical direction turns
    int limit[20];         // turns from moving down; lengthens the next half-period
};
TeseStepState& tese_step_state(void);

// ---- the grid layout ----
// Targets of the pictures for the pointer at (px, py): the nearest at 1.8 times its size about
// its rest centre, the others pushed away and shrunk in order of distance; all at rest when the
// pointer is away from the pictures. Nothing with fewer than two pictures.
void tese_magnifier_targets(int px, int py);
// One grid step at time now (ms): idle reset or magnifier targets, then the drawing of the
// pictures that are away from their targets.
void tese_grid_step(long long now);

// ---- the bubble layout ----
// The bubble surfaces made when missing (logged when that fails) and cleared.
void tese_make_bubble_surfaces(void);
// New random places, speeds, sizes and growth steps for every bubble.
void tese_scatter_bubbles(void);
// The fade of a bubble of width w: the alpha taken off its picture (0 below 150, 255 from 200).
int tese_bubble_fade(int w);
// Whether a bubble at r is drawn while the common bar's top is at bar_top.
bool tese_bubble_visible(const Rect& r, int bar_top);
// One bubble step: growth, bobbing, drawing, respawn, the pointer, and the frame straight to the
// screen surface.
void tese_bubble_step(void);
