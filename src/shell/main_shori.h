#pragma once
// The app-wide operations on the root and the platform: the display set-up at start-up,
// the suspension of the app (the platform deactivated it, or a screen of the app's own --
// a video advert, the share sheet -- took over), its resumption (which after 900 seconds
// or more away sends the player back to the title) and the exit.
#include <cstdint>

#include "rt/events.h"

class Main;

class MainShori {
public:
    MainShori() = delete;

    // 1 while a screen of the app's own holds the app suspended; a resumption then does
    // nothing (that screen resumes the app itself when it closes).
    static inline int32_t chudanSystemFlg = 0;

    // Frame rate, rendering modes, the version and the visible size around the stage.
    static void _constract(Main& main);
    // Pauses adverts and sound, relays to the scene, stamps lastAppData and stops the frames.
    static void _chudan(Main& main);
    // Resumes everything, or returns to the title after chudan_sec seconds away.
    static void _active(Main& main, int32_t chudan_sec = 900);
    // The end of the application (exit code 0). The platform ends the process once the
    // exiting event has been delivered; what must outlive the run is saved before this.
    static void _exit(Main& main);

    // The stop-all-sound guard installed while the app is suspended; 0 when none.
    static inline rt::ListenerId _check_enter_loop = 0;
    // Forgets the guard and the hold flag (the root's end).
    static void _reset();

    // The visible size in stage units of a screen of W by H pixels around a stage of the
    // given size, before the desktop rule and the height cap.
    struct VisibleSize {
        int32_t width;
        int32_t height;
    };
    static VisibleSize visibleSize(double screenW, double screenH, double stageW, double stageH);
};
