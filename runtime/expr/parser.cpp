// Pratt parser: one rule per token (prefix action, infix action, precedence), in one table.
#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "runtime/expr/date_text.h"
#include "runtime/expr/error.h"
#include "runtime/expr/lexer.h"
#include "runtime/expr/program.h"

namespace zarn::expr {
namespace {

// Lowest to highest. Relational operators share one level; .NOT. binds looser than them, so
// ".NOT. a = b" negates the comparison. Unary minus binds tighter than "^": -2^2 is 4.
enum class Prec : uint8_t { kNone, kOr, kAnd, kNot, kComparison, kTerm, kFactor, kPower, kUnary, kPrimary };

std::string upper_ascii(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

class Parser;
using PrefixFn = uint32_t (Parser::*)(const Token&);
using InfixFn = uint32_t (Parser::*)(const Token&, uint32_t left);

struct Rule {
  Tok token;
  PrefixFn prefix;
  InfixFn infix;
  Prec prec;
  Op op;  // the node of a binary operator; Constant for every other token
};

class Parser {
 public:
  Parser(std::string_view text, const Settings& settings, Program& prog)
      : lexer_(text), settings_(settings), prog_(prog) {
    advance();
  }

  void parse() {
    prog_.root = expression(Prec::kOr);
    if (current_.kind != Tok::kEnd) fail(current_);
  }

  uint32_t literal(const Token& t);
  uint32_t string_literal(const Token& t);
  uint32_t date_literal(const Token& t);
  uint32_t grouping(const Token& t);
  uint32_t unary(const Token& t);
  uint32_t negation(const Token& t);
  uint32_t identifier(const Token& t);
  uint32_t binary(const Token& t, uint32_t left);

 private:
  static const Rule& rule(Tok t);

  uint32_t expression(Prec min) {
    // A stored text nested beyond reason is an error, not a stack overflow.
    if (++depth_ > kMaxDepth) raise(kSyntaxError, {}, "nested too deeply in \"" + prog_.text.substr(0, 40) + "...\"");
    struct Leave {
      int& d;
      ~Leave() { --d; }
    } leave{depth_};
    Token t = current_;
    advance();
    PrefixFn prefix = rule(t.kind).prefix;
    if (prefix == nullptr) fail(t);
    uint32_t left = (this->*prefix)(t);
    while (rule(current_.kind).infix != nullptr && rule(current_.kind).prec >= min) {
      Token op = current_;
      advance();
      left = (this->*rule(op.kind).infix)(op, left);
    }
    return left;
  }

  void advance() {
    previous_ = current_;
    current_ = lexer_.next();
  }
  bool match(Tok k) {
    if (current_.kind != k) return false;
    advance();
    return true;
  }
  void expect(Tok k) {
    if (!match(k)) fail(current_);
  }
  [[noreturn]] void fail(const Token& at) {
    std::string where = at.kind == Tok::kEnd ? "at the end" : "at position " + std::to_string(at.offset + 1);
    raise(kSyntaxError, {}, where + " of \"" + prog_.text + "\"");
  }

  uint32_t add(Node n, const std::vector<uint32_t>& kids = {}) {
    // The evaluator walks the tree recursively: "1+1+...+1" must not grow it without bound.
    int height = 1;
    for (uint32_t k : kids) height = std::max(height, heights_[k] + 1);
    if (height > kMaxHeight) raise(kSyntaxError, {}, "too complex: \"" + prog_.text.substr(0, 40) + "...\"");
    heights_.push_back(height);
    n.first = static_cast<uint32_t>(prog_.children.size());
    n.count = static_cast<uint32_t>(kids.size());
    prog_.children.insert(prog_.children.end(), kids.begin(), kids.end());
    prog_.nodes.push_back(std::move(n));
    return static_cast<uint32_t>(prog_.nodes.size() - 1);
  }
  uint32_t constant(Value v) {
    Node n;
    n.op = Op::kConstant;
    n.constant = std::move(v);
    return add(std::move(n));
  }
  std::vector<uint32_t> arguments(Tok close) {
    std::vector<uint32_t> args;
    if (match(close)) return args;
    do {
      args.push_back(expression(Prec::kOr));
    } while (match(Tok::kComma));
    expect(close);
    return args;
  }
  uint32_t subscripted(std::string name, Tok close, bool element_only);

  static constexpr int kMaxDepth = 256;
  static constexpr int kMaxHeight = 1024;
  int depth_ = 0;
  std::vector<int> heights_;  // of each node's subtree
  Lexer lexer_;
  const Settings& settings_;
  Program& prog_;
  Token current_, previous_;
};

uint32_t Parser::literal(const Token& t) {
  switch (t.kind) {
    case Tok::kNumber: {
      // A literal shows as written: 12.50 keeps two places.
      size_t dot = t.lexeme.find('.');
      bool exponent = t.lexeme.find_first_of("eE") != std::string_view::npos;
      int places = exponent ? -1 : dot == std::string_view::npos ? 0 : static_cast<int>(t.lexeme.size() - dot - 1);
      return constant(Value::numeric(t.number, std::min(places, 18)));
    }
    case Tok::kTrue: return constant(Value::boolean(true));
    case Tok::kFalse: return constant(Value::boolean(false));
    default: return constant(Value::null_of(Type::kLogical));  // .NULL.
  }
}

uint32_t Parser::string_literal(const Token& t) { return constant(Value::character(std::string(t.lexeme))); }

uint32_t Parser::date_literal(const Token& t) {
  Value v;
  if (!parse_date_literal(t.lexeme, settings_, v))
    raise(kInvalidDate, {}, "{" + std::string(t.lexeme) + "}");
  return constant(std::move(v));
}

uint32_t Parser::grouping(const Token&) {
  uint32_t inner = expression(Prec::kOr);
  expect(Tok::kRParen);
  return inner;
}

uint32_t Parser::unary(const Token& t) {
  uint32_t operand = expression(Prec::kUnary);
  Node n;
  n.op = t.kind == Tok::kMinus ? Op::kNegate : Op::kIdentity;
  return add(std::move(n), {operand});
}

uint32_t Parser::negation(const Token&) {
  uint32_t operand = expression(Prec::kNot);
  Node n;
  n.op = Op::kNot;
  return add(std::move(n), {operand});
}

uint32_t Parser::subscripted(std::string name, Tok close, bool element_only) {
  std::vector<uint32_t> args = arguments(close);
  Node n;
  n.name = std::move(name);
  if (!element_only) {
    if (const Builtin* b = find_builtin(n.name)) {
      if (static_cast<int>(args.size()) < b->min_args || static_cast<int>(args.size()) > b->max_args)
        raise(kInvalidArgument, b->name, std::string(": ") + b->name + "() takes " +
                                              std::to_string(b->min_args) + " to " +
                                              std::to_string(b->max_args) + " arguments, not " +
                                              std::to_string(args.size()));
      n.op = Op::kBuiltin;
      n.builtin = b;
      return add(std::move(n), args);
    }
    n.op = Op::kCall;
    n.bound_slot = static_cast<int>(prog_.call_count++);
    return add(std::move(n), args);
  }
  if (args.empty() || args.size() > 2) fail(previous_);
  n.op = Op::kElement;
  return add(std::move(n), args);
}

uint32_t Parser::identifier(const Token& t) {
  std::string name = upper_ascii(t.lexeme);
  if (current_.kind == Tok::kDot || current_.kind == Tok::kArrow) {
    advance();
    if (current_.kind != Tok::kIdent) fail(current_);
    std::string second = upper_ascii(current_.lexeme);
    advance();
    if (name == "M") {
      if (current_.kind == Tok::kLParen || current_.kind == Tok::kLBracket) {
        Tok close = current_.kind == Tok::kLParen ? Tok::kRParen : Tok::kRBracket;
        advance();
        return subscripted(std::move(second), close, true);
      }
      Node n;
      n.op = Op::kMemvar;
      n.name = std::move(second);
      return add(std::move(n));
    }
    Node n;
    n.op = Op::kField;
    n.alias = std::move(name);
    n.name = std::move(second);
    return add(std::move(n));
  }
  if (match(Tok::kLParen)) return subscripted(std::move(name), Tok::kRParen, false);
  if (match(Tok::kLBracket)) return subscripted(std::move(name), Tok::kRBracket, true);
  Node n;
  n.op = Op::kName;
  n.name = std::move(name);
  return add(std::move(n));
}

uint32_t Parser::binary(const Token& t, uint32_t left) {
  // Left associative: the right operand binds one level tighter (2^3^2 is 64, as in xBase).
  Prec p = rule(t.kind).prec;
  uint32_t right = expression(static_cast<Prec>(static_cast<uint8_t>(p) + 1));
  Node n;
  n.op = binary_op(t.kind);
  return add(std::move(n), {left, right});
}

using P = Parser;
constexpr std::array<Rule, static_cast<size_t>(Tok::kCount)> kRules{{
    // token              prefix               infix        precedence         node
    {Tok::kNumber,         &P::literal,         nullptr,     Prec::kNone,        Op::kConstant},
    {Tok::kString,         &P::string_literal,  nullptr,     Prec::kNone,        Op::kConstant},
    {Tok::kDate,           &P::date_literal,    nullptr,     Prec::kNone,        Op::kConstant},
    {Tok::kIdent,          &P::identifier,      nullptr,     Prec::kNone,        Op::kConstant},
    {Tok::kTrue,           &P::literal,         nullptr,     Prec::kNone,        Op::kConstant},
    {Tok::kFalse,          &P::literal,         nullptr,     Prec::kNone,        Op::kConstant},
    {Tok::kNull,           &P::literal,         nullptr,     Prec::kNone,        Op::kConstant},
    {Tok::kPlus,           &P::unary,           &P::binary,  Prec::kTerm,        Op::kAdd},
    {Tok::kMinus,          &P::unary,           &P::binary,  Prec::kTerm,        Op::kSubtract},
    {Tok::kStar,           nullptr,             &P::binary,  Prec::kFactor,      Op::kMultiply},
    {Tok::kSlash,          nullptr,             &P::binary,  Prec::kFactor,      Op::kDivide},
    {Tok::kPercent,        nullptr,             &P::binary,  Prec::kFactor,      Op::kModulo},
    {Tok::kPower,          nullptr,             &P::binary,  Prec::kPower,       Op::kPower},
    {Tok::kEqual,          nullptr,             &P::binary,  Prec::kComparison,  Op::kEqual},
    {Tok::kExactEqual,     nullptr,             &P::binary,  Prec::kComparison,  Op::kExactEqual},
    {Tok::kNotEqual,       nullptr,             &P::binary,  Prec::kComparison,  Op::kNotEqual},
    {Tok::kLess,           nullptr,             &P::binary,  Prec::kComparison,  Op::kLess},
    {Tok::kLessEqual,      nullptr,             &P::binary,  Prec::kComparison,  Op::kLessEqual},
    {Tok::kGreater,        nullptr,             &P::binary,  Prec::kComparison,  Op::kGreater},
    {Tok::kGreaterEqual,   nullptr,             &P::binary,  Prec::kComparison,  Op::kGreaterEqual},
    {Tok::kDollar,         nullptr,             &P::binary,  Prec::kComparison,  Op::kContains},
    {Tok::kNot,            &P::negation,        nullptr,     Prec::kNone,        Op::kConstant},
    {Tok::kAnd,            nullptr,             &P::binary,  Prec::kAnd,         Op::kAnd},
    {Tok::kOr,             nullptr,             &P::binary,  Prec::kOr,          Op::kOr},
    {Tok::kLParen,         &P::grouping,        nullptr,     Prec::kNone,        Op::kConstant},
    {Tok::kRParen,         nullptr,             nullptr,     Prec::kNone,        Op::kConstant},
    {Tok::kLBracket,       nullptr,             nullptr,     Prec::kNone,        Op::kConstant},
    {Tok::kRBracket,       nullptr,             nullptr,     Prec::kNone,        Op::kConstant},
    {Tok::kComma,          nullptr,             nullptr,     Prec::kNone,        Op::kConstant},
    {Tok::kDot,            nullptr,             nullptr,     Prec::kNone,        Op::kConstant},
    {Tok::kArrow,          nullptr,             nullptr,     Prec::kNone,        Op::kConstant},
    {Tok::kEnd,            nullptr,             nullptr,     Prec::kNone,        Op::kConstant},
    {Tok::kError,          nullptr,             nullptr,     Prec::kNone,        Op::kConstant},
}};

constexpr bool rules_cover_every_token() {
  for (size_t i = 0; i < kRules.size(); ++i)
    if (static_cast<size_t>(kRules[i].token) != i) return false;
  return true;
}
static_assert(rules_cover_every_token(), "kRules needs one row per token, in the order of Tok");

constexpr bool is_binary(Op op) { return op >= Op::kAdd && op <= Op::kOr; }

// A token parsed as a binary operator names the node it makes, and only such a token names one.
constexpr bool binary_rows_name_their_node() {
  for (const Rule& r : kRules)
    if ((r.infix == &P::binary) != is_binary(r.op)) return false;
  return true;
}
static_assert(binary_rows_name_their_node(), "a row with P::binary needs a binary Op, and only such a row");

const Rule& Parser::rule(Tok t) { return kRules[static_cast<size_t>(t)]; }

}  // namespace

Op binary_op(Tok t) {
  size_t i = static_cast<size_t>(t);
  if (i >= kRules.size() || !is_binary(kRules[i].op))
    raise(kSyntaxError, {}, "token " + std::to_string(i) + " is not a binary operator");
  return kRules[i].op;
}

void parse_program(std::string_view text, const Settings& settings, Program& prog) {
  prog.text = std::string(text);
  Parser(text, settings, prog).parse();
}

}  // namespace zarn::expr
