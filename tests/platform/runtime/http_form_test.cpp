/*
 * Checks form encoding and the masking of secret values in form bodies, addresses and parsed reply
 * records. Expectations are whole output texts, so order, separators and untouched fields are
 * checked along with the masked ones. A secret is picked by its whole name, whatever its case, and
 * its value alone becomes ***.
 */
#include "platform/runtime/http_form.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

TEST(HttpForm, EncodesFieldsInOrder) {
    EXPECT_EQ(encodeForm({}), "");
    EXPECT_EQ(encodeForm({{"method", "POST"}, {"amf", "1"}}), "method=POST&amf=1");
    // Names are escaped like values. A blank becomes %20 rather than a plus sign, and ë is escaped
    // as its two UTF-8 bytes, C3 AB.
    EXPECT_EQ(encodeForm({{"a b", "x&y=z"}, {"data", R"({"coins":5})"}, {"name", "Zoë"}}),
              "a%20b=x%26y%3Dz&data=%7B%22coins%22%3A5%7D&name=Zo%C3%AB");
    EXPECT_EQ(encodeFormComponent("-_.~AZaz09"), "-_.~AZaz09");
}

TEST(HttpForm, RedactsSecretsInFormsAndQueries) {
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
        bool url;
    };
    const std::vector<Case> cases = {
        {"form", "method=POST&sid=abc123&amf=1&time=5", "method=POST&sid=***&amf=1&time=5", false},
        {"every secret", "sid=1&c=2&facebookAuth=3&access_token=4&signature=5&signedData=6&receipt=7",
         "sid=***&c=***&facebookAuth=***&access_token=***&signature=***&signedData=***&receipt=***", false},
        {"names that only contain a secret name stay", "csid=1&cc=2&sids=3", "csid=1&cc=2&sids=3", false},
        {"encoded or capitalised names", "%73id=1&SID=2&Access%5Ftoken=3", "%73id=***&SID=***&Access%5Ftoken=***",
         false},
        {"empty value", "sid=&a=1", "sid=***&a=1", false},
        {"name without value", "sid&a=1", "sid&a=1", false},
        {"empty body", "", "", false},
        {"url query", "https://graph.example/me?fields=id&access_token=EAAB&method=get",
         "https://graph.example/me?fields=id&access_token=***&method=get", true},
        {"url fragment kept", "http://h/p?c=9#c=1", "http://h/p?c=***#c=1", true},
        {"url without query", "http://h/sid=1", "http://h/sid=1", true},
    };
    // The flag picks the function: redactUrl() leaves the path alone, so /sid=1 stays, while
    // redactForm() takes the whole input as fields.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.url ? redactUrl(c.input) : redactForm(c.input), c.expected);
    }
}

TEST(HttpForm, RedactsSecretsInReplyRecords) {
    auto reply = nlohmann::ordered_json::parse(
        R"({"data":{"sid":"S","c":"C","memberId":7,"friends":[{"access_token":"T","id":1}]},"SID":{"x":1}})");
    // The walk enters nested objects and arrays, but the object under SID is replaced whole by the
    // text ***.
    EXPECT_EQ(redactRecord(reply).dump(),
              R"({"data":{"sid":"***","c":"***","memberId":7,"friends":[{"access_token":"***","id":1}]},"SID":"***"})");
    EXPECT_EQ(redactRecord(5), 5);
}
