// The player's accounts: the saved players of accounts.json, the looks of
// offline names and one account's secrets.
#pragma once

#include "account/accounts.hpp"
