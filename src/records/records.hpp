// The launcher's stored records: each declared once, with one field table
// serving the text reader, the value reader and the writer.
#pragma once

#include "shared_enums/shared_enums.hpp"
#include "records/installed.hpp"
#include "records/location.hpp"
#include "records/origin.hpp"
#include "records/packs.hpp"
