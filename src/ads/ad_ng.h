#pragma once
// The advert block list fetcher: the list of address fragments whose pages the banners must
// not open. This build fetches no list yet (it has no advert pages to guard); it keeps the
// resume protocol: a request that failed while the app was suspended is marked, and the
// resumption clears the mark.
#include <cstdint>

class AdNG {
public:
    // Restarts a request marked while suspended; here only the mark is cleared.
    void _fukki() { chudanFlg = 0; }

    int32_t chudanFlg = 0;  // a request failed while the app was suspended
};
