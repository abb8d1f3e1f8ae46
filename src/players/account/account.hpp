// The player's accounts: the saved players of accounts.json, the looks of
// offline names, the secret stores of their tokens and the session lock.
#pragma once

#include "account/accounts.hpp"
#include "account/commands.hpp"
#include "account/device_sign_in.hpp"
#include "account/file.hpp"
#include "account/game_session.hpp"
#include "account/players.hpp"
#include "account/refresh.hpp"
#include "account/secret_store.hpp"
#include "account/minecraft_login.hpp"
#include "account/session_files.hpp"
#include "account/sign_in_web.hpp"
