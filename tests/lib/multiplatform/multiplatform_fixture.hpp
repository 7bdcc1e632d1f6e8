#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "lib/log/log.hpp"
#include "platform/runtime/storage.hpp"
#include "support/fake_app_stage.hpp"
#include "support/manual_loop.hpp"

namespace testing_support {

// A fresh storage directory (so every local store starts empty), a manual loop for the
// promise queue and the clock, a fake stage, and the log written since the test began.
class MultiplatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "multiplatform_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        platform::setStorageDirectory(m_dir);
        m_logStart = lib::Log::logText().size();
    }
    void TearDown() override {
        platform::setStorageDirectory({});
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    std::string logged() const { return lib::Log::logText().substr(m_logStart); }
    bool loggedHas(const std::string& text) const { return logged().find(text) != std::string::npos; }

    ManualLoop m_loop;
    FakeAppStage m_stage;
    std::filesystem::path m_dir;
    std::size_t m_logStart = 0;
};

}  // namespace testing_support
