// The QR symbol of a text drawn with its quiet zone and written as PNG.
#pragma once

// size 0 gives one pixel per module, quiet zone included.
int render_png_file(const char* text, int size, const char* file_name);
