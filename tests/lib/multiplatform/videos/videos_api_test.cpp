/*
 * Tests how VideosAPI searches its providers, holds the one that has a video, shows it and credits
 * the viewing. Scripted providers stand in for real networks: a search answers from a queue and a
 * viewing ends when the test says so. Promise results are mostly read after draining the loop. The
 * time of the last completion is kept in the "videos" store, which outlives each VideosAPI, so
 * tests either prepare it beforehand or move the clock past it.
 */
#include "lib/multiplatform/videos/videos_api.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "lib/multiplatform/multiplatform_fixture.hpp"
#include "lib/multiplatform/videos/early_close_cases.hpp"
#include "lib/utils/time_utils.hpp"

namespace {

using lib::Promise;
using lib::Value;
using lib::VideosAPI;
using lib::VideosService;

// A provider that answers searches from a script and whose viewings the test ends.
struct ScriptedVideos : VideosService {
    ScriptedVideos(std::string name, std::deque<bool> answers)
        : m_name(std::move(name)), m_answers(std::move(answers)) {}
    std::string name() const override { return m_name; }
    // Records the user id, then answers within the same call. The search must be started before it
    // is completed, since the completion belongs to the promise that searchStart made. Once the
    // script runs out, each further search finds nothing.
    Promise getVideos(const std::string& userId) override {
        users.push_back(userId);
        Promise p = searchStart();
        // The empty check comes first because calling front on an empty deque is undefined.
        bool available = !m_answers.empty() && m_answers.front();
        if (!m_answers.empty()) m_answers.pop_front();
        searchComplete(available);
        return p;
    }
    // The promise stays open until the test calls complete or close.
    Promise showVideo() override { return videoStart(); }
    void complete() { videoComplete(); }
    void close() { videoCancelled(); }

    std::string m_name;
    std::deque<bool> m_answers;
    std::vector<std::string> users;
};

class VideosAPITest : public testing_support::MultiplatformTest {
protected:
    // The search's answer once the promise queue has run.
    Value search(VideosAPI& api) {
        // Draining is needed before the result is read, and the pending check tells an unanswered
        // search from one that answered false.
        Promise p = api.getVideos("32", "m1");
        m_loop.drain();
        EXPECT_FALSE(p.isPending());
        return p.result();
    }
};

TEST_F(VideosAPITest, WithoutProvidersNothingIsFound) {
    VideosAPI api;
    EXPECT_EQ(search(api), Value(false));
    EXPECT_FALSE(api.isAvailable());
    api.showVideo();  // nothing held: nothing happens
}

TEST_F(VideosAPITest, ProvidersAreAskedInOrderAndAFoundOneIsKept) {
    VideosAPI api;
    auto first = std::make_unique<ScriptedVideos>("First", std::deque<bool>{false});
    auto second = std::make_unique<ScriptedVideos>("Second", std::deque<bool>{true, true});
    // The references are taken before ownership moves to the API. They stay valid because moving a
    // unique_ptr leaves the object where it is, and api lives until the end of the test.
    ScriptedVideos& a = *first;
    ScriptedVideos& b = *second;
    api.addService(std::move(first));
    api.addService(std::move(second));
    // The name list can be edited apart from the services. A name without a service is logged and
    // skipped, and the search goes on to First, which finds nothing, and then Second, which is
    // kept.
    api.providers.insert(api.providers.begin(), "Missing");
    EXPECT_EQ(api.providers, (std::vector<std::string>{"Missing", "First", "Second"}));

    EXPECT_EQ(search(api), Value(true));
    EXPECT_TRUE(loggedHas("searchVideos: service not found Missing"));
    EXPECT_EQ(a.users, std::vector<std::string>{"32-m1"});
    EXPECT_EQ(b.users, std::vector<std::string>{"32-m1"});
    EXPECT_EQ(search(api), Value(true));  // held: no new search
    // Second's script still has an answer left, so a repeated search would have succeeded too. The
    // unchanged count is what proves the held provider was used.
    EXPECT_EQ(b.users.size(), 1u);

    int completed = 0;
    api.signalVideoCompleted.add([&] { ++completed; });
    api.showVideo();
    b.complete();
    m_loop.drain();
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(api.isAvailable());
    EXPECT_EQ(lib::LocalData("videos").data["lastCompletion"], lib::TimeUtils::now());
}

TEST_F(VideosAPITest, CooldownAndAClockBeforeTheLastCompletion) {
    {
        lib::LocalData store("videos");
        // Puts the last completion 5 seconds ahead of the clock, as happens when the device's time
        // is set back. It is saved before the API is created.
        store.data["lastCompletion"] = lib::TimeUtils::now() + 5000;
        ASSERT_TRUE(store.save());
    }
    VideosAPI api;
    api.addService(std::make_unique<ScriptedVideos>("P", std::deque<bool>{true, true}));
    EXPECT_EQ(search(api), Value(false));
    m_loop.clock.advance(5000);
    EXPECT_EQ(search(api), Value(false));  // at the stored time: not yet
    m_loop.clock.advance(1);
    EXPECT_EQ(search(api), Value(true));
    // Just 1 ms has passed since the stored completion, far less than 60000, so the API is not
    // ready even though the search above found a provider.
    api.cooldown = 60000;
    EXPECT_FALSE(api.isReady());
}

TEST_F(VideosAPITest, EarlyCloseIsCreditedOnlyWhenAllowedAndLongEnough) {
    for (const auto& c : testing_support::kEarlyCloseCases) {
        SCOPED_TRACE(c.name);
        // The store is shared by all cases. If a credited case stores time T, a search at T would
        // be refused even without a cooldown, while T + 1 passes.
        m_loop.clock.advance(1);  // past the completion a case before may have stored
        VideosAPI api;
        auto provider = std::make_unique<ScriptedVideos>("P", std::deque<bool>{true, true});
        ScriptedVideos& p = *provider;
        api.addService(std::move(provider));
        api.allowCreditOnClose = c.allow;
        int completed = 0;
        api.signalVideoCompleted.add([&] { ++completed; });
        ASSERT_EQ(search(api), Value(true));
        api.showVideo();
        // The viewing time is the clock's movement between showVideo and the close. Exactly 25000
        // ms earns credit when allowed, and 20000 ms does not.
        m_loop.clock.advance(c.watchedMs);
        p.close();
        m_loop.drain();
        EXPECT_EQ(completed, c.credited ? 1 : 0);
        EXPECT_EQ(api.isAvailable(), !c.credited);  // not credited: the provider stays held
    }
}

TEST_F(VideosAPITest, BaseProviderFindsNothingAndCannotShow) {
    VideosService base;
    // The base answers both calls at once, so the promises are checked without draining the loop.
    Promise found = base.getVideos("32-m1");
    ASSERT_TRUE(found.isFulfilled());
    EXPECT_EQ(found.result(), Value(false));
    Promise shown = base.showVideo();
    ASSERT_TRUE(shown.isRejected());
    EXPECT_EQ(shown.result(), Value("notReady"));
    EXPECT_TRUE(loggedHas("[info ][VideosService] getVideos: abstract 32-m1"));
    EXPECT_TRUE(loggedHas("[info ][VideosService] showVideo: abstract"));
}

TEST_F(VideosAPITest, CooldownTableWithTheClockAroundTheLastCompletion) {
    struct Case {
        const char* name;
        double cooldown;
        double sinceCompletionMs;  // now - lastCompletion; negative: the clock stands behind it
        bool offered;
    };
    const Case cases[] = {
        {"no cooldown, clock behind the completion", 0, -5000, false},
        {"no cooldown, at the completion", 0, 0, false},
        {"no cooldown, 1 ms later", 0, 1, true},
        {"one minute, exactly over", 60000, 60000, false},
        {"one minute, 1 ms past", 60000, 60001, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            lib::LocalData store("videos");
            // Turns the wanted distance into a stored time: -5000 stores now + 5000, and 60001
            // stores a completion 60001 ms ago. The elapsed time must be greater than the
            // cooldown, so 60000 against 60000 is still refused.
            store.data["lastCompletion"] = lib::TimeUtils::now() - c.sinceCompletionMs;
            ASSERT_TRUE(store.save());
        }
        VideosAPI api;
        api.cooldown = c.cooldown;
        auto provider = std::make_unique<ScriptedVideos>("P", std::deque<bool>{true});
        ScriptedVideos& p = *provider;
        api.addService(std::move(provider));
        // isReady is asked before any search, so it reflects the cooldown and not whether a
        // provider is held.
        EXPECT_EQ(api.isReady(), c.offered);
        EXPECT_EQ(search(api), Value(c.offered));
        EXPECT_EQ(p.users.size(), c.offered ? 1u : 0u);  // on cooldown no provider is asked
    }
}

TEST_F(VideosAPITest, AReplacedSearchAnswersFalseAndItsLateAnswersAreDropped) {
    // A provider whose searches the test ends by hand.
    struct Manual : VideosService {
        std::string name() const override { return "M"; }
        Promise getVideos(const std::string&) override { return searchStart(); }
        void answer(bool available) { searchComplete(available); }
    };
    VideosAPI api;
    auto provider = std::make_unique<Manual>();
    Manual& m = *provider;
    api.addService(std::move(provider));
    Promise first = api.getVideos("32", "m1");
    // Starts while the first search is still waiting for its provider. The first caller is told
    // false so that its promise does not hang, and the provider's later answer settles the second.
    Promise second = api.getVideos("32", "m1");
    m_loop.drain();
    EXPECT_EQ(first.result(), Value(false));
    EXPECT_TRUE(second.isPending());
    m.answer(true);
    m_loop.drain();
    EXPECT_EQ(second.result(), Value(true));
    EXPECT_TRUE(api.isAvailable());
}

}
