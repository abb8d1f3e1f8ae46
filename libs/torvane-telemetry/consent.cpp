/*
 * Loads, changes and saves the player's consent record. Loading decodes consent.json into private
 * stored forms that tolerate missing keys, then checks the identifier and builds the public
 * Consent. Answering and renewing change only the Consent passed in, so the caller has to save
 * afterwards; save_consent_choices runs load, answer and save in one go. Nothing here locks the
 * file or keeps a copy between calls.
 */
#include "torvane-telemetry/consent.hpp"

#include <array>
#include <utility>

#include "json/codec.hpp"
#include "json/reader.hpp"
#include "platform/files.hpp"
#include "torvane-telemetry/files.hpp"

namespace telemetry {
namespace {

// The stored forms, where every missing key takes its default.
struct StoredChoices {
    bool performance = false;
    bool crashes = false;
    bool bugs = false;
    bool benchmarks = false;
};
struct StoredConsent {
    // Zero is below consent_version, so a file without this key gives a record that allows no kind
    // of item.
    std::uint32_t version = 0;
    std::uint64_t answered = 0;
    StoredChoices choices;
    std::string install_id;
};

}  // namespace
}  // namespace telemetry

// The description in choices.hpp does not mark its fields `defaulted`; here each one is, so a file
// holding only "crashes" still decodes, with the other three switches off.
template <>
struct json::Describe<telemetry::StoredChoices> {
    static constexpr std::string_view name = "Choices";
    static constexpr std::array fields = {
        field<&telemetry::StoredChoices::performance>("performance", defaulted),
        field<&telemetry::StoredChoices::crashes>("crashes", defaulted),
        field<&telemetry::StoredChoices::bugs>("bugs", defaulted),
        field<&telemetry::StoredChoices::benchmarks>("benchmarks", defaulted),
    };
};

template <>
struct json::Describe<telemetry::StoredConsent> {
    static constexpr std::string_view name = "Consent";
    static constexpr std::array fields = {
        field<&telemetry::StoredConsent::version>("version", defaulted),
        field<&telemetry::StoredConsent::answered>("answered", defaulted),
        field<&telemetry::StoredConsent::choices>("choices", defaulted),
        field<&telemetry::StoredConsent::install_id>("install_id", FieldOptions{Presence::Defaulted, false, Write::NotDefault}),
    };
};

namespace telemetry {

std::filesystem::path consent_path(const std::filesystem::path& data_root) {
    return data_root / "telemetry" / "consent.json";
}

Consent load_telemetry_consent(const std::filesystem::path& data_root) {
    auto text = platform::read_text(consent_path(data_root), 1 << 20);
    if (!text) return {};
    auto stored = json::decode_bytes<StoredConsent>(*text);
    if (!stored) return {};
    const StoredChoices& c = stored->choices;
    // A hand-edited identifier ("../x") must never reach a URL or a batch.
    std::string id = is_install_id(stored->install_id) ? stored->install_id : std::string();
    // Both brace lists are filled by position, so their order has to follow the members of Consent
    // and Choices; swapping two switches would still compile.
    return {stored->version, stored->answered, {c.performance, c.crashes, c.bugs, c.benchmarks}, std::move(id)};
}

// The length matches random_hex(16), two digits for each byte. Empty text and upper-case digits
// are refused.
bool is_install_id(std::string_view text) {
    if (text.size() != 32) return false;
    for (char ch : text)
        if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'))) return false;
    return true;
}

base::Result<void> renew_install_id(Consent& consent) {
    if (!consent.choices.any()) {
        consent.install_id.clear();
        return {};
    }
    TORVANE_TRY_ASSIGN(consent.install_id, random_hex(16));
    return {};
}


base::Result<void> answer_consent(Consent& consent, const Choices& choices, std::uint64_t now_secs) {
    // The identifier is drawn before the other fields change, so when the random source fails,
    // version, time and switches keep their old values.
    if (choices.any() && consent.install_id.empty()) TORVANE_TRY_ASSIGN(consent.install_id, random_hex(16));
    consent.version = consent_version;
    consent.answered = now_secs;
    consent.choices = choices;
    return {};
}

base::Result<void> save_telemetry_consent(const std::filesystem::path& data_root, const Consent& consent) {
    const auto& c = consent.choices;
    const StoredConsent stored{consent.version, consent.answered, {c.performance, c.crashes, c.bugs, c.benchmarks},
                               consent.install_id};
    return write_atomically(consent_path(data_root), json::to_string_pretty(stored));
}

base::Result<Consent> save_consent_choices(const std::filesystem::path& data_root, const Choices& choices,
                                               std::uint64_t now_secs) {
    // An unreadable file loads as the default record, so the answer then replaces it, with a new
    // identifier if a switch is on.
    Consent consent = load_telemetry_consent(data_root);
    TORVANE_TRY(answer_consent(consent, choices, now_secs));
    TORVANE_TRY(save_telemetry_consent(data_root, consent));
    return consent;
}

}  // namespace telemetry
