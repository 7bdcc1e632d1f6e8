#pragma once
#include "lib/multiplatform/multiplatform_fixture.hpp"
#include "lib/utils/math_utils.hpp"

namespace testing_support {

// The multiplatform fixture with every random roll at 0, so a weighted pick of ad services
// always takes the first one; the roll goes back to the real source after the test.
class AdsTest : public MultiplatformTest {
protected:
    void SetUp() override {
        MultiplatformTest::SetUp();
        lib::MathUtils::setRandomSource([] { return 0.0; });
    }
    void TearDown() override {
        lib::MathUtils::setRandomSource({});
        MultiplatformTest::TearDown();
    }
};

}
