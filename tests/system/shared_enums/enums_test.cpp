/*
 * Pins the JSON form of the shared enumerations: the text written for a value, the spellings read
 * back and the exact wording of a refusal. Good values go through `json::to_string` and `decoded`;
 * bad ones go through `text_message` and `text_error` from raw text, or `value_message` from an
 * already parsed value. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "shared_enums/shared_enums.hpp"
#include "support/decode_table.hpp"
#include "support/round_trip.hpp"

using namespace support;
using namespace shared_enums;

TEST(Enumerations, TextsAndExactMatching) {
    EXPECT_EQ(json::to_string(SourceId::CurseForge), "\"curse-forge\"");
    EXPECT_EQ(json::to_string(LoaderKind::Neoforge), "\"neoforge\"");
    EXPECT_EQ(decoded<Language>("\"pt-br\""), Language::PtBr);
    EXPECT_EQ(decoded<Language>("\"pt\""), Language::Pt);
    EXPECT_EQ(decoded<Language>("\"vec\""), Language::Vec);
    EXPECT_EQ(decoded<SourceId>("\"torvane\""), SourceId::Torvane);
    // A variant may also come as an object whose single key names it and whose value is null;
    // spaces around the tokens do not matter.
    EXPECT_EQ(decoded<Model>(R"({"slim": null})"), Model::Slim);
    EXPECT_EQ(decoded<GameArchitecture>(R"( { "x64" : null } )"), GameArchitecture::X64);
    for (auto text : {"pt-BR", "PT-BR", "pt_br", ""}) EXPECT_FALSE(json::parse_name<Language>(text)) << text;
    EXPECT_FALSE(json::parse_name<GameArchitecture>("X64"));
    EXPECT_FALSE(json::parse_name<Model>("Slim"));
}

TEST(Enumerations, Errors) {
    // The two routes can word the same refusal differently, so a row holds both: `5` is "expected
    // value" from text but is named as an integer once parsed.
    struct Case {
        const char* text;
        std::string from_text;   // message read from text
        std::string from_value;  // message read from a parsed value
    };
    const std::string architectures = "expected one of `auto`, `x64`, `arm64`";
    const Case model[] = {
        {R"("Slim")", "unknown variant `Slim`, expected `classic` or `slim`",
         "unknown variant `Slim`, expected `classic` or `slim`"},
        {R"({"slim": true})", "invalid type: boolean `true`, expected unit",
         "invalid type: boolean `true`, expected unit"},
        {R"({"slim": null, "classic": null})", "expected value", "invalid value: map, expected map with a single key"},
        {"{}", "expected value", "invalid value: map, expected map with a single key"},
        {"5", "expected value", "invalid type: integer `5`, expected string or map"},
        {R"("")", "unknown variant ``, expected `classic` or `slim`", "unknown variant ``, expected `classic` or `slim`"},
    };
    for (const auto& c : model) {
        EXPECT_EQ(text_message<Model>(c.text), c.from_text) << c.text;
        EXPECT_EQ(value_message<Model>(c.text), c.from_value) << c.text;
    }
    // `text_error` adds the position: column 7 is the closing quote of `"ARM64"`, and column 13
    // below is the comma after the first member.
    EXPECT_EQ(text_error<GameArchitecture>(R"("ARM64")"), "unknown variant `ARM64`, " + architectures + " at line 1 column 7");
    EXPECT_EQ(text_error<GameArchitecture>(R"({"x64": null, "arm64": null})"), "expected value at line 1 column 13");
    EXPECT_EQ(text_message<SourceId>(R"("curseforge")"),
              "unknown variant `curseforge`, expected one of `modrinth`, `curse-forge`, `torvane`");
}

TEST(Enumerations, LanguageErrorListsAllCodes) {
    auto message = text_message<Language>(R"("pt_BR")");
    EXPECT_TRUE(message.starts_with("unknown variant `pt_BR`, expected one of `en`, `fr`, `ru`,")) << message;
    EXPECT_TRUE(message.ends_with("`sah`, `se`, `szl`, `vec`")) << message;
    // The refused name takes one pair of backticks and the 87 codes one pair each, 176 in all, so
    // adding a language means raising 87 here.
    EXPECT_EQ(std::count(message.begin(), message.end(), '`'), 2 + 87 * 2);
}

TEST(Enumerations, WrittenTextsReadBack) {
    const RoundTrip cases[] = {
        pretty("languages", std::vector<Language>{Language::En, Language::PtBr, Language::Vec}),
    };
    expect_round_trips(cases);
}
