#pragma once
// One web-page banner slot of the advertising manager. It reports "DISPLAY_OK" when its
// page becomes visible and "DISPLAY_NG" when it is hidden, fails or stops.
//
// This build has no web view for advert pages yet: a slot keeps its page, size and state
// but its page never loads, so it never becomes visible and never passes the advert check.
#include <cstdint>
#include <string>

#include "rt/events.h"

class Ad : public rt::EventDispatcher {
public:
    static constexpr const char* DISPLAY_OK = "DISPLAY_OK";
    static constexpr const char* DISPLAY_NG = "DISPLAY_NG";

    // `page` is the page suffix on the advert server ("_fotter.php"); the size in stage units.
    Ad(std::string page, int32_t width, int32_t height, int32_t reloadSec = 60);

    // Shows the slot (its page would start loading).
    void _start();
    // Hides it; it stays stopped until started again.
    void _stop();
    // Paused with the app and back (a paused slot shows again, or reloads a failed page).
    void _chudan();
    void _active();
    // The page leaves the paused state and is shown or reloaded again.
    void _onActive();

    std::string page;
    int32_t width;
    int32_t height;
    int32_t reloadSec;
    bool startFlg = false;   // started and not stopped
    bool chudanFlg = false;  // paused with the app
    bool loaded = false;     // its page has loaded with an acceptable title
};
