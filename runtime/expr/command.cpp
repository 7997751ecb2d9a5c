#include "runtime/expr/command.h"

#include <cctype>

#include "runtime/expr/functions.h"
#include "runtime/expr/lexer.h"
#include "runtime/expr/variables.h"

namespace zarn::expr {

void ProcedureRegistry::add(std::string_view name, Procedure p) { procs_[VariableRegistry::key(name)] = std::move(p); }
void ProcedureRegistry::remove(std::string_view name) { procs_.erase(VariableRegistry::key(name)); }
const Procedure* ProcedureRegistry::find(std::string_view name) const {
  auto it = procs_.find(VariableRegistry::key(name));
  return it == procs_.end() ? nullptr : &it->second;
}

namespace {

std::string upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

[[noreturn]] void unrecognized(std::string_view text) { raise(kUnrecognizedVerb, {}, std::string(text)); }

// The command's tokens, to find its parts; expressions are then compiled from the slices.
struct Scan {
  std::string_view text;
  std::vector<Token> toks;

  explicit Scan(std::string_view t) : text(t) {
    Lexer lx(t);
    for (;;) {
      Token k = lx.next();
      toks.push_back(k);
      if (k.kind == Tok::kEnd) break;
      if (k.kind == Tok::kError) raise(kSyntaxError, {}, std::string(t));
    }
  }
  size_t begin(size_t i) const { return toks[i].offset; }
  // Index of the token that closes the bracket opened at `open`.
  size_t closing(size_t open) const {
    int depth = 0;
    for (size_t i = open; i < toks.size(); ++i) {
      Tok k = toks[i].kind;
      if (k == Tok::kLParen || k == Tok::kLBracket) ++depth;
      if (k == Tok::kRParen || k == Tok::kRBracket) {
        if (--depth == 0) return i;
      }
      if (k == Tok::kEnd) break;
    }
    raise(kSyntaxError, {}, std::string(text));
  }
  // Comma-separated expressions between tokens [from, to).
  std::vector<Expression> list(size_t from, size_t to, const Settings& s) const {
    std::vector<Expression> out;
    if (from >= to) return out;
    int depth = 0;
    size_t start = from;
    for (size_t i = from; i <= to; ++i) {
      Tok k = i < to ? toks[i].kind : Tok::kComma;
      if (k == Tok::kLParen || k == Tok::kLBracket) ++depth;
      if (k == Tok::kRParen || k == Tok::kRBracket) --depth;
      if (k == Tok::kComma && depth == 0) {
        if (i == start) raise(kSyntaxError, {}, std::string(text));
        size_t b = begin(start), e = i < to ? begin(i) : begin(to);
        out.push_back(Expression::compile(text.substr(b, e - b), s));
        start = i + 1;
      }
    }
    return out;
  }
};

// Reads a target at token i (m.name, name, name(i), name[i, j]) and returns the token after
// it; 0 when there is none.
size_t read_target(const Scan& sc, size_t i, const Settings& s, AssignTarget& out) {
  const auto& t = sc.toks;
  if (t[i].kind != Tok::kIdent) return 0;
  if (upper(t[i].lexeme) == "M" && (t[i + 1].kind == Tok::kDot || t[i + 1].kind == Tok::kArrow) &&
      t[i + 2].kind == Tok::kIdent)
    i += 2;
  out.name = upper(t[i].lexeme);
  out.subscripts.clear();
  ++i;
  if (t[i].kind == Tok::kLParen || t[i].kind == Tok::kLBracket) {
    size_t close = sc.closing(i);
    out.subscripts = sc.list(i + 1, close, s);
    out.bracketed = true;
    i = close + 1;
  }
  return i;
}

bool valid_target(const AssignTarget& t) {
  return !t.bracketed || (!t.subscripts.empty() && t.subscripts.size() <= 2);
}

}  // namespace

Command Command::compile(std::string_view text, const Settings& s) {
  Scan sc(text);
  const auto& t = sc.toks;
  Command c;
  if (t[0].kind != Tok::kIdent) unrecognized(text);
  std::string head = upper(t[0].lexeme);

  if (head == "DO" && t[1].kind == Tok::kIdent) {
    c.kind_ = Kind::kCall;
    c.name_ = upper(t[1].lexeme);
    if (t[2].kind == Tok::kEnd) return c;
    if (t[2].kind != Tok::kIdent || upper(t[2].lexeme) != "WITH") unrecognized(text);
    c.args_ = sc.list(3, t.size() - 1, s);
    if (c.args_.empty()) raise(kSyntaxError, {}, std::string(text));
    return c;
  }
  if (head == "STORE" && t[1].kind != Tok::kEqual) {
    size_t to = 0;
    for (size_t i = 1, depth = 0; i < t.size(); ++i) {
      if (t[i].kind == Tok::kLParen || t[i].kind == Tok::kLBracket) ++depth;
      if (t[i].kind == Tok::kRParen || t[i].kind == Tok::kRBracket) --depth;
      if (depth == 0 && t[i].kind == Tok::kIdent && upper(t[i].lexeme) == "TO") to = i;
    }
    if (to < 2) unrecognized(text);
    std::vector<Expression> value = sc.list(1, to, s);
    if (value.size() != 1) raise(kSyntaxError, {}, std::string(text));
    c.value_ = std::make_shared<Expression>(std::move(value[0]));
    c.kind_ = Kind::kAssign;
    size_t i = to + 1;
    while (true) {
      AssignTarget target;
      i = read_target(sc, i, s, target);
      if (i == 0 || !valid_target(target)) raise(kSyntaxError, {}, std::string(text));
      c.targets_.push_back(std::move(target));
      if (t[i].kind == Tok::kEnd) break;
      if (t[i].kind != Tok::kComma) raise(kSyntaxError, {}, std::string(text));
      ++i;
    }
    c.name_ = c.targets_.front().name;
    return c;
  }

  // name = ..., m.name = ..., name(i) = ...
  AssignTarget target;
  size_t next = read_target(sc, 0, s, target);
  if (next != 0 && t[next].kind == Tok::kEqual) {
    if (t[next + 1].kind == Tok::kEnd || !valid_target(target)) raise(kSyntaxError, {}, std::string(text));
    c.value_ = std::make_shared<Expression>(Expression::compile(text.substr(sc.begin(next + 1)), s));
    c.kind_ = Kind::kAssign;
    c.name_ = target.name;
    c.targets_.push_back(std::move(target));
    return c;
  }
  // name(...): a call, when nothing follows the arguments.
  if (t[1].kind == Tok::kLParen) {
    size_t close = sc.closing(1);
    if (t[close + 1].kind == Tok::kEnd) {
      c.kind_ = Kind::kCall;
      c.name_ = head;
      c.args_ = sc.list(2, close, s);
      return c;
    }
  }
  unrecognized(text);
}

void Command::run(Context& ctx) const {
  if (kind_ == Kind::kCall) {
    std::vector<Value> args;
    args.reserve(args_.size());
    for (const Expression& e : args_) args.push_back(e.evaluate(ctx));
    if (ctx.procedures != nullptr)
      if (const Procedure* p = ctx.procedures->find(name_)) return (*p)(ctx, args);
    if (ctx.functions != nullptr)
      if (const FunctionRegistry::Entry* f = ctx.functions->find(name_)) {
        if (static_cast<int>(args.size()) < f->min_args || static_cast<int>(args.size()) > f->max_args)
          raise(kInvalidArgument, name_, name_ + "() with " + std::to_string(args.size()) + " arguments");
        Value ignored;
        f->fn(ctx, args, ignored);
        return;
      }
    raise(kFileNotFound, name_);
  }
  if (ctx.variables == nullptr) raise(kVariableNotFound, name_);
  Value v = value_->evaluate(ctx);
  for (const AssignTarget& t : targets_) {
    if (t.subscripts.empty()) {
      ctx.variables->set(t.name, v);
      continue;
    }
    int idx[2] = {0, 0};
    for (size_t k = 0; k < t.subscripts.size(); ++k) {
      Value sv = t.subscripts[k].evaluate(ctx);
      if (sv.type != Type::kNumeric || sv.null) raise(kInvalidSubscript, t.name);
      idx[k] = static_cast<int>(sv.number);
    }
    ctx.variables->element(t.name, idx[0], idx[1]) = v;
  }
}

void run_command(std::string_view text, Context& ctx) { Command::compile(text, ctx.settings).run(ctx); }

}  // namespace zarn::expr
