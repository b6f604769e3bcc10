#pragma once

#include <gtest/gtest.h>

#include "engine/host.h"
#include "engine/run_context.h"
#include "tests/net/loopback_server.h"

namespace testnet {

// A test suite that shares one loopback server among its tests, and a run context (no
// windows) for the commands it calls, whose variables are empty when each test starts.
class LoopbackTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new LoopbackServer; }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(server_->started());
        run.variables.clear();
    }

    inline static LoopbackServer* server_ = nullptr;
    inline static engine::EngineHost host_;
    inline static engine::RunContext run{host_};
};

}  // namespace testnet
