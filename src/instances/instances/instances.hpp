// The instances: instances.json and its lock, the instance list, creating,
// copying, selecting, editing and deleting instances, and the small list
// tests that imports, pack lists and loader version lists use.
#pragma once

#include "instances/checks.hpp"
#include "instances/edit.hpp"
#include "instances/file.hpp"
#include "instances/java_edits.hpp"
#include "instances/list.hpp"
#include "instances/lists.hpp"
#include "instances/manage.hpp"
#include "instances/names.hpp"
#include "instances/play.hpp"
#include "instances/store.hpp"
