// What a loop or a stage keeps for the layers above: one object per type, made once, gone with
// its owner, newest first.
#include "platform/runtime/attachments.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string>* g_gone = nullptr;

struct First {
    int value = 0;
    ~First() { g_gone->push_back("first"); }
};
struct Second {
    std::string text;
    ~Second() { g_gone->push_back("second"); }
};

}

TEST(Attachments, OnePerTypeMadeOnceAndGoneNewestFirst) {
    std::vector<std::string> gone;
    g_gone = &gone;
    {
        platform::Attachments a;
        a.get<First>().value = 7;
        a.get<Second>().text = "kept";
        EXPECT_EQ(a.get<First>().value, 7);
        EXPECT_EQ(&a.get<Second>(), &a.get<Second>());
        EXPECT_EQ(a.get<Second>().text, "kept");
        EXPECT_TRUE(gone.empty());
    }
    EXPECT_EQ(gone, (std::vector<std::string>{"second", "first"}));
    g_gone = nullptr;
}
