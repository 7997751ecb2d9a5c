// The little JSON dbftool reads (--structure, records on standard input) and writes.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dbftool {

struct Json {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  bool boolean = false;
  double number = 0;
  std::string text;      // strings, and the number as written
  std::vector<Json> items;
  std::vector<std::pair<std::string, Json>> members;  // in the order written

  const Json* find(std::string_view key) const;
};

// Parses one JSON text (error 11 with the position on bad input).
Json parse_json(std::string_view text);

// A JSON string literal of UTF-8 text.
// Bytes that are no UTF-8 (a damaged field name) are written as the character of the same
// number, so that the output is valid JSON whatever it is given.
std::string json_quote(std::string_view utf8);
// A JSON number: integers without a fraction, others with up to 15 significant digits.
std::string json_number(double value);
// A double with the fewest significant digits (15 to 17) that read back as the same double.
std::string json_double(double value);

}  // namespace dbftool
