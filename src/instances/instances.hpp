// The instances: the stored instance list and the small list tests that
// imports, pack lists and loader version lists use.
#pragma once

#include "instances/lists.hpp"
#include "instances/store.hpp"
