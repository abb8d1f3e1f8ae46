// Beside its header so that the records' meta-objects are made for QML.
#include "window/home/home_records.hpp"
