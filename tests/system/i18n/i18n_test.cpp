/*
 * Checks translation lookup, placeholder filling, the parsing of language codes and the choice of
 * a language from the environment. The translation tests install small JSON catalogues through a
 * guard object, then compare what a lookup gives with the expected text, or with the source text
 * when no entry matches. Catalogues and the current language are shared by the whole process, so a
 * test that changes them has to put them back before the next one runs. The language tests need no
 * such setup: they run tables of inputs, and detection reads its variables through a callback.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <thread>
#include <vector>

#include "base/error.hpp"
#include "i18n/i18n.hpp"
#include "json/reader.hpp"

namespace {

// These ids are positions in the language list, the same numbers the loops below count through.
// FromCode ties them to codes, for example "fr-FR" to 1 and "zh-TW" to 4, so reordering the list
// breaks these constants.
constexpr i18n::Language french = 1, german = 3, japanese = 9, norsk = 22, portuguese = 16, chinese = 4;

// A catalogue swapped in for one test, and the language chosen, put back after it.
class Catalogue {
public:
    // Only the catalogue is swapped here. A test that goes through translate must still call
    // set_language itself, while lookup_translation takes the language as an argument.
    Catalogue(i18n::Language language, std::string json) : language_(language) {
        i18n::testing::replace_catalogue(language, std::move(json));
    }
    ~Catalogue() {
        // This relies on i18n::catalogue still giving the shipped text while a replacement is
        // installed. The text is copied into a string of its own before it is handed over.
        i18n::testing::replace_catalogue(language_, std::string(i18n::catalogue(language_)));
        i18n::set_language(i18n::english);
    }
    // A copy would run the destructor twice and could put the catalogue back while the test still
    // uses it.
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

private:
    i18n::Language language_;
};

}  // namespace

TEST(Translation, LanguagesOutsideTheListSelectEnglishAndTextsFallBackToTheirSource) {
    // The boundary is tested from both sides: 86 is kept as the current language, 87 becomes
    // English.
    i18n::set_language(86);
    EXPECT_EQ(i18n::current_language(), 86);
    i18n::set_language(87);
    EXPECT_EQ(i18n::current_language(), i18n::english);
    i18n::set_language(255);
    EXPECT_EQ(i18n::current_language(), i18n::english);
    EXPECT_EQ(i18n::translate("Removed {name}."), "Removed {name}.");
    EXPECT_EQ(i18n::lookup_translation(42, ""), "");
}

TEST(Translation, EveryEmbeddedCatalogueIsAnObjectOfTexts) {
    // The source texts are themselves English, so English needs no entries.
    EXPECT_EQ(i18n::catalogue(i18n::english), "{}");
    for (std::size_t i = 0; i < i18n::language_count; ++i) {
        auto read = json::decode_text<std::map<std::string, std::string>>(i18n::catalogue(static_cast<i18n::Language>(i)));
        EXPECT_TRUE(read) << i18n::language_code(static_cast<i18n::Language>(i));
    }
}

// The lookup reads the shipped catalogues with its own table reader: each entry
// the JSON reader sees must come back from the lookup, or that language
// silently shows English.
TEST(Translation, EveryShippedEntryIsFoundByTheLookup) {
    for (std::size_t i = 1; i < i18n::language_count; ++i) {
        const auto language = static_cast<i18n::Language>(i);
        auto read = json::decode_text<std::map<std::string, std::string>>(i18n::catalogue(language));
        // The loop below dereferences the result, so a failed decode has to leave the test here.
        ASSERT_TRUE(read) << i18n::language_code(language);
        for (const auto& [source, translation] : *read)
            EXPECT_EQ(i18n::lookup_translation(language, source), translation)
                << i18n::language_code(language) << ": " << source;
    }
}

TEST(Translation, ACatalogueTranslatesAndPlacesItsPlaceholders) {
    // The three guards live side by side because each replaces a different language; at the end of
    // the test they are undone in reverse order.
    Catalogue fr(french, R"({"Removed {name}.": "{name} supprimé.", "System": "first", "System": "Système"})");
    Catalogue ja(japanese, R"({"Removed {name}.": "{name} を削除しました。"})");
    Catalogue no(norsk, "{}");
    const std::string_view source = "Removed {name}.";

    // English hands back the very bytes it was given, even where others translate.
    i18n::set_language(i18n::english);
    // Comparing the pointers, not the characters, proves that no copy was made.
    EXPECT_EQ(i18n::translate(source).data(), source.data());
    EXPECT_EQ(i18n::translate_with(source, {{"name", "Faithful"}}), "Removed Faithful.");

    i18n::set_language(french);
    EXPECT_EQ(i18n::translate_with(source, {{"name", "Faithful"}}), "Faithful supprimé.");
    EXPECT_EQ(i18n::translate("System"), "Système");  // a repeated member keeps its last value
    // Keys match byte for byte: a trailing space here, or a small first letter in the next check,
    // misses the entry and the source comes back.
    EXPECT_EQ(i18n::translate("Removed {name}. "), "Removed {name}. ");
    EXPECT_EQ(i18n::translate("removed {name}."), "removed {name}.");
    // French is still the current language; the language passed in decides.
    EXPECT_EQ(i18n::lookup_translation(japanese, source), "{name} を削除しました。");
    EXPECT_EQ(i18n::lookup_translation(norsk, source), source);  // a language that ships no entries
}

TEST(Translation, AnUnreadableCatalogueShowsEnglishSilently) {
    // One bad part drops the whole catalogue. The third text holds a proper entry for "System",
    // yet the stray "x" after the object makes the lookup return the English word.
    for (const char* bad : {"{", R"({"System": 1})", R"({"System": "Système"} x)", "[]", ""}) {
        Catalogue fr(french, bad);
        EXPECT_EQ(i18n::lookup_translation(french, "System"), "System") << bad;
    }
    // Whitespace around the object, line ends and tabs included, does not count as trailing text.
    Catalogue fr(french, "\r\n {\"System\": \"Système\"}\r\n\t ");
    EXPECT_EQ(i18n::lookup_translation(french, "System"), "Système");
}

TEST(Translation, TextsHandedOutOutliveTheirCatalogue) {
    // A view owns no characters, so the check after the block holds only if the translated bytes
    // stay alive once the guard has swapped the catalogue out.
    std::string_view kept;
    {
        Catalogue fr(french, R"({"System": "Système"})");
        kept = i18n::lookup_translation(french, "System");
    }
    EXPECT_EQ(kept, "Système");
}

// A file error the window shows has the system's words in its language;
// the number stays, and a message the catalogue lacks stays in English.
TEST(Translation, SystemMessagesFollowTheLanguageOnceOneIsSet) {
    // The key is the bare system message. The path before it and the error number after it are
    // added around the translation.
    Catalogue catalogue(french, R"({"No such file or directory": "Aucun fichier ou dossier de ce nom"})");
    const std::string english = base::path_error_text("/a/b", ENOENT);
    EXPECT_EQ(english, "/a/b: No such file or directory (os error 2)");
    i18n::set_language(french);
    EXPECT_EQ(base::path_error_text("/a/b", ENOENT), "/a/b: Aucun fichier ou dossier de ce nom (os error 2)");
    EXPECT_EQ(base::system_text(EPIPE), "Broken pipe (os error 32)");
    i18n::set_language(i18n::english);
    EXPECT_EQ(base::path_error_text("/a/b", ENOENT), english);
}

TEST(Translation, PlaceholderFilling) {
    struct Case {
        const char* source;
        std::vector<i18n::Argument> arguments;
        const char* expected;
    };
    // The text is filled in one pass and inserted values are not scanned again: "{a}" with a =
    // "{b}" stays "{b}" even though b has a value. The first argument of a repeated name wins, a
    // name must match whole ("{ab}" is not "{a}" plus a letter), and an unknown or unclosed
    // placeholder is left as written.
    const Case cases[] = {
        {"{n} and {n}", {{"n", "x"}}, "x and x"},
        {"Hello {who}, {what}", {{"who", "Ann"}}, "Hello Ann, {what}"},
        {"{} and {}", {{"", "e"}}, "e and e"},
        {"{{a}}", {{"a", "b"}}, "{b}"},
        {"{a}", {{"a", "{b}"}, {"b", "c"}}, "{b}"},
        {"Couldn't open {path}: {error}", {{"path", "/saves/{error}"}, {"error", "denied"}},
         "Couldn't open /saves/{error}: denied"},
        {"{title} doesn't run: {summary}", {{"title", "{summary}"}, {"summary", "old"}}, "{summary} doesn't run: old"},
        {"{a}{a}", {{"a", "1"}, {"a", "2"}}, "11"},
        {"{a", {{"a", "1"}}, "{a"},
        {"{a}", {{"b", "c"}, {"a", "{b}"}}, "{b}"},
        {"{a}", {{"missing", "c"}}, "{a}"},
        {"{ab}{a}", {{"a", "1"}}, "{ab}1"},
        {"no placeholders", {}, "no placeholders"},
    };
    for (const auto& c : cases) EXPECT_EQ(i18n::translate_with(c.source, c.arguments), c.expected) << c.source;
}

TEST(Translation, FirstLookupsFromManyThreadsAgree) {
    Catalogue fr(french, R"({"System": "Système"})");
    std::vector<std::thread> threads;
    // Sized before the threads start, so each thread writes its own element without a lock and the
    // vector never moves its storage.
    std::vector<std::string_view> seen(8);
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = i18n::lookup_translation(french, "System"); });
    // The results may be read only after every thread has been joined.
    for (auto& t : threads) t.join();
    for (auto text : seen) EXPECT_EQ(text, "Système");
}

TEST(Languages, FromCode) {
    struct Case {
        const char* text;
        std::optional<i18n::Language> language;
    };
    // Case, surrounding spaces (Unicode ones too), the encoding and the "@" part are ignored, and
    // "_" equals "-". A region counts only on an exact match: "pt_BR" gives 8, but "pt-BR-x" falls
    // back to plain Portuguese, 16. Codes are compared whole, so "fil" is not "fi", and "ha" finds
    // nothing although "haw" exists.
    const Case cases[] = {
        {"fr_CA.UTF-8", french},    {"FR", french},          {"fr-FR", french},
        {"pt-BR-x", portuguese},    {"pt_BR", 8},            {" PT-BR\t", 8},
        {"pt", portuguese},         {"zh-TW", chinese},      {"zh-Hans-CN", chinese},
        {"nb-NO", norsk},           {"nn", norsk},           {"no", norsk},
        {"sr@latin", 39},           {"fil-PH", 56},          {"fi", 21},
        {"haw", 68},                {"en-GB", i18n::english}, {"ha", std::nullopt},
        {"sa", std::nullopt},       {"", std::nullopt},      {"   ", std::nullopt},
        {"C", std::nullopt},        {"\u00a0de\u2003", german},
    };
    for (const auto& c : cases) EXPECT_EQ(i18n::language_from_code(c.text), c.language) << c.text;
    EXPECT_EQ(i18n::language_code(8), "pt-br");
    EXPECT_EQ(i18n::native_name(86), "Vèneto");
    EXPECT_EQ(i18n::native_name(200), "English");
}

TEST(Languages, SystemDetection) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        Env env;
        i18n::Language expected;
    };
    // LANGUAGE is a colon-separated list whose first known entry wins; with none known the search
    // goes on. Then come LC_ALL, LC_MESSAGES and LANG, where an empty value counts as unset. An
    // LC_ALL of "C" ends the search: the result is English although LANG names French.
    const Case cases[] = {
        {{{"LANGUAGE", "xx:de_DE"}, {"LANG", "fr_FR.UTF-8"}}, german},
        {{{"LANGUAGE", "xx:yy"}, {"LANG", "fr_FR.UTF-8"}}, french},
        {{{"LANGUAGE", ""}, {"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "fr_FR"}}, japanese},
        {{{"LC_ALL", "de_DE"}, {"LC_MESSAGES", "ja_JP"}}, german},
        {{{"LC_ALL", ""}, {"LANG", "nb_NO.UTF-8"}}, norsk},
        {{{"LC_ALL", "C"}, {"LANG", "fr_FR"}}, i18n::english},
        {{}, i18n::english},
    };
    for (const auto& c : cases) {
        // Stands in for the process environment, so the machine's own settings cannot change the
        // outcome. An absent variable gives nullopt, a set but empty one gives an empty string.
        auto lookup = [&](const char* name) -> std::optional<std::string> {
            auto found = c.env.find(name);
            if (found == c.env.end()) return std::nullopt;
            return found->second;
        };
        EXPECT_EQ(i18n::detect_system_language(lookup), c.expected);
    }
}
