#pragma once

#include <gtest/gtest.h>

#include "engine/variables.h"
#include "tests/net/loopback_server.h"

namespace testnet {

// A test suite that shares one loopback server among its tests and starts each test with
// no script variables.
class LoopbackTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new LoopbackServer; }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(server_->started());
        engine::vardict().removeAll();
    }

    inline static LoopbackServer* server_ = nullptr;
};

}  // namespace testnet
