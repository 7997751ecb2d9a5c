// Tokens of the expression language.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zarn::expr {

enum class Tok : uint8_t {
  Number, String, Date, Ident, True, False, Null,
  Plus, Minus, Star, Slash, Percent, Power,
  Equal, ExactEqual, NotEqual, Less, LessEqual, Greater, GreaterEqual, Dollar,
  Not, And, Or,
  LParen, RParen, LBracket, RBracket, Comma, Dot, Arrow,
  End, Error,
  Count_  // number of tokens, not a token
};

struct Token {
  Tok kind = Tok::End;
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
  Tok last_ = Tok::End;
};

}  // namespace zarn::expr
