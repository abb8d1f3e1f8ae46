/*
 * Feeds small JSON texts to the from_value readers of project categories, gallery images and
 * project members, and compares the whole optional that comes back. An expected nullopt means the
 * element is dropped; an expected value with empty, zero or false fields means a bad optional part
 * fell back to its default and the element stayed.
 */
#include <gtest/gtest.h>

#include "browser/browser.hpp"
#include "json/reader.hpp"

namespace {

// A text that doesn't parse fails the test without ending it: a default Value comes back and the
// remaining cases still run.
json::Value parsed(std::string_view text) {
    auto value = json::parse(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value ? std::move(*value) : json::Value();
}

// A name is dropped when it equals a loader exactly: "fabric" goes even with a header, "Fabric"
// stays. A header that isn't a string reads as empty, while a name that isn't one drops the
// element.
TEST(ProjectCategory, DropsUnnamedAndLeftOutNames) {
    const std::vector<std::string> loaders = {"fabric", "forge"};
    const struct {
        std::string_view element;
        std::optional<browser::ProjectCategory> expect;
    } cases[] = {
        {R"({"name":"adventure","header":"categories","project_type":"mod"})",
         browser::ProjectCategory{"adventure", "categories"}},
        {R"({"name":"magic"})", browser::ProjectCategory{"magic", ""}},
        {R"({"name":"magic","header":3})", browser::ProjectCategory{"magic", ""}},
        {R"({"name":"fabric","header":"other"})", std::nullopt},
        {R"({"name":"Fabric"})", browser::ProjectCategory{"Fabric", ""}},
        {R"({"name":7})", std::nullopt},
        {R"({"header":"x"})", std::nullopt},
        {R"("fabric")", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        EXPECT_EQ(browser::ProjectCategory::from_value(parsed(c.element), loaders), c.expect);
    }
}

TEST(GalleryImage, NeedsAnHttpsAddress) {
    const struct {
        std::string_view element;
        std::optional<browser::GalleryImage> expect;
    } cases[] = {
        {R"({"url":"https://cdn/a.png","ordering":3,"title":"A","description":"d","featured":true})",
         browser::GalleryImage{3, "https://cdn/a.png", "A", "d", true}},
        {R"({"url":"https://","ordering":-3})", browser::GalleryImage{-3, "https://", "", "", false}},
        {R"({"url":"https://x","ordering":2.5,"title":null,"featured":"yes"})",
         browser::GalleryImage{0, "https://x", "", "", false}},
        {R"({"url":"https://x","ordering":9223372036854775807})",
         browser::GalleryImage{9223372036854775807, "https://x", "", "", false}},
        {R"({"url":"https://x","ordering":9223372036854775808})", browser::GalleryImage{0, "https://x", "", "", false}},
        {R"({"url":"https://x","ordering":"1"})", browser::GalleryImage{0, "https://x", "", "", false}},
        {R"({"url":"http://cdn/a.png"})", std::nullopt},
        {R"({"url":"https:/"})", std::nullopt},
        {R"({"url":"HTTPS://cdn/a.png"})", std::nullopt},
        {R"({"title":"A"})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        EXPECT_EQ(browser::GalleryImage::from_value(parsed(c.element)), c.expect);
    }
}

// Without a user object that holds a username there is no member, even for an Owner; a missing or
// non-string role just leaves the flag false.
TEST(ProjectMember, OwnerOnlyByTheExactRole) {
    const struct {
        std::string_view element;
        std::optional<browser::ProjectMember> expect;
    } cases[] = {
        {R"({"user":{"username":"ana"},"role":"Owner"})", browser::ProjectMember{"ana", true}},
        {R"({"user":{"username":"ana"},"role":"owner"})", browser::ProjectMember{"ana", false}},
        {R"({"user":{"username":"ana"},"role":1})", browser::ProjectMember{"ana", false}},
        {R"({"user":{"username":"ana"}})", browser::ProjectMember{"ana", false}},
        {R"({"user":{"name":"ana"},"role":"Owner"})", std::nullopt},
        {R"({"user":"ana","role":"Owner"})", std::nullopt},
        {R"({"role":"Owner"})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        EXPECT_EQ(browser::ProjectMember::from_value(parsed(c.element)), c.expect);
    }
}

}  // namespace
