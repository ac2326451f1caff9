// The font and glyph caches behind the QImage canvas's text output (render/QtCanvasText.cpp).
#pragma once

// Empties the font, metrics and glyph caches of every drawing thread. Text output fills them
// again as it needs; measurements of a first drawing start from here. Call it only while no
// picture is being drawn.
void ClearQtCanvasTextCache();
