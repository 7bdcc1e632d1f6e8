#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "lib/log/log.hpp"
#include "platform/runtime/storage.hpp"
#include "support/fake_app_stage.hpp"
#include "support/log_capture.hpp"
#include "support/manual_loop.hpp"
#include "support/temp_storage.hpp"

namespace testing_support {

// A fresh storage directory (so every local store starts empty), a manual loop for the
// promise queue and the clock, a fake stage, and the log written since the test began.
class MultiplatformTest : public ::testing::Test {
protected:
    // In SetUp: the storage folder is a setting of the loop current then (a subclass's member
    // loop replaces the fixture's).
    void SetUp() override {
        m_storage.emplace(::testing::TempDir(), "multiplatform");
        m_dir = m_storage->path;
        m_log.restart();
    }
    void TearDown() override { m_storage.reset(); }
    std::string logged() const { return m_log.added(); }
    bool loggedHas(const std::string& text) const { return logged().find(text) != std::string::npos; }

    ManualLoop m_loop;
    FakeAppStage m_stage;
    std::optional<TempStorage> m_storage;
    std::filesystem::path m_dir;
    LogCapture m_log;
};

}
