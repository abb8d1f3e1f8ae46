// Resource and shader packs of an instance: reading one pack, the choices the
// game keeps in its settings files, and the pack folders.
#pragma once

#include "packs/pack_folders.hpp"
#include "packs/pack_lists.hpp"
#include "packs/pack_records.hpp"
#include "packs/pack_settings.hpp"
#include "packs/text_component.hpp"
