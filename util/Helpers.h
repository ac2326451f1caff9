// Helpers: the shared helper functions of the program. This header gathers the groups.
#pragma once

#include "util/Geometry.h"        // plane geometry
#include "util/ImageReference.h"  // image references inside texts
#include "util/JapaneseText.h"    // Japanese text measurement, paths, eras
#include "util/TextConvert.h"     // numbers, text cutting and classification, files, colours
