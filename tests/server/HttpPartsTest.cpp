// The pure pieces of the HTTP server: request heads within their limits,
// targets, byte ranges and the UTF-8 repair of generated texts.
#include <gtest/gtest.h>

#include "server/ByteRange.h"
#include "server/RequestHead.h"
#include "server/RequestTarget.h"
#include "server/Utf8.h"

namespace {
using worlds::ByteRange;
using worlds::HeadStatus;

TEST(RequestHead, StatusByLimitsAndShape) {
    const worlds::HeadLimits limits{64, 128};
    const std::string longLine = "GET /" + std::string(60, 'a') + " HTTP/1.1\r\n\r\n";
    const std::string bigHead = "GET / HTTP/1.1\r\nX: " + std::string(120, 'b') + "\r\n\r\n";
    const struct {
        std::string bytes;
        HeadStatus status;
    } cases[] = {
        {"GET / HTTP/1.1\r\nHost: x\r\n", HeadStatus::NeedMore},
        {"GET / HTTP/1.1\r\nHost: x\r\n\r\n", HeadStatus::Complete},
        {std::string(64, 'a'), HeadStatus::NeedMore},  // a line may still end in time
        {std::string(65, 'a'), HeadStatus::LineTooLong},
        {longLine, HeadStatus::LineTooLong},
        {bigHead, HeadStatus::HeadTooBig},
        {"GET / HTTP/1.1\r\n" + std::string(120, 'c'), HeadStatus::HeadTooBig},
        {"nonsense\r\n\r\n", HeadStatus::Malformed},
        {"GET /a\x1b[31m HTTP/1.1\r\n\r\n", HeadStatus::Malformed},
        {"GET / HTTP/1.1\r\nBad Header\r\n\r\n", HeadStatus::Malformed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(worlds::parseRequestHead(c.bytes, limits).status, c.status) << c.bytes;
    }
}

TEST(RequestHead, PartsOfAHeadAndWhatFollowsIt) {
    const std::string two =
        "HEAD /a?b=1 HTTP/1.0\r\nRange: bytes=0-9\r\nConnection: keep-alive\r\n\r\nGET /next";
    const auto p = worlds::parseRequestHead(two, {});
    ASSERT_EQ(p.status, HeadStatus::Complete);
    EXPECT_EQ(two.substr(p.consumed), "GET /next");
    EXPECT_EQ(p.head.method, "HEAD");
    EXPECT_EQ(p.head.target, "/a?b=1");
    EXPECT_EQ(p.head.version, 10);
    EXPECT_TRUE(p.head.keepAlive);
    EXPECT_EQ(p.head.range, "bytes=0-9");
    EXPECT_FALSE(p.head.hasBody);

    const auto post = worlds::parseRequestHead(
        "POST / HTTP/1.1\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello", {});
    EXPECT_TRUE(post.head.knownMethod);
    EXPECT_TRUE(post.head.hasBody);
    EXPECT_FALSE(post.head.keepAlive);
    EXPECT_FALSE(worlds::parseRequestHead("BREW / HTTP/1.1\r\n\r\n", {}).head.knownMethod);
    EXPECT_FALSE(worlds::parseRequestHead("GET / HTTP/1.0\r\n\r\n", {}).head.keepAlive);
}

TEST(RequestTarget, PathAndQueryAreDecoded) {
    const auto t = worlds::splitTarget("/a%20b+c/%2e%2E%zz?q=x+y%26z&empty&q=second&=v");
    EXPECT_EQ(t.path, "/a b+c/..%zz");
    EXPECT_EQ(t.param("q"), "x y&z");
    EXPECT_EQ(t.param("empty"), "");
    EXPECT_EQ(t.param("missing"), std::nullopt);
    EXPECT_EQ(worlds::percentDecode("%", true), "%");
    EXPECT_EQ(worlds::percentDecode("%4", true), "%4");
    EXPECT_EQ(worlds::percentDecode("%00", true), std::string(1, '\0'));
}

TEST(ByteRange, OneRangeServedSeveralAnsweredWhole) {
    const struct {
        const char* header;
        ByteRange::Kind kind;
        uint64_t first, length;
    } cases[] = {
        {"", ByteRange::Whole, 0, 0},
        {"bytes=0-9", ByteRange::Part, 0, 10},
        {"bytes=90-", ByteRange::Part, 90, 10},
        {"bytes=95-200", ByteRange::Part, 95, 5},
        {"bytes=-30", ByteRange::Part, 70, 30},
        {"bytes=-300", ByteRange::Part, 0, 100},
        {"bytes=100-", ByteRange::Unsatisfiable, 0, 0},
        {"bytes=-0", ByteRange::Unsatisfiable, 0, 0},
        {"bytes=0-1,0-1", ByteRange::Whole, 0, 0},
        {"bytes=0-99,0-99,0-99", ByteRange::Whole, 0, 0},
        {"bytes=5-2", ByteRange::Whole, 0, 0},
        {"bytes=a-b", ByteRange::Whole, 0, 0},
        {"items=0-9", ByteRange::Whole, 0, 0},
        {"bytes=0-99999999999999999999999", ByteRange::Whole, 0, 0},
    };
    for (const auto& c : cases) {
        const ByteRange r = worlds::byteRangeOf(c.header, 100);
        EXPECT_EQ(r.kind, c.kind) << c.header;
        if (c.kind == ByteRange::Part) {
            EXPECT_EQ(r.first, c.first) << c.header;
            EXPECT_EQ(r.length, c.length) << c.header;
        }
    }
    EXPECT_EQ(worlds::byteRangeOf("bytes=0-", 0).kind, ByteRange::Unsatisfiable);
}

TEST(Utf8, IllFormedPartsAreEachReplacedOnce) {
    const std::string r = "\xEF\xBF\xBD";
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"\xFF\xFE", r + r},
        {"\xC0\x80", r + r},                  // overlong NUL
        {"\xE0\x80\xAF", r + r + r},          // overlong '/'
        {"\xED\xA0\x80", r + r + r},          // a surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},  // past U+10FFFF
        {"a\xE2\x82", "a" + r},               // cut short at the end
        {"\xF0\x9F\x98z", r + "z"},
        {"\x80z", r + "z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(worlds::validUtf8(c.in), c.out) << c.in;
    }
}

}  // namespace
