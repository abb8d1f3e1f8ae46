/*
 * Turns English source texts into the current interface language, fills placeholders and works out
 * a language from codes or environment variables. translate reads the current language and goes
 * through lookup_translation to table_of, which reads a catalogue on first use and publishes the
 * table for later lookups without a lock. Language values are positions that index the catalogues,
 * native names and codes alike, so the three lists must keep one order. set_language also routes
 * the base layer's system messages through the same translation.
 */
#include "i18n/i18n.hpp"
#include "i18n/table.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "base/system_words.hpp"
#include "base/unicode.hpp"
#include "platform/environment.hpp"
#include "shared_enums/shared_enums.hpp"

namespace i18n {
namespace detail {
extern const std::array<std::string_view, 87> catalogue_bytes;
std::string_view system_words(std::string_view english);
}  // namespace detail

namespace {

// One byte read and written without ordering: a text shown in the old language
// for a moment after a change does no harm.
std::atomic<Language> current{english};

// Each language's table is built at its first lookup, so a run that stays in
// English (every command-line run) reads no catalogue at all. Built tables are
// never freed, so the texts they handed out stay valid.
struct Tables {
    // Null until the table is built. Written under `building` with release order, so a reader that
    // loads the pointer with acquire order sees a finished table without locking.
    std::array<std::atomic<const Table*>, language_count> built{};
    std::array<std::optional<std::string>, language_count> replaced;
    std::vector<std::unique_ptr<const Table>> owned;
    std::mutex building;
};

Tables& tables() {
    static Tables* all = new Tables();
    return *all;
}

const Table* table_of(Language language) {
    Tables& all = tables();
    const Table* table = all.built[language].load(std::memory_order_acquire);
    if (table) return table;
    std::lock_guard lock(all.building);
    // Another thread may have built the table while this one waited. Relaxed order is enough,
    // since every store to `built` happens under the same lock.
    table = all.built[language].load(std::memory_order_relaxed);
    if (!table) {
        const std::string_view document =
            all.replaced[language] ? std::string_view(*all.replaced[language]) : detail::catalogue_bytes[language];
        table = all.owned.emplace_back(std::make_unique<const Table>(Table::read(document))).get();
        all.built[language].store(table, std::memory_order_release);
    }
    return table;
}

}  // namespace

Language current_language() {
    return static_cast<Language>(current.load(std::memory_order_relaxed) % language_count);
}

void set_language(Language language) {
    current.store(language < language_count ? language : english, std::memory_order_relaxed);
    base::set_system_words(&detail::system_words);
}

std::string_view lookup_translation(Language language, std::string_view source) {
    // English is the source text itself: no table, no hashing.
    if (language == english || language >= language_count) return source;
    const Table* table = table_of(language);
    if (table->empty()) return source;
    const std::string_view found = table->find(source);
    // The null data pointer, not an empty length, is taken as a miss, so an empty view with a real
    // pointer is returned as it is.
    return found.data() ? found : source;
}

std::string_view translate(std::string_view source) { return lookup_translation(current_language(), source); }

std::string translate_with(std::string_view source, std::initializer_list<Argument> arguments) {
    return translate_with(source, std::span<const Argument>(arguments.begin(), arguments.size()));
}

std::string translate_with(std::string_view source, std::span<const Argument> arguments) {
    const std::string_view text = translate(source);
    std::string result;
    result.reserve(text.size());
    // One pass over the template: a value is copied, never scanned again, so a
    // title such as "{error}" shows as written.
    std::size_t from = 0;
    for (std::size_t open; (open = text.find('{', from)) != std::string_view::npos;) {
        const std::size_t close = text.find('}', open + 1);
        // An unclosed brace ends the scan, and the append after the loop copies the rest, brace
        // included.
        if (close == std::string_view::npos) break;
        const std::string_view name = text.substr(open + 1, close - open - 1);
        const auto found = std::ranges::find(arguments, name, &Argument::first);
        result.append(text, from, open - from);
        if (found == arguments.end()) {
            result += '{';  // a brace that opens no known placeholder is text
            // Resumes just after the opening brace, not after the closing one, so a placeholder
            // further in is still found: in "{a {name}" the first name read is "a {name", which
            // matches no argument, and the next search starts at 1 and reaches {name}.
            from = open + 1;
        } else {
            result.append(found->second);
            from = close + 1;
        }
    }
    result.append(text, from);
    return result;
}

namespace {

// Listed by Language value: Português (Brasil) stands at 8, as brazilian_portuguese does. A
// shorter list would still compile and leave empty names at the end, so add an entry whenever
// language_count grows.
constexpr std::array<std::string_view, language_count> native_names = {
    "English", "Français", "Русский", "Deutsch", "简体中文", "Español", "Українська", "Polski",
    "Português (Brasil)", "日本語", "Türkçe", "한국어", "Hrvatski", "العربية", "हिन्दी", "Bahasa Indonesia",
    "Português (Portugal)", "עברית", "Magyar", "Română", "Dansk", "Suomi", "Norsk", "Български", "Slovenčina",
    "Lietuvių", "Italiano", "Nederlands", "Tiếng Việt", "ไทย", "اردو", "Čeština", "Svenska", "Ελληνικά", "فارسی",
    "Català", "Eesti", "Latviešu", "Slovenščina", "Српски", "Íslenska", "Afrikaans", "Bahasa Melayu", "Беларуская",
    "Azərbaycanca", "Oʻzbekcha", "Қазақша", "ქართული", "Հայերեն", "Bosanski", "Македонски", "Shqip", "Cymraeg",
    "Gaeilge", "Euskara", "Galego", "Filipino", "தமிழ்", "Монгол", "ລາວ", "Soomaali", "Frysk", "Gàidhlig",
    "Lëtzebuergesch", "Кыргызча", "ಕನ್ನಡ", "Malti", "Esperanto", "ʻŌlelo Hawaiʻi", "Igbo", "Latina", "Татарча",
    "ייִדיש", "Yorùbá", "isiZulu", "Башҡортса", "Brezhoneg", "Чӑвашла", "Føroyskt", "Furlan", "Limburgs",
    "Lombard", "Occitan", "Саха тыла", "Davvisámegiella", "Ślōnskŏ", "Vèneto",
};

const auto& codes() { return json::EnumNames<shared_enums::Language>::names; }
// Catches a count that differs, not an order that does.
static_assert(json::EnumNames<shared_enums::Language>::names.size() == language_count);

}  // namespace

std::string_view language_code(Language language) { return codes()[language < language_count ? language : 0]; }
std::string_view native_name(Language language) { return native_names[language < language_count ? language : 0]; }
std::string_view catalogue(Language language) {
    return detail::catalogue_bytes[language < language_count ? language : 0];
}

std::string joined_codes(std::string_view separator, std::string_view last) {
    std::string out;
    for (std::size_t i = 0; i < language_count; ++i) {
        if (i > 0) out += i + 1 == language_count ? last : separator;
        out += codes()[i];
    }
    return out;
}

// Lowercases, cuts off the encoding or modifier and turns underscores into hyphens before
// comparing: "pt_BR.UTF-8" becomes "pt_br.utf-8", then "pt_br", then "pt-br".
std::optional<Language> language_from_code(std::string_view text) {
    std::string code(base::unicode::trim(text));
    for (char& c : code)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    code = code.substr(0, code.find_first_of("@."));
    for (char& c : code)
        if (c == '_') c = '-';
    // Must come before the region is cut off, since the loop below compares only the part before
    // the first hyphen and would look for "pt" instead.
    if (code == "pt-br") return brazilian_portuguese;
    std::string_view primary = std::string_view(code).substr(0, code.find('-'));
    if (primary == "nb" || primary == "nn") primary = "no";
    for (std::size_t i = 0; i < language_count; ++i)
        if (codes()[i] == primary) return static_cast<Language>(i);
    return std::nullopt;
}

Language detect_system_language(const EnvironmentLookup& environment) {
    if (auto list = environment("LANGUAGE")) {
        std::string_view rest = *list;
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            // Entries are tried in order and unknown ones skipped; a list that matches nothing
            // falls through to the locale variables below.
            if (auto language = language_from_code(rest.substr(0, colon))) return *language;
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    // The locale itself: the first of these that is set, as the C library picks it.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        auto value = environment(name);
        if (!value || value->empty()) continue;
        // The first variable with a value decides, even if it names no listed language: LC_ALL set
        // to an unknown locale gives English though LANG says fr_FR.
        return language_from_code(*value).value_or(english);
    }
    return english;
}

Language detect_system_language() {
    return detect_system_language([](const char* name) { return platform::env::text(name); });
}

namespace testing {
void replace_catalogue(Language language, std::string json) {
    if (language >= language_count) return;
    Tables& all = tables();
    std::lock_guard lock(all.building);
    all.replaced[language] = std::move(json);
    // The old table is kept: texts it handed out stay valid.
    const Table* table = all.owned.emplace_back(std::make_unique<const Table>(Table::read(*all.replaced[language]))).get();
    // Swaps the table in at once, whether or not one was built before; a lookup that already
    // loaded the old pointer finishes on the old table.
    all.built[language].store(table, std::memory_order_release);
}
}  // namespace testing

}  // namespace i18n
