#include <gtest/gtest.h>

#include <QDir>

#include "vrml/fetch/Url.h"

namespace {

struct Case {
    const char* a;
    const char* b;
    const char* expected;
};

struct Pair {
    const char* in;
    const char* out;
};

TEST(Url, ResolvesAgainstWebAddresses) {
    const Case cases[] = {
        {"http://h.com/a/b/c.wrl", "d.wrl", "http://h.com/a/b/d.wrl"},
        {"http://h.com/a/b/c.wrl", "../x y.wrl?q=1#V", "http://h.com/a/x%20y.wrl?q=1#V"},
        {"http://h.com/a/b/c.wrl", "../../../../up.wrl", "http://h.com/up.wrl"},
        {"http://h.com/a/b/c.wrl", "./t/../u.wrl", "http://h.com/a/b/u.wrl"},
        {"http://h.com/a/b/c.wrl", "/abs.wrl", "http://h.com/abs.wrl"},
        {"http://h.com/a/b/c.wrl", "//other.com/z.wrl", "http://other.com/z.wrl"},
        {"http://h.com/a/b/c.wrl", "HTTPS://X.org:443/y.wrl", "https://x.org/y.wrl"},
        {"http://h.com/a/b/c.wrl?x=1#Top", "#View", "http://h.com/a/b/c.wrl?x=1#View"},
        {"http://h.com/a/b/c.wrl#Top", "", "http://h.com/a/b/c.wrl"},
        {"http://h.com/a/", "tex/a%20b.png", "http://h.com/a/tex/a%20b.png"},
        {"http://h.com/a/b/c.wrl", "100%.png", "http://h.com/a/b/100%25.png"},
        {"HTTP://H.com:80/a/c.wrl", "d.wrl", "http://h.com/a/d.wrl"},
        {"http://h.com:8080/a/c.wrl", "d.wrl", "http://h.com:8080/a/d.wrl"},
        // Backslashes are ordinary characters; a drive path is left alone.
        {"http://h.com/a/b/c.wrl", "tex\\wood.jpg", "http://h.com/a/b/tex%5Cwood.jpg"},
        {"http://h.com/a/b/c.wrl", "C:\\worlds\\x.wrl", "C:\\worlds\\x.wrl"},
        {"http://h.com/a/b/c.wrl", "mailto:me@x.org", "mailto:me@x.org"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vrml::resolveAddress(c.a, c.b), c.expected) << c.a << " + " << c.b;
    }
}

TEST(Url, ResolvesAgainstPathsAndFileUrls) {
    const Case cases[] = {
        {"/home/u/w/a.wrl", "tex/wood.png", "/home/u/w/tex/wood.png"},
        {"/home/u/w/a.wrl", "../t%20x.png", "/home/u/t x.png"},
        {"/home/u/w/a.wrl", "sub/b.wrl?x=1#Entry", "/home/u/w/sub/b.wrl#Entry"},
        {"/home/u/w/a.wrl", "#View", "/home/u/w/a.wrl#View"},
        {"/home/u/w/a.wrl#Old", "b.wrl", "/home/u/w/b.wrl"},
        {"/home/u/w/a.wrl", "/etc/x.wrl", "/etc/x.wrl"},
        {"/home/u/w/a.wrl", "../../../../../x.wrl", "/x.wrl"},
        {"/home/u/w/a.wrl", "tex\\wood.png", "/home/u/w/tex\\wood.png"},
        {"/home/u/my w/a.wrl", "b c.wrl", "/home/u/my w/b c.wrl"},
        {"/home/u/w/a.wrl", "100%.png", "/home/u/w/100%.png"},
        {"/home/u/w/a.wrl", "%C3%BC.png", "/home/u/w/\xC3\xBC.png"},
        {"/home/u/w/a.wrl", "http://h.com/x.wrl", "http://h.com/x.wrl"},
        {"/home/u/w/a.wrl", "file:///tmp/x%20y.wrl", "file:///tmp/x%20y.wrl"},
        {"file:///home/u/my%20w/c.wrl", "../t%20x.png", "file:///home/u/t%20x.png"},
        {"file:///home/u/my%20w/c.wrl", "d e.wrl", "file:///home/u/my%20w/d%20e.wrl"},
        {"file:///home/u/c.wrl", "\xC3\xBC.png", "file:///home/u/%C3%BC.png"},
        {"file:///home/u/c.wrl", "/abs/x.wrl", "file:///abs/x.wrl"},
        {"file://localhost/home/u/c.wrl", "d.wrl", "file:///home/u/d.wrl"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vrml::resolveAddress(c.a, c.b), c.expected) << c.a << " + " << c.b;
    }
}

TEST(Url, MakesAddressesAbsolute) {
    EXPECT_EQ(vrml::absoluteAddress("w/a.wrl"), QDir::currentPath().toStdString() + "/w/a.wrl");
    const Pair cases[] = {
        {"/a/b/../c/./d.wrl", "/a/c/d.wrl"},
        {"/../x.wrl", "/x.wrl"},
        {"file:/x/y.wrl", "file:///x/y.wrl"},
        {"file://localhost/x/y.wrl", "file:///x/y.wrl"},
        {"HTTP://Ex.COM:80/a/./b/../c.wrl", "http://ex.com/a/c.wrl"},
        {"https://ex.com:443", "https://ex.com/"},
        {"https://ex.com:8443/x", "https://ex.com:8443/x"},
        {"http://h.com/a b.wrl#Entry Hall", "http://h.com/a%20b.wrl#Entry%20Hall"},
        {"", ""},
        {"mailto:x@y.org", "mailto:x@y.org"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vrml::absoluteAddress(c.in), c.out) << c.in;
    }
}

TEST(Url, TellsRemoteFromLocal) {
    EXPECT_TRUE(vrml::isRemote("http://h.com/a.wrl"));
    EXPECT_TRUE(vrml::isRemote("HTTPS://h.com/a.wrl"));
    EXPECT_FALSE(vrml::isRemote("httpx://h.com/a.wrl"));
    EXPECT_FALSE(vrml::isRemote("file:///a.wrl"));
    EXPECT_FALSE(vrml::isRemote("/srv/http/a.wrl"));

    const Pair paths[] = {
        {"/a/b.wrl", "/a/b.wrl"},
        {"file:///a/b%20c.wrl?x#V", "/a/b c.wrl"},
        {"file://localhost/a.wrl", "/a.wrl"},
        {"file://server/share/a.wrl", ""},
        {"http://h.com/a.wrl", ""},
        {"ftp://h.com/a.wrl", ""},
    };
    for (const auto& c : paths) {
        EXPECT_EQ(vrml::localPath(c.in), c.out) << c.in;
    }
}

TEST(Url, SplitsFragments) {
    const Case cases[] = {
        {"a.wrl#View", "a.wrl", "View"},
        {"a.wrl", "a.wrl", ""},
        {"http://h.com/a.wrl#Entry%20Hall", "http://h.com/a.wrl", "Entry Hall"},
        {"http://h.com/a.wrl#a#b", "http://h.com/a.wrl", "a#b"},
        {"/w/a#1.wrl#View", "/w/a#1.wrl", "View"},
        {"/w/my#1/a.wrl", "/w/my#1/a.wrl", ""},
        {"/w/a.wrl#", "/w/a.wrl", ""},
    };
    for (const auto& c : cases) {
        const auto [address, fragment] = vrml::splitFragment(c.a);
        EXPECT_EQ(address, c.b) << c.a;
        EXPECT_EQ(fragment, c.expected) << c.a;
    }
}

TEST(Url, RelativeAddressesResolveBackToTheTarget) {
    const std::string from = "/home/u/out/saved.wrl";
    const Case cases[] = {
        {"/home/u/out/tex/a.png", "tex/a.png", "/home/u/out/tex/a.png"},
        {"/home/u/worlds/my tex.png", "../worlds/my%20tex.png", "/home/u/worlds/my tex.png"},
        {"file:///home/u/worlds/a.wrl#Entry Hall", "../worlds/a.wrl#Entry%20Hall",
         "/home/u/worlds/a.wrl#Entry Hall"},
        {"/home/u/out/a:b.png", "a%3Ab.png", "/home/u/out/a:b.png"},
        {"/home/u/out/v#2/a.png", "v%232/a.png", "/home/u/out/v#2/a.png"},
        {"/usr/share/x y.png", "/usr/share/x%20y.png", "/usr/share/x y.png"},
        {"http://h.com/x.png", "http://h.com/x.png", "http://h.com/x.png"},
    };
    for (const auto& c : cases) {
        const std::string relative = vrml::relativeAddress(from, c.a);
        EXPECT_EQ(relative, c.b) << c.a;
        EXPECT_EQ(vrml::resolveAddress(from, relative), c.expected) << c.a;
    }
    EXPECT_EQ(vrml::relativeAddress("http://h.com/w.wrl", "/home/u/a.png"), "/home/u/a.png");
}

}  // namespace
