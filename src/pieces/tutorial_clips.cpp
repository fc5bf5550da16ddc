/*
 * Stops and jumps set at construction decide where these clips rest or loop.
 */
#include "pieces/tutorial_clips.h"

PointingFinger::PointingFinger() {
    addStops({1});
    addGotoAndPlay(24, 2);
}

Moji::Moji() = default;

TutorialHaikei1::TutorialHaikei1() {
    addGotoAndStop(1, 2);
    addStops({2, 16, 28});
}
