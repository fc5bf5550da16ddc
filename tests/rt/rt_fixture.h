#pragma once
// A runtime on a virtual clock, the stage ready: the base of the runtime's own tests.
#include <gtest/gtest.h>

#include <memory>

#include "rt/clock.h"
#include "rt/runtime.h"
#include "rt/services.h"

class RuntimeTest : public ::testing::Test {
protected:
    static rt::Services virtualServices() {
        rt::Services s;
        s.clock = std::make_shared<rt::VirtualClock>(0);
        return s;
    }
    rt::Runtime rt{virtualServices()};
    rt::Stage& stage = rt.stage();
};
