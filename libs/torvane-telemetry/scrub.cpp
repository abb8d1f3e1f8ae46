/*
 * Takes private facts out of report texts by running a fixed chain of passes, each of which reads
 * the whole text and builds a new one with placeholders such as "<token>" or "<ip>". The setters
 * and from_env fill the lists of known texts, longest first, and scrub applies them before the
 * passes that recognise things by shape. The order matters, since each pass sees the placeholders
 * of those before it. scrub_json carries the same chain through every string and member name of a
 * JSON value.
 */
#include "torvane-telemetry/scrub.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "base/unicode.hpp"
#include "platform/environment.hpp"

namespace telemetry {
namespace {

// Being a word between "<" and ">", it is left alone by user_name, which skips a match enclosed
// that way.
constexpr std::string_view hidden = "<private>";

// Setting bit 0x20 folds ASCII capitals onto small letters ('A' 0x41 becomes 0x61). Bytes from
// 0x80 up stay outside both ranges, so no part of a multi-byte UTF-8 character counts as a letter.
bool ascii_alnum(unsigned char c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); }
bool word_byte(unsigned char c) { return ascii_alnum(c) || c == '_'; }
bool hex_digit(unsigned char c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }
bool digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool joiner(unsigned char c) { return word_byte(c) || c == '-' || c == '.' || c == ':' || c == '@'; }

// `after_colon`: the matcher may start right after ":", so that "mailto:a@b.cc"
// and "addr:10.0.0.5" are found.
bool at_start_boundary(std::string_view t, std::size_t at, bool after_colon) {
    if (at == 0) return true;
    const auto before = static_cast<unsigned char>(t[at - 1]);
    return !joiner(before) || (after_colon && before == ':');
}
// The end of the text counts as no word byte, so matchers may pass the position just past their
// match without checking it.
bool word_at(std::string_view t, std::size_t at) {
    return at < t.size() && word_byte(static_cast<unsigned char>(t[at]));
}

// Every name (longest first) hidden in one pass, leftmost first; a byte that
// starts no name is passed over by one table look-up.
std::string hide_names(std::string_view t, const std::vector<std::string>& names) {
    if (names.empty()) return std::string(t);
    std::array<bool, 256> starts{};
    // Relies on no name being empty, which with_private ensures by dropping names of two bytes or
    // fewer.
    for (const auto& name : names) starts[static_cast<unsigned char>(name[0])] = true;
    std::string out;
    out.reserve(t.size());
    std::size_t copied = 0, i = 0;
    while (i < t.size()) {
        if (!starts[static_cast<unsigned char>(t[i])]) {
            ++i;
            continue;
        }
        const std::string* found = nullptr;
        // The first hit wins, and as the list is longest first, "Annabel" is hidden whole before
        // "Anna" could leave "bel" behind. The comparison is exact in case and ignores word
        // boundaries.
        for (const auto& name : names)
            if (t.compare(i, name.size(), name) == 0) {
                found = &name;
                break;
            }
        if (!found) {
            ++i;
            continue;
        }
        out.append(t.substr(copied, i - copied));
        out.append(hidden);
        // The scan goes on behind the name, so hidden texts never overlap and the placeholder
        // itself is not searched.
        i += found->size();
        copied = i;
    }
    out.append(t.substr(copied));
    return out;
}

std::string home_folders(std::string_view t) {
    // The doubled backslashes are paths inside escaped text. Without their own pattern, "\Users\"
    // would match from the second backslash, the name would seem to end at once at the next one,
    // and it would stay readable.
    static constexpr std::array<std::string_view, 6> patterns = {
        "/Users/", "\\\\Users\\\\", "\\Users\\", "/home/", "\\\\home\\\\", "\\home\\"};
    // A space is no stop, so a folder name such as "Jane Doe" is covered whole.
    constexpr std::string_view stops = "\n\r\"'),/;\\]";
    std::string out;
    out.reserve(t.size());
    std::size_t i = 0;
    while (i < t.size()) {
        // Every pattern starts with a slash or a backslash.
        std::size_t next = i;
        while (next < t.size() && t[next] != '/' && t[next] != '\\') ++next;
        out.append(t.substr(i, next - i));
        i = next;
        if (i == t.size()) break;
        bool matched = false;
        for (auto p : patterns) {
            if (!t.substr(i).starts_with(p)) continue;
            out.append(p);
            i += p.size();
            // find_first_of gives npos when the name runs to the end of the text; min turns that
            // into the text's size.
            const std::size_t end = std::min(t.find_first_of(stops, i), t.size());
            // With nothing between the pattern and the stop, as in "/home//x", there is no name
            // and no placeholder. The stop itself is left for the next round, where a slash may
            // begin another pattern.
            if (end > i) out.append("<user>");
            i = end;
            matched = true;
            break;
        }
        if (!matched) out.push_back(t[i++]);
    }
    return out;
}

// Match length, 0 for none.
using Matcher = std::size_t (*)(std::string_view, std::size_t);

template <Matcher match>
std::string replace_matches(std::string_view t, std::string_view placeholder, bool after_colon = false) {
    std::string out;
    out.reserve(t.size());
    std::size_t copied = 0, i = 0;
    while (i < t.size()) {
        const bool char_start = (static_cast<unsigned char>(t[i]) & 0xC0) != 0x80;
        const std::size_t n = char_start && at_start_boundary(t, i, after_colon) ? match(t, i) : 0;
        if (n == 0) {
            ++i;
            continue;
        }
        out.append(t.substr(copied, i - copied));
        out.append(placeholder);
        i += n;
        copied = i;
    }
    out.append(t.substr(copied));
    return out;
}

std::size_t email(std::string_view t, std::size_t at);
std::size_t ipv4(std::string_view t, std::size_t at);
std::size_t ipv6(std::string_view t, std::size_t at);
std::size_t uuid(std::string_view t, std::size_t at);

// E-mail addresses, then IPv4 and IPv6 addresses, then UUIDs, in one pass:
// at each place the first of them that matches is replaced. The byte before
// a placeholder counts as its closing ">".
std::string addresses_and_ids(std::string_view t) {
    std::string out;
    out.reserve(t.size());
    std::size_t copied = 0, i = 0;
    // True only for the position straight after a replaced match. The byte before it in t may be a
    // joiner, but it has gone into the placeholder and must not block a new match.
    bool after_placeholder = false;
    while (i < t.size()) {
        const auto c = static_cast<unsigned char>(t[i]);
        // Every match starts with an ASCII letter, digit or one of "_%+-.:".
        if (c >= 0x80 || !(joiner(c) || c == '%' || c == '+')) {
            ++i;
            after_placeholder = false;
            continue;
        }
        const bool free = after_placeholder || i == 0 || !joiner(static_cast<unsigned char>(t[i - 1]));
        // t[i - 1] is read only when free is false, which implies i > 0.
        const bool after_colon = free || t[i - 1] == ':';
        std::size_t n = 0;
        std::string_view placeholder;
        if (after_colon && (n = email(t, i))) placeholder = "<email>";
        else if (after_colon && (n = ipv4(t, i))) placeholder = "<ip>";
        else if (free && (n = ipv6(t, i))) placeholder = "<ip>";
        else if (free && (n = uuid(t, i))) placeholder = "<uuid>";
        after_placeholder = n != 0;
        if (n == 0) {
            ++i;
            continue;
        }
        out.append(t.substr(copied, i - copied));
        out.append(placeholder);
        i += n;
        copied = i;
    }
    out.append(t.substr(copied));
    return out;
}

std::size_t email(std::string_view t, std::size_t at) {
    auto local = [](unsigned char c) { return word_byte(c) || c == '%' || c == '+' || c == '-' || c == '.'; };
    std::size_t i = at;
    while (i < t.size() && local(static_cast<unsigned char>(t[i]))) ++i;
    if (i == at || i >= t.size() || t[i] != '@') return 0;
    const std::size_t domain = ++i;
    while (i < t.size() && (ascii_alnum(static_cast<unsigned char>(t[i])) || t[i] == '-' || t[i] == '.')) ++i;
    // A sentence's full stop after the address is not part of its domain.
    while (i > domain && t[i - 1] == '.') --i;
    const std::string_view d = t.substr(domain, i - domain);
    const auto dot = d.rfind('.');
    if (d.empty() || dot == std::string_view::npos || dot == 0 || d.size() - dot - 1 < 2) return 0;
    return i - at;
}

std::size_t ipv4(std::string_view t, std::size_t at) {
    std::size_t i = at;
    for (int octet = 0; octet < 4; ++octet) {
        if (octet > 0) {
            if (i >= t.size() || t[i] != '.') return 0;
            ++i;
        }
        std::size_t start = i;
        unsigned value = 0;
        while (i < t.size() && digit(static_cast<unsigned char>(t[i])) && i - start < 4) value = value * 10 + (t[i++] - '0');
        // The loop above takes at most four digits, so value cannot overflow and a fourth digit is
        // enough to refuse the group.
        if (i == start || i - start > 3 || value > 255) return 0;
    }
    // A fifth number makes it something else, such as the version "1.2.3.4.5". A dot with no digit
    // after it is a full stop and does no harm.
    if (i + 1 < t.size() && t[i] == '.' && digit(static_cast<unsigned char>(t[i + 1]))) return 0;
    if (i < t.size() && t[i] == ':') {
        std::size_t j = i + 1;
        while (j < t.size() && digit(static_cast<unsigned char>(t[j]))) ++j;
        if (j - i - 1 >= 1 && j - i - 1 <= 5) i = j;
    }
    if (word_at(t, i)) return 0;
    return i - at;
}

std::size_t ipv6(std::string_view t, std::size_t at) {
    std::size_t end = at;
    while (end < t.size() && (hex_digit(static_cast<unsigned char>(t[end])) || t[end] == ':')) ++end;
    // Trailing colons are punctuation, as in "2001:db8::1: refused", and stay in the text.
    std::size_t cut = end;
    while (cut > at && t[cut - 1] == ':') --cut;
    const std::string_view c = t.substr(at, cut - at);
    if (c.empty()) return 0;
    std::size_t non_empty = 0;
    bool has_digit = false;
    // Walks the groups between colons; "::" gives an empty group, which is allowed but not
    // counted.
    for (std::size_t from = 0;;) {
        const auto colon = c.find(':', from);
        const auto group = c.substr(from, colon == std::string_view::npos ? std::string_view::npos : colon - from);
        if (group.size() > 4) return 0;
        non_empty += !group.empty();
        has_digit = has_digit || std::any_of(group.begin(), group.end(), [](char ch) { return digit(static_cast<unsigned char>(ch)); });
        if (colon == std::string_view::npos) break;
        from = colon + 1;
    }
    // Either all eight groups, or at least three with a "::". "2001:db8::1" passes, the clock time
    // "12:30:45" has no "::", and a scoped name like "a::b::c" has the shape but falls to the
    // digit test below.
    const bool shape = non_empty == 8 || (non_empty >= 3 && c.find("::") != std::string_view::npos);
    if (!shape || !has_digit || word_at(t, cut)) return 0;
    return c.size();
}

std::size_t uuid(std::string_view t, std::size_t at) {
    auto hex_run = [&](std::size_t from, std::size_t n) {
        if (from + n > t.size()) return false;
        for (std::size_t k = from; k < from + n; ++k)
            if (!hex_digit(static_cast<unsigned char>(t[k]))) return false;
        return true;
    };
    // The length is tested first, which keeps the fixed indexes inside the text; hex_run checks
    // its own range.
    if (at + 36 <= t.size() && t[at + 8] == '-' && t[at + 13] == '-' && t[at + 18] == '-' && t[at + 23] == '-' &&
        hex_run(at, 8) && hex_run(at + 9, 4) && hex_run(at + 14, 4) && hex_run(at + 19, 4) && hex_run(at + 24, 12) &&
        !word_at(t, at + 36))
        return 36;
    // Also takes 32 hex digits without dashes, whatever they stand for. A longer run, such as a
    // 40-digit hash, is refused by the word_at test.
    if (hex_run(at, 32) && !word_at(t, at + 32)) return 32;
    return 0;
}

// Every text of `known` (longest first) replaced by `mask` wherever it stands.

void insert_longest_first(std::vector<std::string>& list, std::string text) {
    // A duplicate is dropped; it would only cost replace_known another search.
    if (std::find(list.begin(), list.end(), text) != list.end()) return;
    // Inserts before the first shorter entry, so the list stays sorted by falling length and equal
    // lengths keep their order of arrival.
    const auto place =
        std::find_if(list.begin(), list.end(), [&](const std::string& kept) { return kept.size() < text.size(); });
    list.insert(place, std::move(text));
}

std::string user_name(std::string_view t, const std::string& user) {
    const std::string lower_text = base::unicode::to_lower(t), lower_user = base::unicode::to_lower(user);
    // Positions found in the lower-cased text are used in t, so case is ignored only when
    // lower-casing kept both byte lengths. Otherwise the search is exact in case.
    const bool folded = lower_text.size() == t.size() && lower_user.size() == user.size();
    const std::string_view hay = folded ? std::string_view(lower_text) : t;
    const std::string_view needle = folded ? std::string_view(lower_user) : std::string_view(user);
    std::string out;
    std::size_t copied = 0;
    for (std::size_t from = 0, at; (at = hay.find(needle, from)) != std::string_view::npos; from = at + needle.size()) {
        const std::size_t end = at + needle.size();
        // A position inside a character (lower-casing moved bytes) is no match.
        const bool whole = (static_cast<unsigned char>(t[at]) & 0xC0) != 0x80 &&
                           (end >= t.size() || (static_cast<unsigned char>(t[end]) & 0xC0) != 0x80);
        // Only a whole word counts: the user "max" is not replaced in "maximum" or "max_fps".
        const bool bounded = (at == 0 || !word_byte(static_cast<unsigned char>(t[at - 1]))) && !word_at(t, end);
        // Spares the placeholders of earlier passes: a user called "server" must not turn
        // "<server>" into "<<user>>".
        const bool enclosed = at > 0 && t[at - 1] == '<' && end < t.size() && t[end] == '>';
        if (!whole || !bounded || enclosed) continue;
        out.append(t.substr(copied, at - copied));
        out.append("<user>");
        copied = end;
    }
    out.append(t.substr(copied));
    return out;
}

}  // namespace

// The texts are applied one after another to the result so far, so a longer text has to come
// before any shorter one it contains.
std::string replace_known(std::string_view t, const std::vector<std::string>& known, std::string_view mask) {
    std::string out(t);
    for (const auto& text : known) {
        // An empty text is found at every position and would never move the search forward.
        if (text.empty()) continue;
        std::string next;
        std::size_t copied = 0;
        for (auto at = out.find(text); at != std::string::npos; at = out.find(text, at + text.size())) {
            next.append(out, copied, at - copied);
            next.append(mask);
            copied = at + text.size();
        }
        // A match leaves copied above 0, so 0 means this text was not found and out can stay as it
        // is.
        if (copied == 0) continue;
        next.append(out, copied);
        out = std::move(next);
    }
    return out;
}

Scrubber Scrubber::from_env() {
    Scrubber s;
    // The first variable with more than two bytes after trimming wins; a shorter one is passed
    // over, as it would match ordinary words.
    for (const char* name : {"USER", "USERNAME", "LOGNAME"}) {
        auto value = platform::env::text(name);
        if (value && base::unicode::trim(*value).size() > 2) {
            s.user_ = std::move(value);
            break;
        }
    }
    if (auto token = platform::env::text("TORVANE_GITHUB_TOKEN")) s.with_secret(std::move(*token));
    return s;
}

Scrubber& Scrubber::with_private(std::string name) {
    // Names this short are ignored without notice, since hide_names would also hit them inside
    // other words.
    if (base::unicode::trim(name).size() <= 2) return *this;
    if (std::find(private_.begin(), private_.end(), name) != private_.end()) return *this;
    const auto place = std::find_if(private_.begin(), private_.end(),
                                    [&](const std::string& kept) { return kept.size() < name.size(); });
    private_.insert(place, std::move(name));
    return *this;
}

// Replaces whatever from_env found; none turns the user name pass off.
Scrubber& Scrubber::with_user(std::optional<std::string> user) {
    user_ = std::move(user);
    return *this;
}

Scrubber& Scrubber::with_secret(std::string secret) {
    // A short value would mask ordinary words.
    if (secret.size() >= 8) insert_longest_first(secrets_, std::move(secret));
    return *this;
}

Scrubber& Scrubber::with_home(std::string home) {
    while (home.size() > 1 && (home.back() == '/' || home.back() == '\\')) home.pop_back();
    // "/" alone would replace every slash.
    if (home.size() >= 2) insert_longest_first(homes_, std::move(home));
    return *this;
}

Scrubber& Scrubber::with_server(std::string address) {
    address = std::string(base::unicode::trim(address));
    // "host:port" also stands as the host alone ("Connecting to host, port").
    std::string host = address;
    // For "[::1]:25565" the closing bracket is at 4, so substr(1, 3) gives "::1". Without
    // brackets, only a single colon is taken for a port's; an address with several is kept whole.
    if (host.starts_with('[')) host = host.substr(1, host.find(']') - 1);
    else if (const auto colon = host.rfind(':'); colon != std::string::npos && host.find(':') == colon)
        host.resize(colon);
    // Without a port both texts are equal and the second is dropped as a duplicate.
    for (auto* text : {&address, &host})
        if (text->size() > 2) insert_longest_first(servers_, *text);
    return *this;
}

void scrub_json(const Scrubber& scrubber, json::Value& value) {
    if (auto* text = value.as_string()) {
        *text = json::String(scrubber.scrub(text->view()));
    } else if (auto* array = value.as_array()) {
        for (auto& element : *array) scrub_json(scrubber, element);
    } else if (auto* object = value.as_object()) {
        // Member names are scrubbed too, so the object is built anew. Numbers, booleans and null
        // fall through all the branches unchanged.
        json::Object scrubbed;
        for (auto& member : *object) {
            std::string name = scrubber.scrub(member.first.view());
            scrub_json(scrubber, member.second);
            bool taken = false;
            for (const auto& kept : scrubbed) taken = taken || kept.first.view() == name;
            if (!taken) scrubbed.emplace_back(name, std::move(member.second));
        }
        // Has to wait until the loop is done, as it overwrites the object that the loop reads
        // from.
        value = json::Value(std::move(scrubbed));
    }
}

std::string Scrubber::scrub(std::string_view text) const {
    // Secrets first, so no pass below leaves a piece of one; the home folder
    // before the names, which its own name may be.
    std::string t = replace_known(text, secrets_, "<token>");
    t = scrub_secrets(t);
    // Longest first: one path of the home may begin with another.
    for (const auto& home : homes_) {
        // A log may spell the same home with either slash, so the given form and both uniform ones
        // are replaced.
        std::string forward = home, backward = home;
        std::replace(forward.begin(), forward.end(), '\\', '/');
        std::replace(backward.begin(), backward.end(), '/', '\\');
        t = replace_known(t, {home, forward, backward}, "~");
    }
    // Before the address pass, so a known server given by its IP reads "<server>" and not "<ip>".
    t = replace_known(t, servers_, "<server>");
    t = hide_names(t, private_);
    t = mask_words(t, private_, hidden);
    // After the known homes have become "~", this catches the folders of other users.
    t = home_folders(t);
    t = addresses_and_ids(t);
    // Last, so that it sees the finished placeholders and can step over them.
    if (user_) t = user_name(t, *user_);
    return t;
}

}  // namespace telemetry
