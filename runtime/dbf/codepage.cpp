#include "runtime/dbf/codepage.h"

#include <array>

namespace runtime::dbf {

namespace {

using UpperHalf = std::array<char16_t, 128>;

// Windows code page 1250 (Central European), bytes 0x80..0xFF, from Microsoft's published
// mapping (cp1250.txt of the Unicode consortium's vendor mappings). 0xFFFD: unassigned.
constexpr UpperHalf kCp1250 = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// IBM code page 852 (DOS Latin 2), bytes 0x80..0xFF, from IBM's published chart
// (cp852.txt of the Unicode consortium's vendor mappings).
constexpr UpperHalf kCp852 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7,  // 80
    0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106,  // 88
    0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A,  // 90
    0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E,  // A0
    0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A,  // B0
    0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE,  // D0
    0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161,  // E0
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4,  // E8
    0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0,  // F8
};

// Kamenický (KEYBCS2, marked as "895"): code page 437 with 0x80..0xAF replaced by the Czech
// and Slovak letters, placed where their glyphs resemble 437's; 0xB0..0xFF are 437's box
// drawing and symbols unchanged.
constexpr UpperHalf kCp895 = {
    0x010C, 0x00FC, 0x00E9, 0x010F, 0x00E4, 0x010E, 0x0164, 0x010D,  // 80  Č ü é ď ä Ď Ť č
    0x011B, 0x011A, 0x0139, 0x00CD, 0x013E, 0x013A, 0x00C4, 0x00C1,  // 88  ě Ě Ĺ Í ľ ĺ Ä Á
    0x00C9, 0x017E, 0x017D, 0x00F4, 0x00F6, 0x00D3, 0x016F, 0x00DA,  // 90  É ž Ž ô ö Ó ů Ú
    0x00FD, 0x00D6, 0x00DC, 0x0160, 0x013D, 0x00DD, 0x0158, 0x0165,  // 98  ý Ö Ü Š Ľ Ý Ř ť
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0148, 0x0147, 0x016E, 0x00D4,  // A0  á í ó ú ň Ň Ů Ô
    0x0161, 0x0159, 0x0155, 0x0154, 0x00BC, 0x00A7, 0x00AB, 0x00BB,  // A8  š ř ŕ Ŕ ¼ § « »
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

const UpperHalf* upper_half(int code_page) {
  switch (code_page) {
    case 1250: return &kCp1250;
    case 852: return &kCp852;
    case 895: return &kCp895;
    default: return nullptr;
  }
}

using ByteMap = std::array<uint8_t, 256>;

// Byte-to-byte maps between a table code page and 1250, derived once from the tables above.
struct Conversion {
  ByteMap to_shell;
  ByteMap from_shell;
};

ByteMap derive(const UpperHalf& from, const UpperHalf& to) {
  ByteMap map;
  for (int b = 0; b < 128; ++b) map[b] = static_cast<uint8_t>(b);
  for (int i = 0; i < 128; ++i) {
    map[128 + i] = '?';
    if (from[i] == 0xFFFD) continue;
    for (int j = 0; j < 128; ++j) {
      if (to[j] == from[i]) {
        map[128 + i] = static_cast<uint8_t>(128 + j);
        break;
      }
    }
  }
  return map;
}

const Conversion* conversion(int code_page) {
  static const Conversion k852{derive(kCp852, kCp1250), derive(kCp1250, kCp852)};
  static const Conversion k895{derive(kCp895, kCp1250), derive(kCp1250, kCp895)};
  switch (code_page) {
    case 852: return &k852;
    case 895: return &k895;
    default: return nullptr;  // 1250 itself and pages we pass through
  }
}

void map_in_place(char* text, size_t size, const ByteMap& map) {
  for (size_t i = 0; i < size; ++i)
    text[i] = static_cast<char>(map[static_cast<uint8_t>(text[i])]);
}

// Marks of the code page byte as tables of type 0x30 carry them.
struct MarkRow {
  uint8_t mark;
  int code_page;
};
constexpr std::array<MarkRow, 26> kMarks = {{
    {0x01, 437},  {0x02, 850},  {0x03, 1252}, {0x04, 10000}, {0x64, 852},  {0x65, 866},
    {0x66, 865},  {0x67, 861},  {0x68, 895},  {0x69, 620},   {0x6A, 737},  {0x6B, 857},
    {0x78, 950},  {0x79, 949},  {0x7A, 936},  {0x7B, 932},   {0x7C, 874},  {0x7D, 1255},
    {0x7E, 1256}, {0x96, 10007}, {0x97, 10029}, {0x98, 10006}, {0xC8, 1250}, {0xC9, 1251},
    {0xCA, 1254}, {0xCB, 1253},
}};

}  // namespace

int code_page_of_mark(uint8_t mark) {
  for (const auto& row : kMarks)
    if (row.mark == mark) return row.code_page;
  if (mark == 0xCC) return 1257;
  // The older language driver marks of the same code pages.
  switch (mark) {
    case 0x1F: case 0x22: case 0x23: case 0x40: case 0x87: return 852;
    case 0x08: case 0x17: return 865;
    case 0x09: case 0x0B: case 0x0D: case 0x0F: case 0x11: case 0x15: case 0x18: case 0x19: case 0x1B: return 437;
    case 0x0A: case 0x0E: case 0x10: case 0x12: case 0x14: case 0x16: case 0x1A: case 0x1D: case 0x37: return 850;
    case 0x26: return 866;
    case 0x57: case 0x58: case 0x59: return 1252;
    default: return 0;
  }
}

uint8_t mark_of_code_page(int code_page) {
  for (const auto& row : kMarks)
    if (row.code_page == code_page) return row.mark;
  return code_page == 1257 ? 0xCC : 0;
}

bool code_page_convertible(int code_page) { return upper_half(code_page) != nullptr; }

char32_t unicode_of(uint8_t byte, int code_page) {
  if (byte < 0x80) return byte;
  const UpperHalf* half = upper_half(code_page);
  return half ? (*half)[byte - 0x80] : 0xFFFD;
}

void to_shell_in_place(char* text, size_t size, int code_page) {
  if (const Conversion* c = conversion(code_page)) map_in_place(text, size, c->to_shell);
}

void from_shell_in_place(char* text, size_t size, int code_page) {
  if (const Conversion* c = conversion(code_page)) map_in_place(text, size, c->from_shell);
}

std::string to_shell(std::string_view text, int code_page) {
  std::string out(text);
  to_shell_in_place(out.data(), out.size(), code_page);
  return out;
}

std::string from_shell(std::string_view text, int code_page) {
  std::string out(text);
  from_shell_in_place(out.data(), out.size(), code_page);
  return out;
}

std::string to_utf8(std::string_view text, int code_page) {
  if (!code_page_convertible(code_page)) code_page = 1250;
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    char32_t u = unicode_of(static_cast<uint8_t>(ch), code_page);
    if (u == 0xFFFD) u = '?';
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

std::string from_utf8(std::string_view text, int code_page, bool* lost) {
  if (lost != nullptr) *lost = false;
  if (!code_page_convertible(code_page)) code_page = 1250;
  const UpperHalf& half = *upper_half(code_page);
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto b = static_cast<uint8_t>(text[i]);
    char32_t u;
    size_t n;
    if (b < 0x80) { u = b; n = 1; }
    else if ((b & 0xE0) == 0xC0) { u = b & 0x1F; n = 2; }
    else if ((b & 0xF0) == 0xE0) { u = b & 0x0F; n = 3; }
    else if ((b & 0xF8) == 0xF0) { u = b & 0x07; n = 4; }
    else { out += '?'; ++i; if (lost) *lost = true; continue; }
    if (i + n > text.size()) { out += '?'; if (lost) *lost = true; break; }
    bool valid = true;
    for (size_t k = 1; k < n; ++k) {
      auto c = static_cast<uint8_t>(text[i + k]);
      if ((c & 0xC0) != 0x80) { valid = false; break; }
      u = (u << 6) | (c & 0x3F);
    }
    if (!valid) { out += '?'; ++i; if (lost) *lost = true; continue; }
    i += n;
    if (u < 0x80) { out += static_cast<char>(u); continue; }
    char byte = '?';
    for (int j = 0; j < 128; ++j)
      if (half[j] == u) { byte = static_cast<char>(0x80 + j); break; }
    if (byte == '?' && lost) *lost = true;
    out += byte;
  }
  return out;
}

}  // namespace runtime::dbf
