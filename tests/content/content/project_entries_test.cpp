/*
 * Checks how single JSON elements of a project's data become categories, gallery images and
 * members. Each test runs a table of elements through a type's from_value and compares the whole
 * result, where nullopt means the element is dropped. The tables share one pattern: a missing or
 * wrongly typed essential field drops the element, while a bad optional field falls back to a
 * default.
 */
#include <gtest/gtest.h>

#include "content/content.hpp"
#include "json/reader.hpp"

namespace {

// Malformed text is reported as a test failure and replaced by a default value, so the remaining
// cases still run.
json::Value parsed(std::string_view text) {
    auto value = json::parse(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value ? std::move(*value) : json::Value();
}

// Only the name is essential; a header that is missing or not a string becomes empty. Names are
// compared with the left-out list exactly, so "Fabric" stays although "fabric" is listed.
TEST(ProjectCategory, DropsUnnamedAndLeftOutNames) {
    const std::vector<std::string> loaders = {"fabric", "forge"};
    const struct {
        std::string_view element;
        std::optional<content::ProjectCategory> expect;
    } cases[] = {
        {R"({"name":"adventure","header":"categories","project_type":"mod"})",
         content::ProjectCategory{"adventure", "categories"}},
        {R"({"name":"magic"})", content::ProjectCategory{"magic", ""}},
        {R"({"name":"magic","header":3})", content::ProjectCategory{"magic", ""}},
        {R"({"name":"fabric","header":"other"})", std::nullopt},
        {R"({"name":"Fabric"})", content::ProjectCategory{"Fabric", ""}},
        {R"({"name":7})", std::nullopt},
        {R"({"header":"x"})", std::nullopt},
        {R"("fabric")", std::nullopt},
    };
    for (const auto& c : cases) {
        // Adds the JSON element to a failure's message, as the loop's line number alone would not
        // tell the cases apart.
        SCOPED_TRACE(c.element);
        EXPECT_EQ(content::ProjectCategory::from_value(parsed(c.element), loaders), c.expect);
    }
}

// The address must start with lower-case https, the colon and both slashes. Nothing need follow
// them, but one slash short is refused. An ordering that is not a whole number within 64 signed
// bits becomes 0: 9223372036854775807 is kept, one more is not, and neither 2.5 nor the string "1"
// is converted.
TEST(GalleryImage, NeedsAnHttpsAddress) {
    const struct {
        std::string_view element;
        std::optional<content::GalleryImage> expect;
    } cases[] = {
        {R"({"url":"https://cdn/a.png","ordering":3,"title":"A","description":"d","featured":true})",
         content::GalleryImage{3, "https://cdn/a.png", "A", "d", true}},
        {R"({"url":"https://","ordering":-3})", content::GalleryImage{-3, "https://", "", "", false}},
        {R"({"url":"https://x","ordering":2.5,"title":null,"featured":"yes"})",
         content::GalleryImage{0, "https://x", "", "", false}},
        {R"({"url":"https://x","ordering":9223372036854775807})",
         content::GalleryImage{9223372036854775807, "https://x", "", "", false}},
        {R"({"url":"https://x","ordering":9223372036854775808})", content::GalleryImage{0, "https://x", "", "", false}},
        {R"({"url":"https://x","ordering":"1"})", content::GalleryImage{0, "https://x", "", "", false}},
        {R"({"url":"http://cdn/a.png"})", std::nullopt},
        {R"({"url":"https:/"})", std::nullopt},
        {R"({"url":"HTTPS://cdn/a.png"})", std::nullopt},
        {R"({"title":"A"})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        EXPECT_EQ(content::GalleryImage::from_value(parsed(c.element)), c.expect);
    }
}

// A member needs an object under "user" with a username in it. The role only sets the owner flag,
// so "owner" in lower case, a number or no role at all still gives a member, just not the owner.
TEST(ProjectMember, OwnerOnlyByTheExactRole) {
    const struct {
        std::string_view element;
        std::optional<content::ProjectMember> expect;
    } cases[] = {
        {R"({"user":{"username":"ana"},"role":"Owner"})", content::ProjectMember{"ana", true}},
        {R"({"user":{"username":"ana"},"role":"owner"})", content::ProjectMember{"ana", false}},
        {R"({"user":{"username":"ana"},"role":1})", content::ProjectMember{"ana", false}},
        {R"({"user":{"username":"ana"}})", content::ProjectMember{"ana", false}},
        {R"({"user":{"name":"ana"},"role":"Owner"})", std::nullopt},
        {R"({"user":"ana","role":"Owner"})", std::nullopt},
        {R"({"role":"Owner"})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        EXPECT_EQ(content::ProjectMember::from_value(parsed(c.element)), c.expect);
    }
}

}  // namespace
