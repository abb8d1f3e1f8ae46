// Beside its header so that the records' meta-objects are made for QML.
#include "window/mods/mods_page_records.hpp"
