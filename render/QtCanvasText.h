// The font and glyph caches behind the QImage canvas's text output (render/QtCanvasText.cpp).
#pragma once

// Empties the process-wide font, metrics and glyph caches. Text output fills them again as
// it needs; measurements of a first drawing start from here.
void ClearQtCanvasTextCache();
