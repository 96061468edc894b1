// The bundle request's answer, read from its bytes: what is taken, and every shape that is refused.
#include "game/content/BundleResponse.h"

#include <gtest/gtest.h>

// Feeds literal answer texts to the parser of the bundle request and checks the three values it
// takes, or the fragment of the message that explains a refusal. Accepted answers may carry
// unknown members and a numeric identifier. The bundle name has the strictest rule, and the last
// test checks that rule directly through isPlainBundleName.
TEST(BundleResponse, ReadsTheThreeMembersAndIgnoresTheRest) {
    std::string error;
    auto r = parseBundleResponse(R"({"bundleUrl": "https://cdn.example.org/r.assetBundles", "bundleId": "d-17",
                                      "bundleName": "mtoa_route", "size": 5, "extra": {"a": [1]}})",
                                 error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->bundleUrl, "https://cdn.example.org/r.assetBundles");
    EXPECT_EQ(r->bundleId, "d-17");
    EXPECT_EQ(r->bundleName, "mtoa_route");
}

TEST(BundleResponse, TakesANumericIdentifierAsItsText) {
    std::string error;
    // The number 4711 becomes the text "4711". The address is plain http on the loopback host and
    // is accepted, while the table below has the same scheme refused for another host.
    auto r = parseBundleResponse(R"({"bundleUrl":"http://127.0.0.1:9/x","bundleId":4711,"bundleName":"wdp_engine"})", error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->bundleId, "4711");
}

TEST(BundleResponse, RefusesAnswersThatAreNotWhatTheServerSends) {
    struct Case {
        const char* name;
        const char* body;
        const char* errorHas;
    } cases[] = {
        {"empty", "", "not a JSON object"},
        {"html", "<html>502 Bad Gateway</html>", "not a JSON object"},
        {"array", R"([{"bundleUrl":"https://a.b/c"}])", "not a JSON object"},
        {"truncated", R"({"bundleUrl":"https://a.b/c","bundleId":"1","bundleName":"x)", "not a JSON object"},
        {"no url", R"({"bundleId":"1","bundleName":"x"})", "bundleUrl"},
        {"empty url", R"({"bundleUrl":"","bundleId":"1","bundleName":"x"})", "bundleUrl"},
        {"url not text", R"({"bundleUrl":7,"bundleId":"1","bundleName":"x"})", "bundleUrl"},
        {"file url", R"({"bundleUrl":"file:///etc/passwd","bundleId":"1","bundleName":"x"})", "refused"},
        {"plain http elsewhere", R"({"bundleUrl":"http://cdn.example.org/x","bundleId":"1","bundleName":"x"})", "refused"},
        {"no id", R"({"bundleUrl":"https://a.b/c","bundleName":"x"})", "bundleId"},
        {"id not text", R"({"bundleUrl":"https://a.b/c","bundleId":[1],"bundleName":"x"})", "bundleId"},
        {"no name", R"({"bundleUrl":"https://a.b/c","bundleId":"1"})", "bundleName"},
        {"path traversal", R"({"bundleUrl":"https://a.b/c","bundleId":"1","bundleName":"../../prefs"})", "bundleName"},
        {"absolute path", R"({"bundleUrl":"https://a.b/c","bundleId":"1","bundleName":"/etc/x"})", "bundleName"},
        {"dotted", R"({"bundleUrl":"https://a.b/c","bundleId":"1","bundleName":"a.assetBundles"})", "bundleName"},
        {"empty name", R"({"bundleUrl":"https://a.b/c","bundleId":"1","bundleName":""})", "bundleName"},
        {"nul inside", "{\"bundleUrl\":\"https://a.b/c\",\"bundleId\":\"1\",\"bundleName\":\"a\\u0000b\"}", "bundleName"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseBundleResponse(c.body, error)) << c.name;
        // The fragment ties the refusal to the expected member, so a body that is refused for some
        // other reason still fails the test.
        EXPECT_NE(error.find(c.errorHas), std::string::npos) << c.name << ": " << error;
    }
}

TEST(BundleResponse, PlainNamesAreLettersDigitsUnderscoresAndDashes) {
    for (const char* ok : {"mtoa_route", "wdm3a_engine", "A-1", "x"}) EXPECT_TRUE(isPlainBundleName(ok)) << ok;
    // One letter repeated 129 times breaks no character rule, so only its length can get it
    // refused.
    const std::string tooLong(129, 'a');
    // A dot is refused anywhere, which rules out "..", and file extensions with it. The accented
    // letter shows that letters means ASCII ones.
    for (std::string bad : {"", ".", "..", "a b", "a/b", "a\\b", "a.b", "é"}) EXPECT_FALSE(isPlainBundleName(bad)) << bad;
    EXPECT_FALSE(isPlainBundleName(tooLong));
}
