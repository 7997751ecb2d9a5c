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
  Token t = make(Tok::Number, start, i);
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
    } kWords[] = {{"T", Tok::True},   {"Y", Tok::True},  {"F", Tok::False}, {"N", Tok::False},
                  {"NULL", Tok::Null}, {"AND", Tok::And}, {"OR", Tok::Or},   {"NOT", Tok::Not}};
    for (const auto& w : kWords)
      if (iequals(word, w.word)) return make(w.kind, start, i + 1);
  }
  return make(Tok::Dot, start, start + 1);
}

Token Lexer::scan_delimited(size_t start, char close, Tok kind) {
  size_t end = text_.find(close, start + 1);
  if (end == std::string_view::npos) return make(Tok::Error, start, text_.size());
  Token t = make(kind, start, end + 1);
  t.lexeme = text_.substr(start + 1, end - start - 1);
  return t;
}

Token Lexer::next() {
  while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r' ||
                                 text_[pos_] == '\n'))
    ++pos_;
  size_t s = pos_;
  if (s >= text_.size()) return make(Tok::End, s, s);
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
    if (iequals(word, "AND")) return make(Tok::And, s, i);
    if (iequals(word, "OR")) return make(Tok::Or, s, i);
    if (iequals(word, "NOT")) return make(Tok::Not, s, i);
    return make(Tok::Ident, s, i);
  }
  switch (c) {
    case '"': return scan_delimited(s, '"', Tok::String);
    case '\'': return scan_delimited(s, '\'', Tok::String);
    case '{': return scan_delimited(s, '}', Tok::Date);
    case '[':
      // After a name or a closing bracket "[" opens a subscript, elsewhere a text.
      if (last_ == Tok::Ident || last_ == Tok::RParen || last_ == Tok::RBracket)
        return make(Tok::LBracket, s, s + 1);
      return scan_delimited(s, ']', Tok::String);
    case ']': return make(Tok::RBracket, s, s + 1);
    case '(': return make(Tok::LParen, s, s + 1);
    case ')': return make(Tok::RParen, s, s + 1);
    case ',': return make(Tok::Comma, s, s + 1);
    case '+': return make(Tok::Plus, s, s + 1);
    case '-': return d == '>' ? make(Tok::Arrow, s, s + 2) : make(Tok::Minus, s, s + 1);
    case '*': return d == '*' ? make(Tok::Power, s, s + 2) : make(Tok::Star, s, s + 1);
    case '/': return make(Tok::Slash, s, s + 1);
    case '%': return make(Tok::Percent, s, s + 1);
    case '^': return make(Tok::Power, s, s + 1);
    case '$': return make(Tok::Dollar, s, s + 1);
    case '#': return make(Tok::NotEqual, s, s + 1);
    case '=': return d == '=' ? make(Tok::ExactEqual, s, s + 2) : make(Tok::Equal, s, s + 1);
    case '!': return d == '=' ? make(Tok::NotEqual, s, s + 2) : make(Tok::Not, s, s + 1);
    case '<':
      if (d == '=') return make(Tok::LessEqual, s, s + 2);
      if (d == '>') return make(Tok::NotEqual, s, s + 2);
      return make(Tok::Less, s, s + 1);
    case '>': return d == '=' ? make(Tok::GreaterEqual, s, s + 2) : make(Tok::Greater, s, s + 1);
    default: return make(Tok::Error, s, s + 1);
  }
}

}  // namespace zarn::expr
