// Tokens of the expression language.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zarn::expr {

enum class Tok : uint8_t {
  kNumber, kString, kDate, kIdent, kTrue, kFalse, kNull,
  kPlus, kMinus, kStar, kSlash, kPercent, kPower,
  kEqual, kExactEqual, kNotEqual, kLess, kLessEqual, kGreater, kGreaterEqual, kDollar,
  kNot, kAnd, kOr,
  kLParen, kRParen, kLBracket, kRBracket, kComma, kDot, kArrow,
  kEnd, kError,
  kCount  // number of tokens, not a token
};

struct Token {
  Tok kind = Tok::kEnd;
  std::string_view lexeme;  // for strings and dates the contents between the delimiters
  size_t offset = 0;
  double number = 0;
};

// A scanner over one text; keeps no state outside the object.
class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}
  Token next();
  size_t offset() const { return pos_; }

 private:
  Token make(Tok k, size_t start, size_t end);
  Token scan_number(size_t start);
  Token scan_dotted(size_t start);
  Token scan_delimited(size_t start, char close, Tok kind);

  std::string_view text_;
  size_t pos_ = 0;
  Tok last_ = Tok::kEnd;
};

}  // namespace zarn::expr
