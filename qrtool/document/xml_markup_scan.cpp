#include "qrtool/document/xml_markup_scan.h"

#include <cstdint>

namespace {

// The text as a row of code units, in the unit width and byte order that its first bytes give
// (the autodetection table of the XML recommendation, appendix F).
class CodeUnits {
 public:
  CodeUnits(const char* xml, size_t length) : bytes_(reinterpret_cast<const unsigned char*>(xml)) {
    struct Form {
      uint8_t lead[4];
      size_t lead_length;
      int width;
      bool big_endian;
      size_t skip;  // a byte order mark is no part of the text
    };
    static constexpr Form kForms[] = {
        {{0x00, 0x00, 0xFE, 0xFF}, 4, 4, true, 4},   // UCS-4 big-endian, mark
        {{0xFF, 0xFE, 0x00, 0x00}, 4, 4, false, 4},  // UCS-4 little-endian, mark
        {{0x00, 0x00, 0x00, 0x3C}, 4, 4, true, 0},   // UCS-4 big-endian, "<"
        {{0x3C, 0x00, 0x00, 0x00}, 4, 4, false, 0},  // UCS-4 little-endian, "<"
        {{0xFE, 0xFF}, 2, 2, true, 2},               // UTF-16 big-endian, mark
        {{0xFF, 0xFE}, 2, 2, false, 2},              // UTF-16 little-endian, mark
        {{0x00, 0x3C, 0x00, 0x3F}, 4, 2, true, 0},   // UTF-16 big-endian, "<?"
        {{0x3C, 0x00, 0x3F, 0x00}, 4, 2, false, 0},  // UTF-16 little-endian, "<?"
    };
    for (const Form& form : kForms) {
      if (length < form.lead_length) continue;
      bool same = true;
      for (size_t i = 0; i < form.lead_length; ++i) same = same && bytes_[i] == form.lead[i];
      if (!same) continue;
      width_ = form.width;
      big_endian_ = form.big_endian;
      bytes_ += form.skip;
      length -= form.skip;
      break;
    }
    count_ = length / width_;
  }

  size_t count() const { return count_; }

  // The unit at i; past the end it is 0, which no markup test matches.
  uint32_t operator[](size_t i) const {
    if (i >= count_) return 0;
    const unsigned char* unit = bytes_ + i * width_;
    uint32_t value = 0;
    for (int k = 0; k < width_; ++k) {
      const int byte = big_endian_ ? k : width_ - 1 - k;
      value = value << 8 | unit[byte];
    }
    return value;
  }

  bool starts(size_t i, const char* ascii) const {
    for (; *ascii; ++ascii, ++i) {
      if ((*this)[i] != static_cast<unsigned char>(*ascii)) return false;
    }
    return true;
  }

  // The position just after the next occurrence of ascii at or after i, or count() without one.
  size_t after(size_t i, const char* ascii) const {
    for (; i < count_; ++i) {
      if (starts(i, ascii)) {
        while (*ascii++) ++i;
        return i;
      }
    }
    return count_;
  }

 private:
  const unsigned char* bytes_;
  size_t count_ = 0;
  int width_ = 1;
  bool big_endian_ = false;
};

bool is_quote(uint32_t c) { return c == '"' || c == '\''; }

// Past a quoted literal that starts at i.
size_t after_literal(const CodeUnits& text, size_t i) {
  const uint32_t quote = text[i];
  for (++i; i < text.count(); ++i) {
    if (text[i] == quote) return i + 1;
  }
  return text.count();
}

// Past a comment, a processing instruction or a quoted literal starting at i; i itself when none
// starts there. These are the parts of a declaration that may hold "]" or ">" as plain text.
size_t after_opaque(const CodeUnits& text, size_t i) {
  if (text.starts(i, "<!--")) return text.after(i + 4, "-->");
  if (text.starts(i, "<?")) return text.after(i + 2, "?>");
  if (is_quote(text[i])) return after_literal(text, i);
  return i;
}

// Past a declaration ("<!DOCTYPE" and its internal subset) that starts at i.
size_t after_declaration(const CodeUnits& text, size_t i) {
  int subset_depth = 0;
  for (i += 2; i < text.count();) {
    const size_t skipped = after_opaque(text, i);
    if (skipped != i) {
      i = skipped;
      continue;
    }
    const uint32_t c = text[i++];
    if (c == '[') ++subset_depth;
    else if (c == ']' && subset_depth > 0) --subset_depth;
    else if (c == '>' && subset_depth == 0) return i;
  }
  return text.count();
}

// Past the start tag at i; *attributes is the number of its "=" outside quoted values.
size_t after_start_tag(const CodeUnits& text, size_t i, int* attributes) {
  *attributes = 0;
  for (++i; i < text.count();) {
    const uint32_t c = text[i];
    if (is_quote(c)) {
      i = after_literal(text, i);
      continue;
    }
    ++i;
    if (c == '=') ++*attributes;
    if (c == '>') break;
  }
  return i;
}

int line_at(const CodeUnits& text, size_t position) {
  int line = 1;
  for (size_t i = 0; i < position; ++i) line += text[i] == '\n';
  return line;
}

}  // namespace

int crowded_start_tag_line(const char* xml, size_t length) {
  const CodeUnits text(xml, length);
  for (size_t i = 0; i < text.count();) {
    if (text[i] != '<') {
      ++i;
    } else if (text.starts(i, "<!--") || text.starts(i, "<?")) {
      i = after_opaque(text, i);
    } else if (text.starts(i, "<![CDATA[")) {
      i = text.after(i + 9, "]]>");
    } else if (text.starts(i, "<!")) {
      i = after_declaration(text, i);
    } else if (text.starts(i, "</")) {
      i = text.after(i + 2, ">");
    } else {
      int attributes = 0;
      const size_t start = i;
      i = after_start_tag(text, i, &attributes);
      if (attributes > kMaxAttributesPerElement) return line_at(text, start);
    }
  }
  return 0;
}
