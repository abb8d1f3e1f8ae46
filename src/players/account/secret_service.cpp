// The Secret Service (GNOME Keyring, KWallet...) through libsecret. The
// library and its GLib tree are opened on the first use of the store, so
// commands that never touch an account do not pay for them.
#include <libsecret/secret.h>

#include <fmt/format.h>

#include "account/secret_store.hpp"
#include "base/utf8.hpp"
#include "platform/dynamic_library.hpp"

namespace account {
namespace {

using LookupFn = gchar* (*)(const SecretSchema*, GCancellable*, GError**, ...);
using StoreFn = gboolean (*)(const SecretSchema*, const gchar*, const gchar*, const gchar*, GCancellable*, GError**,
                             ...);
using ClearFn = gboolean (*)(const SecretSchema*, GCancellable*, GError**, ...);
using FreeFn = void (*)(gchar*);
using QuarkFn = GQuark (*)();
using ErrorFreeFn = void (*)(GError*);
using SearchFn = GList* (*)(const SecretSchema*, SecretSearchFlags, GCancellable*, GError**, ...);
using ListFreeFullFn = void (*)(GList*, GDestroyNotify);

struct SecretApi {
    LookupFn lookup;
    StoreFn store;
    ClearFn clear;
    FreeFn free_password;
    QuarkFn secret_error_quark;
    ErrorFreeFn error_free;
    SearchFn search;
    ListFreeFullFn list_free_full;
    GDestroyNotify object_unref;
};

base::Result<SecretApi> load_secret_api() {
    TORVANE_TRY_ASSIGN(auto secret, platform::DynamicLibrary::open("libsecret-1.so.0"));
    // Mapped already as libsecret's own dependency.
    TORVANE_TRY_ASSIGN(auto glib, platform::DynamicLibrary::open("libglib-2.0.so.0"));
    SecretApi api{};
    TORVANE_TRY_ASSIGN(api.lookup, secret.function<LookupFn>("secret_password_lookup_sync"));
    TORVANE_TRY_ASSIGN(api.store, secret.function<StoreFn>("secret_password_store_sync"));
    TORVANE_TRY_ASSIGN(api.clear, secret.function<ClearFn>("secret_password_clear_sync"));
    TORVANE_TRY_ASSIGN(api.free_password, secret.function<FreeFn>("secret_password_free"));
    TORVANE_TRY_ASSIGN(api.secret_error_quark, secret.function<QuarkFn>("secret_error_get_quark"));
    TORVANE_TRY_ASSIGN(api.error_free, glib.function<ErrorFreeFn>("g_error_free"));
    TORVANE_TRY_ASSIGN(api.search, secret.function<SearchFn>("secret_password_search_sync"));
    TORVANE_TRY_ASSIGN(api.list_free_full, glib.function<ListFreeFullFn>("g_list_free_full"));
    TORVANE_TRY_ASSIGN(auto gobject, platform::DynamicLibrary::open("libgobject-2.0.so.0"));
    TORVANE_TRY_ASSIGN(api.object_unref, gobject.function<GDestroyNotify>("g_object_unref"));
    return api;
}

const base::Result<SecretApi>& secret_api() {
    static const base::Result<SecretApi> api = load_secret_api();
    return api;
}

const SecretSchema* schema() {
    // The name is not matched, so entries are found by their attributes alone
    // (as `secret-tool lookup service ... account ...` finds them).
    static const SecretSchema value = {
        credential_service.data(),
        SECRET_SCHEMA_DONT_MATCH_NAME,
        {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &value;
}

base::Error error_text(const SecretApi& api, GError* error) {
    std::string text = error && error->message ? error->message : "unknown failure";
    // A locked collection, like a missing bus, means the store could not be reached.
    const bool from_store = error && error->domain == api.secret_error_quark() && error->code != SECRET_ERROR_IS_LOCKED;
    if (error) api.error_free(error);
    return base::Error(from_store ? fmt::format("Platform secure storage failure: {}", text)
                                      : fmt::format("Couldn't access platform secure storage: {}", text));
}

constexpr std::string_view locked_text = "Couldn't access platform secure storage: the keyring is locked";

class SecretServiceBackend final : public CredentialBackend {
public:
    base::Result<std::optional<std::string>> read(std::string_view name) override {
        TORVANE_TRY_ASSIGN(const auto& api, api_or_error());
        const std::string entry(name);
        GError* error = nullptr;
        gchar* found = api->lookup(schema(), nullptr, &error, "service", credential_service.data(), "account",
                                   entry.c_str(), nullptr);
        if (error) return base::fail(error_text(*api, error));
        if (!found) {
            // A lookup does not see items of a locked collection; never unlock (a prompt
            // would hang a command), but say the store cannot be read.
            GList* items = api->search(schema(), SECRET_SEARCH_ALL, nullptr, &error, "service",
                                       credential_service.data(), "account", entry.c_str(), nullptr);
            if (error) return base::fail(error_text(*api, error));
            const bool locked = items != nullptr;
            api->list_free_full(items, api->object_unref);
            if (locked) return base::fail(std::string(locked_text));
            return std::optional<std::string>{};
        }
        std::string value(found);
        api->free_password(found);
        if (!base::is_utf8(value)) return base::fail("Data is not UTF-8 encoded");
        return std::optional<std::string>{std::move(value)};
    }

    base::Result<void> write(std::string_view name, std::string_view value) override {
        TORVANE_TRY_ASSIGN(const auto& api, api_or_error());
        const std::string entry(name), secret(value);
        const std::string label = fmt::format("{}.{}", entry, credential_service);
        GError* error = nullptr;
        const gboolean stored = api->store(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr,
                                           &error, "service", credential_service.data(), "account", entry.c_str(),
                                           nullptr);
        if (!stored || error) return base::fail(error_text(*api, error));
        return {};
    }

    base::Result<bool> remove(std::string_view name) override {
        TORVANE_TRY_ASSIGN(const auto& api, api_or_error());
        const std::string entry(name);
        GError* error = nullptr;
        const gboolean removed = api->clear(schema(), nullptr, &error, "service", credential_service.data(),
                                            "account", entry.c_str(), nullptr);
        if (error) return base::fail(error_text(*api, error));
        return removed == TRUE;
    }

private:
    static base::Result<const SecretApi*> api_or_error() {
        const auto& api = secret_api();
        if (!api) return base::fail(fmt::format("Couldn't access platform secure storage: {}", api.error().message()));
        return &*api;
    }
};

}  // namespace

CredentialBackend& secret_service_backend() {
    static SecretServiceBackend backend;
    return backend;
}

}  // namespace account
