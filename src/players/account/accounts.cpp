/*
 * Writes both records as JSON text, with member names and omissions set by accounts.hpp's
 * json::Describe tables.
 */
#include "account/accounts.hpp"

#include "json/codec.hpp"

namespace account {

std::string accounts_to_json(const Accounts& accounts) { return json::to_string_pretty(accounts) + '\n'; }

std::string secrets_to_json(const Secrets& secrets) { return json::to_string(secrets); }

}  // namespace account
