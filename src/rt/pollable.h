#pragma once
// Services that complete work outside the frame (HTTP replies, file loads, the end of a
// sound pass) hand their results to the game here: the runtime polls every registered
// Pollable once a tick, in step 2 of the frame cycle just before the due timers run, so
// every completion callback runs on the main thread between frames.
namespace rt {

class Pollable {
public:
    virtual ~Pollable() = default;
    virtual void poll() = 0;
};

}  // namespace rt
