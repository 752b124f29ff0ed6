#include "forum/client_search_request.h"

#include <gtest/gtest.h>

#include <string>

// The sign itself is checked against Python's hashlib by check_client_sign_against_python.py.
namespace tieba::forum {
namespace {

std::string unsignedPart(const std::string& body) {
    return body.substr(0, body.rfind("&sign="));
}

TEST(ClientSearchRequest, BodyEncodesValuesAndKeepsTheFieldOrder) {
    struct Case {
        ClientSearchQuery query;
        const char* unsignedBody;
    };
    const Case cases[] = {
        {{"中", "a b", 1, SortOrder::Newest, false},
         "_client_version=22.5.1.0&kw=%E4%B8%AD&only_thread=0&pn=1&rn=20&sm=1&word=a%20b"},
        // The interface has no oldest first: its own order.
        {{"a&b=c", "x+y%z", 2, SortOrder::Oldest, true},
         "_client_version=22.5.1.0&kw=a%26b%3Dc&only_thread=1&pn=2&rn=20&sm=0&word=x%2By%25z"},
        {{"Az09-._~", "/?#\xFF", 10, SortOrder::Relevance, false},
         "_client_version=22.5.1.0&kw=Az09-._~&only_thread=0&pn=10&rn=20&sm=2&word=%2F%3F%23%FF"},
        {{"", "", 1, SortOrder::Newest, false},
         "_client_version=22.5.1.0&kw=&only_thread=0&pn=1&rn=20&sm=1&word="},
    };
    for (const Case& c : cases) {
        const std::string body = clientSearchBody(c.query);
        EXPECT_EQ(unsignedPart(body), c.unsignedBody);
        const std::string sign = body.substr(body.rfind("&sign=") + 6);
        EXPECT_EQ(sign.find_first_not_of("0123456789abcdef"), std::string::npos) << body;
        EXPECT_EQ(sign.size(), 32u) << body;
    }
}

// Values are signed raw: encoding them first would sign "%E4%B8%AD" instead of "中".
TEST(ClientSearchRequest, SignCoversRawValuesInNameOrder) {
    const FormFields fields = {{"b", "中"}, {"a", "1"}};
    EXPECT_EQ(clientSearchSign(fields), clientSearchSign({{"a", "1"}, {"b", "中"}}));
    EXPECT_NE(clientSearchSign(fields), clientSearchSign({{"a", "1"}, {"b", "%E4%B8%AD"}}));
    EXPECT_NE(clientSearchSign(fields), clientSearchSign({{"a", "1"}, {"b", "中 "}}));
}

// The interface's own "sm": 1 newest first, 2 relevance, 0 ("all") its own order; no oldest first.
TEST(ClientSearchRequest, SortValues) {
    EXPECT_EQ(clientSortValue(SortOrder::Newest), 1);
    EXPECT_EQ(clientSortValue(SortOrder::Relevance), 2);
    EXPECT_EQ(clientSortValue(SortOrder::Oldest), std::nullopt);
    EXPECT_TRUE(clientInterfaceKeepsOrder(SortOrder::Newest));
    EXPECT_FALSE(clientInterfaceKeepsOrder(SortOrder::Oldest));
}

TEST(ClientSearchRequest, AddressIsTheSearchPathOnTheClientHost) {
    EXPECT_EQ(clientSearchAddress("http://tiebac.baidu.com"),
              "http://tiebac.baidu.com/c/s/searchpost");
    EXPECT_EQ(clientSearchAddress("http://127.0.0.1:8080"), "http://127.0.0.1:8080/c/s/searchpost");
}

} // namespace
} // namespace tieba::forum
