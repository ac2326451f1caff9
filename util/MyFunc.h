// MyFunc: the shared helper functions of the program. This header gathers the groups.
#pragma once

#include "util/MyFuncGeom.h"      // plane geometry
#include "util/MyFuncImage.h"     // image references inside texts
#include "util/MyFuncJapanese.h"  // Japanese text measurement, paths, eras
#include "util/MyFuncText.h"      // numbers, text cutting and classification, files, colours
