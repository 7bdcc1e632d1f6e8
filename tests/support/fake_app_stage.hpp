#pragma once
#include <string>
#include <vector>

#include "platform/runtime/app_stage.hpp"

namespace testing_support {

// A stage whose sizes the test sets and whose settings calls it can read back; the test
// dispatches the activation and orientation signals itself.
struct FakeAppStage : platform::AppStage {
    double width = 640;
    double height = 960;
    unsigned screenX = 640;
    unsigned screenY = 960;
    double dpi = 160;
    std::string osName = "Linux 6.1";

    int noScaleTopLeftCalls = 0;
    std::vector<bool> autoOrientsCalls;
    std::vector<platform::StageOrientation> orientationCalls;

    double stageWidth() const override { return width; }
    double stageHeight() const override { return height; }
    unsigned screenResolutionX() const override { return screenX; }
    unsigned screenResolutionY() const override { return screenY; }
    double screenDPI() const override { return dpi; }
    std::string os() const override { return osName; }
    void setNoScaleTopLeft() override { ++noScaleTopLeftCalls; }
    void setAutoOrients(bool autoOrients) override { autoOrientsCalls.push_back(autoOrients); }
    void setOrientation(platform::StageOrientation orientation) override { orientationCalls.push_back(orientation); }
};

}
