#pragma once
// The shell's scenario tests boot the whole app through the shared harness
// (tests/common/scenario.h: the virtual platform, a temporary storage folder, the clip
// library loaded once for the run).
#include "common/scenario.h"

namespace boot {

class GameBoot : public scenario::AppTest {};

}  // namespace boot
