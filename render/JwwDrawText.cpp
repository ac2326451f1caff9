#include "model/JwwGaibu2.h"

// Texts are not drawn yet.
void TJGdata::GLDrawText(Canvas& /*C*/, bool /*dispmode*/, int /*dcol*/, const TJwwEntText& /*e*/) {}
