// The kinoko desktop build. Until the runtime loop exists this only proves the build.
#include <cstdio>

#include "rt/clock.h"

int main() {
    rt::RealClock clock;
    std::printf("kinoko: started at %.0f\n", clock.wallMs());
    return 0;
}
