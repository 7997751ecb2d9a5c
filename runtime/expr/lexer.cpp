#include "runtime/expr/lexer.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string>

namespace zarn::expr {
namespace {

bool is_ident_start(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool is_ident_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

Token Lexer::make(Tok k, size_t start, size_t end) {
  Token t;
  t.kind = k;
  t.offset = start;
  t.lexeme = text_.substr(start, end - start);
  pos_ = end;
  last_ = k;
  return t;
}

Token Lexer::scan_number(size_t start) {
  size_t i = start;
  auto digits = [&] {
    while (i < text_.size() && std::isdigit(static_cast<unsigned char>(text_[i]))) ++i;
  };
  digits();
  // "1.AND." keeps its dot for the operator; "1." and "1.5" are numbers.
  if (i < text_.size() && text_[i] == '.' &&
      !(i + 1 < text_.size() && std::isalpha(static_cast<unsigned char>(text_[i + 1])))) {
    ++i;
    digits();
  }
  if (i < text_.size() && (text_[i] == 'e' || text_[i] == 'E')) {
    size_t j = i + 1;
    if (j < text_.size() && (text_[j] == '+' || text_[j] == '-')) ++j;
    if (j < text_.size() && std::isdigit(static_cast<unsigned char>(text_[j]))) {
      i = j;
      digits();
    }
  }
  Token t = make(Tok::kNumber, start, i);
  std::string copy(t.lexeme);
  t.number = std::strtod(copy.c_str(), nullptr);
  return t;
}

// .T. .F. .Y. .N. .NULL. .AND. .OR. .NOT., or a plain dot (m.name, alias.field).
Token Lexer::scan_dotted(size_t start) {
  size_t i = start + 1;
  while (i < text_.size() && std::isalpha(static_cast<unsigned char>(text_[i]))) ++i;
  if (i > start + 1 && i < text_.size() && text_[i] == '.') {
    std::string_view word = text_.substr(start + 1, i - start - 1);
    static constexpr struct {
      const char* word;
      Tok kind;
    } kWords[] = {{"T", Tok::kTrue},   {"Y", Tok::kTrue},  {"F", Tok::kFalse}, {"N", Tok::kFalse},
                  {"NULL", Tok::kNull}, {"AND", Tok::kAnd}, {"OR", Tok::kOr},   {"NOT", Tok::kNot}};
    for (const auto& w : kWords)
      if (iequals(word, w.word)) return make(w.kind, start, i + 1);
  }
  return make(Tok::kDot, start, start + 1);
}

Token Lexer::scan_delimited(size_t start, char close, Tok kind) {
  size_t end = text_.find(close, start + 1);
  if (end == std::string_view::npos) return make(Tok::kError, start, text_.size());
  Token t = make(kind, start, end + 1);
  t.lexeme = text_.substr(start + 1, end - start - 1);
  return t;
}

Token Lexer::next() {
  while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r' ||
                                 text_[pos_] == '\n'))
    ++pos_;
  size_t s = pos_;
  if (s >= text_.size()) return make(Tok::kEnd, s, s);
  char c = text_[s];
  char d = s + 1 < text_.size() ? text_[s + 1] : '\0';
  if (std::isdigit(static_cast<unsigned char>(c)) ||
      (c == '.' && std::isdigit(static_cast<unsigned char>(d))))
    return scan_number(s);
  if (c == '.') return scan_dotted(s);
  if (is_ident_start(c)) {
    size_t i = s + 1;
    while (i < text_.size() && is_ident_char(text_[i])) ++i;
    std::string_view word = text_.substr(s, i - s);
    if (iequals(word, "AND")) return make(Tok::kAnd, s, i);
    if (iequals(word, "OR")) return make(Tok::kOr, s, i);
    if (iequals(word, "NOT")) return make(Tok::kNot, s, i);
    return make(Tok::kIdent, s, i);
  }
  switch (c) {
    case '"': return scan_delimited(s, '"', Tok::kString);
    case '\'': return scan_delimited(s, '\'', Tok::kString);
    case '{': return scan_delimited(s, '}', Tok::kDate);
    case '[':
      // After a name or a closing bracket "[" opens a subscript, elsewhere a text.
      if (last_ == Tok::kIdent || last_ == Tok::kRParen || last_ == Tok::kRBracket)
        return make(Tok::kLBracket, s, s + 1);
      return scan_delimited(s, ']', Tok::kString);
    case ']': return make(Tok::kRBracket, s, s + 1);
    case '(': return make(Tok::kLParen, s, s + 1);
    case ')': return make(Tok::kRParen, s, s + 1);
    case ',': return make(Tok::kComma, s, s + 1);
    case '+': return make(Tok::kPlus, s, s + 1);
    case '-': return d == '>' ? make(Tok::kArrow, s, s + 2) : make(Tok::kMinus, s, s + 1);
    case '*': return d == '*' ? make(Tok::kPower, s, s + 2) : make(Tok::kStar, s, s + 1);
    case '/': return make(Tok::kSlash, s, s + 1);
    case '%': return make(Tok::kPercent, s, s + 1);
    case '^': return make(Tok::kPower, s, s + 1);
    case '$': return make(Tok::kDollar, s, s + 1);
    case '#': return make(Tok::kNotEqual, s, s + 1);
    case '=': return d == '=' ? make(Tok::kExactEqual, s, s + 2) : make(Tok::kEqual, s, s + 1);
    case '!': return d == '=' ? make(Tok::kNotEqual, s, s + 2) : make(Tok::kNot, s, s + 1);
    case '<':
      if (d == '=') return make(Tok::kLessEqual, s, s + 2);
      if (d == '>') return make(Tok::kNotEqual, s, s + 2);
      return make(Tok::kLess, s, s + 1);
    case '>': return d == '=' ? make(Tok::kGreaterEqual, s, s + 2) : make(Tok::kGreater, s, s + 1);
    default: return make(Tok::kError, s, s + 1);
  }
}

}  // namespace zarn::expr
