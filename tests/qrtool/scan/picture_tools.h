// The outside programs that make the pictures of these tests: ImageMagick's convert (the real
// one, known by its version line) and qrencode.
#pragma once

#include <string>
#include <vector>

// Runs convert with args; false (and a test failure) when it fails or is not ImageMagick.
bool convert(const std::vector<std::string>& args);

// A PNG of the QR code of text drawn by qrencode, modules of module_size pixels.
bool qrencode_png(const std::string& text, const std::string& path, int module_size = 6);

// The two pictures quorvexqr draws of an XML document: in the logo frame with the shipped logos
// (run from the program's directory, as users do), and plain at 300 pixels.
bool draw_framed(const std::string& xml, const std::string& path);
bool draw_plain(const std::string& xml, const std::string& path);
// A plain picture of a base32hex text, exactly as given.
bool draw_text(const std::string& text, const std::string& path);
