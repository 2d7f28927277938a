// The four kinds of PDF function. A calculator program is parsed once into
// straight code whose only jumps go forward (if, ifelse), so one run takes
// at most as many steps as the program has operators.
#include "Functions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Call.h"
#include "ObjectModel.h"
#include "Resources.h"

namespace qvx::fn {
namespace {

using gfx::Entry;

// Turns function objects into Function subclasses once, then evaluates them on plain doubles. Read
// starts a Reader, which resolves the node, picks a class by /FunctionType, lets Common fill the
// domain, range and counts, and then checks the entries of that kind against them. Function::Eval
// clips the inputs, calls the subclass's Run, and checks and clips the outputs. Each Run therefore
// relies on clipped inputs and on the vector sizes Reader has checked, and does not test them
// again.
double Clip(double x, double low, double high) { return x < low ? low : (x > high ? high : x); }

// An interval of no width gives y0, which avoids dividing by zero. The target may run downwards: x
// = 0.25 in 0..1 mapped onto 10..0 gives 7.5.
double Interpolate(double x, double x0, double x1, double y0, double y1) {
  return x1 == x0 ? y0 : y0 + (x - x0) * (y1 - y0) / (x1 - x0);
}

// ---- Sampled

class Sampled final : public Function {
 public:
  // Grid points per input, each at least 1. The first input varies fastest in samples.
  std::vector<int> size;
  // Pairs of low and high: encode has one per input, decode one per output.
  std::vector<double> encode, decode;
  int bits = 8;
  std::vector<double> samples;  // as integers, sample-major: outputs per grid point

 protected:
  // Interpolates linearly in every input at once: each input becomes a grid position, split into a
  // lower point and a fraction, and the samples at the corners around it are summed by weight.
  // With one input at position 2.25, the sum is 0.75 of sample 2 plus 0.25 of sample 3, which
  // Decode then maps to the output.
  void Run(const double* in, double* out) const override {
    const int m = inputs, n = outputs;
    std::vector<int> low(m);
    std::vector<double> frac(m);
    for (int i = 0; i < m; ++i) {
      double e = Interpolate(in[i], domain[2 * i], domain[2 * i + 1], encode[2 * i], encode[2 * i + 1]);
      // Encode may point outside the grid, so the position is clipped to keep the index inside
      // samples.
      e = Clip(e, 0, size[i] - 1);
      low[i] = static_cast<int>(std::floor(e));
      // On the last grid point the cell below it is used with fraction 1, so that low + 1 stays in
      // the grid: size 4 and e = 3 give low 2 and fraction 1. A size of 1 has no cell and stays at
      // 0.
      if (low[i] >= size[i] - 1) low[i] = std::max(0, size[i] - 2);
      frac[i] = size[i] == 1 ? 0 : e - low[i];
    }
    // The corners that weigh: a dimension whose fraction is 0 adds none.
    std::vector<int> moving;
    for (int i = 0; i < m; ++i)
      if (frac[i] > 0) moving.push_back(i);
    const double max_sample = std::ldexp(1.0, bits) - 1;
    for (int j = 0; j < n; ++j) out[j] = 0;
    // One corner per choice of lower or upper point in each moving input. A moving input has at
    // least two grid points, so there are no more corners than grid points, and MakeSampled limits
    // those.
    const std::uint64_t corners = std::uint64_t{1} << moving.size();
    for (std::uint64_t corner = 0; corner < corners; ++corner) {
      double weight = 1;
      std::uint64_t index = 0, stride = 1;
      std::size_t bit = 0;
      for (int i = 0; i < m; ++i) {
        int at = low[i];
        // Bit k of corner chooses the upper point for the k-th moving input. The list is in
        // ascending order, so one cursor walks it along with i.
        if (bit < moving.size() && moving[bit] == i) {
          const bool up = (corner >> bit) & 1;
          weight *= up ? frac[i] : 1 - frac[i];
          at += up ? 1 : 0;
          ++bit;
        }
        // With sizes 4 and 3, point (2, 1) has index 2 + 4 * 1 = 6. The outputs of that point then
        // start at 6 * n.
        index += stride * static_cast<std::uint64_t>(at);
        stride *= static_cast<std::uint64_t>(size[i]);
      }
      // A fraction of exactly 1 leaves no weight for the corners on the lower side.
      if (weight == 0) continue;
      for (int j = 0; j < n; ++j) out[j] += weight * samples[index * n + j];
    }
    // Raw samples run from 0 to max_sample: with 8 bits and a Decode of 0 to 1, 51 becomes 51 /
    // 255 = 0.2.
    for (int j = 0; j < n; ++j) out[j] = Interpolate(out[j], 0, max_sample, decode[2 * j], decode[2 * j + 1]);
  }
};

// ---- Exponential

class Exponential final : public Function {
 public:
  std::vector<double> c0, c1;
  double exponent = 1;

 protected:
  // Moves from c0 to c1 by x to the power of the exponent: c0 = 10, c1 = 20, exponent 2 and x =
  // 0.5 give 10 + 0.25 * 10 = 12.5.
  void Run(const double* in, double* out) const override {
    const double x = in[0];
    // Tested before pow, which would give NaN here and an infinity in the next case, so that the
    // message names the cause.
    if (exponent != std::floor(exponent) && x < 0) throw Failure{"exponential function: negative input with a fractional exponent"};
    if (exponent < 0 && x == 0) throw Failure{"exponential function: input 0 with a negative exponent"};
    const double p = std::pow(x, exponent);
    for (int j = 0; j < outputs; ++j) out[j] = c0[j] + p * (c1[j] - c0[j]);
  }
};

// ---- Stitching

class Stitching final : public Function {
 public:
  // At least one part; each takes one input, and all give the same number of outputs.
  std::vector<FunctionPtr> parts;
  // bounds has one entry fewer than parts; encode has a low and high pair per part.
  std::vector<double> bounds, encode;

 protected:
  // Finds the part whose interval holds x and maps x into that part's encode pair. A bound belongs
  // to the part after it: with domain 0..1 and one bound at 0.5, x = 0.5 goes to parts[1] and is
  // mapped to the low end of its pair.
  void Run(const double* in, double* out) const override {
    const double x = in[0];
    std::size_t i = 0;
    while (i < bounds.size() && x >= bounds[i]) ++i;
    const double low = i == 0 ? domain[0] : bounds[i - 1];
    const double high = i == bounds.size() ? domain[1] : bounds[i];
    const double e = Interpolate(x, low, high, encode[2 * i], encode[2 * i + 1]);
    // Goes through Eval, not Run, because the encoded value may lie outside the part's own domain
    // and has to be clipped first.
    parts[i]->Eval(&e, out);
  }
};

// ---- Calculator

enum class Op : std::uint8_t {
  // These three have no entry in kOps; the parser makes them from numbers, if and ifelse.
  Push, JumpIfFalse, Jump,
  Abs, Add, Atan, Ceiling, Cos, Cvi, Cvr, Div, Exp, Floor, Idiv, Ln, Log, Mod, Mul, Neg, Round, Sin, Sqrt, Sub,
  Truncate, And, Bitshift, Eq, False, Ge, Gt, Le, Lt, Ne, Not, Or, True, Xor, Copy, Dup, Exch, Index, Pop, Roll,
};

struct OpName {
  const char* name;
  Op op;
};
// Read both ways: the parser looks up an Op by name, and NameOf a name by Op. Neither if nor
// ifelse is listed, since Parser::Block handles both before it looks up a word.
constexpr OpName kOps[] = {
    {"abs", Op::Abs},         {"add", Op::Add},       {"atan", Op::Atan},   {"ceiling", Op::Ceiling},
    {"cos", Op::Cos},         {"cvi", Op::Cvi},       {"cvr", Op::Cvr},     {"div", Op::Div},
    {"exp", Op::Exp},         {"floor", Op::Floor},   {"idiv", Op::Idiv},   {"ln", Op::Ln},
    {"log", Op::Log},         {"mod", Op::Mod},       {"mul", Op::Mul},     {"neg", Op::Neg},
    {"round", Op::Round},     {"sin", Op::Sin},       {"sqrt", Op::Sqrt},   {"sub", Op::Sub},
    {"truncate", Op::Truncate}, {"and", Op::And},     {"bitshift", Op::Bitshift}, {"eq", Op::Eq},
    {"false", Op::False},     {"ge", Op::Ge},         {"gt", Op::Gt},       {"le", Op::Le},
    {"lt", Op::Lt},           {"ne", Op::Ne},         {"not", Op::Not},     {"or", Op::Or},
    {"true", Op::True},       {"xor", Op::Xor},       {"copy", Op::Copy},   {"dup", Op::Dup},
    {"exch", Op::Exch},       {"index", Op::Index},   {"pop", Op::Pop},     {"roll", Op::Roll},
};

const char* NameOf(Op op) {
  if (op == Op::JumpIfFalse) return "if";
  if (op == Op::Push) return "push";
  for (const auto& entry : kOps)
    if (entry.op == op) return entry.name;
  // Jump is the one Op that gets here, and it raises no fault that would show this name.
  return "?";
}

struct Instruction {
  Op op;
  double value = 0;    // Push
  bool integer = false;
  // Index in the code of the instruction to run next. It may be one past the end, which ends the
  // program.
  std::size_t target = 0;  // jumps
  const char* name = nullptr;  // what a fault names: "if", "ifelse"
};

// All three kinds keep their value in d. A 32-bit integer fits a double exactly, so Int loses
// nothing; a Bool is 1 or 0.
struct Value {
  enum Kind : std::uint8_t { Int, Real, Bool } kind = Real;
  double d = 0;
};

// Compiles a program in one pass, with Block calling itself for each nested procedure. It keeps a
// reference to the text, which must outlive the parser.
class Parser {
 public:
  explicit Parser(const std::string& text) : text_(text) {}

  std::vector<Instruction> Program() {
    SkipSpace();
    if (!Take('{')) throw Failure{"calculator program does not begin with {"};
    std::vector<Instruction> code;
    Block(code, 1);
    SkipSpace();
    // Spaces and comments may follow the last brace, but nothing else.
    if (at_ < text_.size()) throw Failure{"calculator program goes on after its closing }"};
    return code;
  }

 private:
  using Block_ = std::vector<Instruction>;

  void SkipSpace() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      // Skips the comment up to its line end; the loop then takes the line end as a space.
      if (c == '%') {
        while (at_ < text_.size() && text_[at_] != '\n' && text_[at_] != '\r') ++at_;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0') {
        ++at_;
      } else {
        break;
      }
    }
  }
  bool Take(char c) {
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  // Braces and % end a word as spaces do, so "2{" is read as the number 2 and an opening brace.
  std::string Word() {
    const std::size_t start = at_;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0' || c == '{' || c == '}' ||
          c == '%')
        break;
      ++at_;
    }
    return text_.substr(start, at_ - start);
  }

  // Parses up to the closing brace, appending the block's code; procedures
  // are held back until the if or ifelse after them.
  void Block(Block_& code, int depth) {
    // Limits the recursion of Block, which goes one level down per opening brace.
    if (depth > kMaxNesting) throw Failure{"calculator program nests deeper than " + std::to_string(kMaxNesting)};
    // Procedures waiting for their operator: one for if, two for ifelse, so a third in a row is
    // refused.
    std::vector<Block_> procs;
    // Called before a closing brace and before any ordinary word, so a procedure cannot be left
    // behind: "{ {1} add }" fails at add.
    auto flush = [&] {
      if (!procs.empty()) throw Failure{"calculator program has a procedure not followed by if or ifelse"};
    };
    for (;;) {
      SkipSpace();
      if (at_ >= text_.size()) throw Failure{"calculator program ends before its closing }"};
      if (Take('}')) {
        flush();
        return;
      }
      if (Take('{')) {
        if (procs.size() == 2) throw Failure{"calculator program has a procedure not followed by if or ifelse"};
        procs.emplace_back();
        // The inner block is compiled into its own vector, with jump targets counted from its own
        // start until Append moves them.
        Block(procs.back(), depth + 1);
        continue;
      }
      const std::string word = Word();
      if (word.empty()) throw Failure{std::string("calculator program holds a stray '") + text_[at_] + "'"};
      if (word == "if") {
        if (procs.size() != 1) throw Failure{"calculator program: if without one procedure before it"};
        Instruction jump{Op::JumpIfFalse};
        jump.name = "if";
        // Points just past the procedure. With 2 instructions so far and a procedure of 3, the
        // jump sits at 2, the body at 3 to 5, and the target is 2 + 1 + 3 = 6.
        jump.target = code.size() + 1 + procs[0].size();
        code.push_back(jump);
        Append(code, procs[0]);
        procs.clear();
        continue;
      }
      if (word == "ifelse") {
        if (procs.size() != 2) throw Failure{"calculator program: ifelse without two procedures before it"};
        Instruction jump{Op::JumpIfFalse};
        jump.name = "ifelse";
        // The extra 1 steps over the Jump that closes the first procedure. With 2 instructions so
        // far and procedures of 3 and 1, the test sits at 2, the first body at 3 to 5, the Jump at
        // 6, and the second body starts at the target, 7.
        jump.target = code.size() + 1 + procs[0].size() + 1;
        code.push_back(jump);
        Append(code, procs[0]);
        Instruction skip{Op::Jump};
        // Takes a true condition past the second procedure once the first has run. In the example
        // above the Jump sits at 6 and its target is 6 + 1 + 1 = 8.
        skip.target = code.size() + 1 + procs[1].size();
        code.push_back(skip);
        Append(code, procs[1]);
        procs.clear();
        continue;
      }
      flush();
      code.push_back(Operand(word));
    }
  }

  // Copies a block to the end of code and shifts its jump targets by the place where it lands.
  // Code nested several levels deep is shifted once per level, so its targets end up right for the
  // whole program.
  static void Append(Block_& code, const Block_& block) {
    const std::size_t base = code.size();
    for (Instruction instruction : block) {
      if (instruction.op == Op::JumpIfFalse || instruction.op == Op::Jump) instruction.target += base;
      code.push_back(instruction);
    }
  }

  // Tries the operator names first; any other word must be a number from its first character to
  // its last.
  static Instruction Operand(const std::string& word) {
    for (const auto& entry : kOps)
      if (word == entry.name) return Instruction{entry.op};
    // A number: an integer, or a real with a point or an exponent.
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    // strtod has to use up the whole word, so "12abc" is refused; the finite test turns away "inf"
    // and "nan", which strtod accepts.
    if (end == word.c_str() + word.size() && std::isfinite(value)) {
      Instruction push{Op::Push};
      push.value = value;
      // "3" is an integer, while "3.0", "3e0" and 3000000000, which does not fit 32 bits, are
      // reals. The difference counts at run time: idiv, mod, bitshift, copy, index and roll take
      // integers only.
      push.integer = word.find_first_of(".eE") == std::string::npos && value >= -2147483648.0 && value <= 2147483647.0;
      return push;
    }
    throw Failure{"calculator program holds an unknown operator '" + word.substr(0, 40) + "'"};
  }

  const std::string& text_;
  std::size_t at_ = 0;
};

class Calculator final : public Function {
 public:
  std::vector<Instruction> code;

 protected:
  // Runs the program on a small typed stack. The inputs are pushed in order, each instruction
  // checks depth and types before it works, and the topmost values become the outputs. Operators
  // with a result mostly write it over their lowest operand, so they need no check for room.
  void Run(const double* in, double* out) const override {
    Value stack[kMaxStack];
    // The number of values on the stack; the topmost is stack[top - 1].
    int top = 0;
    // Inputs are reals even when whole, so a program has to apply cvi before it can use one with
    // idiv or index.
    for (int i = 0; i < inputs; ++i) stack[top++] = Value{Value::Real, in[i]};
    const char* name = "";
    auto fault = [&](const char* what) -> Failure { return Failure{std::string(what) + " in " + name}; };
    // Has to run before the stack is read, as room has to run before it grows; the array itself
    // has no bounds check.
    auto need = [&](int count) {
      if (top < count) throw fault("stack underflow");
    };
    auto room = [&](int count) {
      if (top + count > kMaxStack) throw fault("stack overflow");
    };
    auto number = [&](const Value& v) {
      if (v.kind == Value::Bool) throw fault("type check");
      return v.d;
    };
    auto integer = [&](const Value& v) {
      if (v.kind != Value::Int) throw fault("type check");
      // An Int holds a whole number within 32 bits, so the arithmetic on it in long long cannot
      // overflow.
      return static_cast<long long>(v.d);
    };
    auto finite = [&](double d) {
      if (!std::isfinite(d)) throw fault("non-finite result");
      return d;
    };
    // An integer result that leaves the 32-bit range becomes a real: 2147483647 plus 1 gives the
    // real 2147483648. Real results must be finite.
    auto make_number = [&](double d, bool as_int) {
      if (as_int && d >= -2147483648.0 && d <= 2147483647.0) return Value{Value::Int, d};
      return Value{Value::Real, finite(d)};
    };
    auto push_bool = [&](bool b) { stack[top++] = Value{Value::Bool, b ? 1.0 : 0.0}; };
    std::size_t pc = 0;
    while (pc < code.size()) {
      const Instruction& ins = code[pc++];
      // Set before the instruction runs, so that a fault names the operator it came from. Jumps
      // made for if and ifelse carry their own name.
      name = ins.name ? ins.name : NameOf(ins.op);
      switch (ins.op) {
        case Op::Push:
          room(1);
          stack[top++] = Value{ins.integer ? Value::Int : Value::Real, ins.value};
          break;
        case Op::JumpIfFalse: {
          need(1);
          const Value v = stack[--top];
          // A number is no condition here: 0 or 1 is a type fault, not false or true.
          if (v.kind != Value::Bool) throw fault("type check");
          if (v.d == 0) pc = ins.target;
          break;
        }
        case Op::Jump:
          pc = ins.target;
          break;
        case Op::Abs: case Op::Neg: case Op::Ceiling: case Op::Floor: case Op::Round: case Op::Truncate: {
          need(1);
          Value& v = stack[top - 1];
          const double d = number(v);
          double r = d;
          // Round sends halves upwards: 2.5 gives 3 and -2.5 gives -2. An integer operand keeps
          // its kind in all six operators, except where abs or neg of -2147483648 leaves the
          // range.
          if (ins.op == Op::Abs) r = std::fabs(d);
          else if (ins.op == Op::Neg) r = -d;
          else if (ins.op == Op::Ceiling) r = std::ceil(d);
          else if (ins.op == Op::Floor) r = std::floor(d);
          else if (ins.op == Op::Round) r = std::floor(d + 0.5);
          else r = std::trunc(d);
          v = make_number(r, v.kind == Value::Int);
          break;
        }
        case Op::Add: case Op::Sub: case Op::Mul: {
          need(2);
          // The right operand is on top. It is popped and the result replaces the left one, so "5
          // 3 sub" gives 2.
          const Value b = stack[--top];
          Value& a = stack[top - 1];
          const double x = number(a), y = number(b);
          const double r = ins.op == Op::Add ? x + y : ins.op == Op::Sub ? x - y : x * y;
          // One real operand is enough to make the result real.
          a = make_number(r, a.kind == Value::Int && b.kind == Value::Int);
          break;
        }
        case Op::Div: {
          need(2);
          const Value b = stack[--top];
          Value& a = stack[top - 1];
          const double x = number(a), y = number(b);
          if (y == 0) throw fault("division by zero");
          // The quotient is a real even for two integers: "6 3 div" leaves a real 2, which idiv
          // would refuse.
          a = Value{Value::Real, finite(x / y)};
          break;
        }
        case Op::Idiv: case Op::Mod: {
          need(2);
          const Value b = stack[--top];
          Value& a = stack[top - 1];
          const long long x = integer(a), y = integer(b);
          if (y == 0) throw fault("division by zero");
          // Both round towards zero, so -7 and 2 give -3 for idiv and -1 for mod. Dividing
          // -2147483648 by -1 works in long long and comes out as a real.
          a = make_number(static_cast<double>(ins.op == Op::Idiv ? x / y : x % y), true);
          break;
        }
        case Op::Atan: {
          need(2);
          const Value b = stack[--top];
          Value& a = stack[top - 1];
          const double num = number(a), den = number(b);
          if (num == 0 && den == 0) throw fault("undefined result");
          double deg = std::atan2(num, den) * 180.0 / M_PI;
          // atan2 gives -180 to 180 degrees, so negative angles are moved up a turn: num = -1 and
          // den = 0 give -90, then 270.
          if (deg < 0) deg += 360;
          a = Value{Value::Real, deg};
          break;
        }
        case Op::Exp: {
          need(2);
          const Value b = stack[--top];
          Value& a = stack[top - 1];
          // finite also catches powers with no real value, such as a negative base with a
          // fractional exponent.
          a = Value{Value::Real, finite(std::pow(number(a), number(b)))};
          break;
        }
        case Op::Sin: case Op::Cos: case Op::Sqrt: case Op::Ln: case Op::Log: case Op::Cvr: {
          need(1);
          Value& v = stack[top - 1];
          const double d = number(v);
          double r = d;
          // Angles are in degrees. Sqrt and the logarithms need no range test of their own, since
          // finite below refuses the NaN of a negative operand and the infinity of ln 0.
          if (ins.op == Op::Sin) r = std::sin(d * M_PI / 180.0);
          else if (ins.op == Op::Cos) r = std::cos(d * M_PI / 180.0);
          else if (ins.op == Op::Sqrt) r = std::sqrt(d);
          else if (ins.op == Op::Ln) r = std::log(d);
          else if (ins.op == Op::Log) r = std::log10(d);
          v = Value{Value::Real, finite(r)};
          break;
        }
        case Op::Cvi: {
          need(1);
          Value& v = stack[top - 1];
          const double r = std::trunc(number(v));
          // Out of range is a fault here; falling back to a real, as make_number does, would break
          // the promise of an integer.
          if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw fault("range check");
          v = Value{Value::Int, r};
          break;
        }
        case Op::And: case Op::Or: case Op::Xor: {
          need(2);
          const Value b = stack[--top];
          Value& a = stack[top - 1];
          // Two booleans combine logically, two integers bit by bit. A mix of the two reaches
          // integer() below and fails its type check.
          if (a.kind == Value::Bool && b.kind == Value::Bool) {
            const bool x = a.d != 0, y = b.d != 0;
            const bool r = ins.op == Op::And ? (x && y) : ins.op == Op::Or ? (x || y) : (x != y);
            a.d = r ? 1 : 0;
          } else {
            const long long x = integer(a), y = integer(b);
            const long long r = ins.op == Op::And ? (x & y) : ins.op == Op::Or ? (x | y) : (x ^ y);
            a = make_number(static_cast<double>(static_cast<std::int32_t>(r)), true);
          }
          break;
        }
        case Op::Not: {
          need(1);
          Value& v = stack[top - 1];
          // Logical for a boolean, bitwise for an integer: not of 5 is -6.
          if (v.kind == Value::Bool) v.d = v.d != 0 ? 0 : 1;
          else v = make_number(static_cast<double>(static_cast<std::int32_t>(~integer(v))), true);
          break;
        }
        case Op::Bitshift: {
          need(2);
          const Value b = stack[--top];
          Value& a = stack[top - 1];
          const long long x = integer(a), s = integer(b);
          // Shifting the unsigned form fills with zeros from the left, so -1 shifted by -28 gives
          // 15.
          const std::uint32_t u = static_cast<std::uint32_t>(x);
          std::uint32_t r = 0;
          // Shifts of 32 or more either way are undefined in C++; they match neither branch and
          // leave 0.
          if (s >= 0 && s < 32) r = u << s;
          else if (s < 0 && s > -32) r = u >> -s;
          a = make_number(static_cast<double>(static_cast<std::int32_t>(r)), true);
          break;
        }
        case Op::Eq: case Op::Ne: {
          need(2);
          const Value b = stack[--top];
          const Value a = stack[--top];
          // A boolean compares only with a boolean. Integers and reals compare by value, so 1
          // equals 1.0.
          if ((a.kind == Value::Bool) != (b.kind == Value::Bool)) throw fault("type check");
          // One expression serves both operators: for ne the right side is false, which turns the
          // comparison round.
          push_bool((a.d == b.d) == (ins.op == Op::Eq));
          break;
        }
        case Op::Ge: case Op::Gt: case Op::Le: case Op::Lt: {
          need(2);
          const Value b = stack[--top];
          const Value a = stack[--top];
          const double x = number(a), y = number(b);
          push_bool(ins.op == Op::Ge ? x >= y : ins.op == Op::Gt ? x > y : ins.op == Op::Le ? x <= y : x < y);
          break;
        }
        case Op::True: case Op::False:
          room(1);
          push_bool(ins.op == Op::True);
          break;
        case Op::Dup:
          need(1);
          room(1);
          stack[top] = stack[top - 1];
          ++top;
          break;
        case Op::Exch:
          need(2);
          std::swap(stack[top - 1], stack[top - 2]);
          break;
        case Op::Pop:
          need(1);
          --top;
          break;
        case Op::Copy: {
          need(1);
          const long long count = integer(stack[--top]);
          if (count < 0) throw fault("range check");
          // Comes before room, so count is at most top by the time it is added to top. The cap is
          // one more than the stack can hold, so any larger count still fails.
          need(static_cast<int>(std::min<long long>(count, kMaxStack + 1)));
          room(static_cast<int>(count));
          // Copies the top count values in their order: 1 2 with a count of 2 becomes 1 2 1 2.
          for (long long i = 0; i < count; ++i) stack[top + i] = stack[top - count + i];
          top += static_cast<int>(count);
          break;
        }
        case Op::Index: {
          need(1);
          const long long at = integer(stack[--top]);
          // top no longer counts the popped index, so 0 means the value just below it. The copy
          // goes into the slot the index left, so there is always room.
          if (at < 0 || at >= top) throw fault(at < 0 ? "range check" : "stack underflow");
          stack[top] = stack[top - 1 - at];
          ++top;
          break;
        }
        case Op::Roll: {
          need(2);
          const long long j = integer(stack[--top]);
          const long long count = integer(stack[--top]);
          if (count < 0) throw fault("range check");
          need(static_cast<int>(std::min<long long>(count, kMaxStack + 1)));
          if (count > 0) {
            // Brings j into 0 to count - 1. The remainder keeps the sign of j, hence the
            // correction: j = -1 with count 3 becomes 2.
            long long shift = j % count;
            if (shift < 0) shift += count;
            // Moves the top shift values below the rest of the group: a b c with count 3 and j = 1
            // becomes c a b.
            std::rotate(stack + top - count, stack + top - shift, stack + top);
          }
          break;
        }
      }
    }
    name = "the result";
    // Values left over below the outputs are allowed and ignored; the last output is the one on
    // top.
    if (top < outputs)
      throw Failure{"calculator function leaves " + std::to_string(top) + " values, fewer than its " +
                    std::to_string(outputs) + " outputs"};
    for (int j = 0; j < outputs; ++j) {
      const Value& v = stack[top - outputs + j];
      if (v.kind == Value::Bool) throw Failure{"calculator function leaves a boolean among its outputs"};
      out[j] = v.d;
    }
  }
};

// ---- Reading

std::string Described(Node& node) { return gfx::Described(node); }

// Builds one function and, for stitching, the functions inside it. One Reader serves a whole tree,
// so path_ sees every level.
class Reader {
 public:
  FunctionPtr Read(Node& given, int depth) {
    Node& node = Visible(given);
    if (!node.HasEntries()) throw Failure{"a function is a dictionary or a stream"};
    // Looks only at the functions being read right now, so two parts may share one function, but
    // none may contain itself.
    if (std::find(path_.begin(), path_.end(), &node) != path_.end())
      throw Failure{"function " + Described(node) + " reaches itself"};
    if (depth > kMaxStitchDepth)
      throw Failure{"functions are stitched deeper than " + std::to_string(kMaxStitchDepth)};
    path_.push_back(&node);
    FunctionPtr made = Make(node, depth);
    // Skipped when Make throws, which does no harm: fn::Read makes a new Reader for each call.
    path_.pop_back();
    return made;
  }

 private:
  // Fills what the four kinds share. The caller sets type first, since a message here uses it.
  // Without /Range, outputs stays 0 until the exponential or stitching reader sets it from its own
  // entries.
  static void Common(Function& f, Node& node, bool needs_range) {
    f.domain = gfx::NumbersEntry(node, "Domain", {});
    if (f.domain.empty() || f.domain.size() % 2) throw Failure{"function /Domain is missing or odd in length"};
    f.inputs = static_cast<int>(f.domain.size() / 2);
    // Keeps inputs within the fixed array that Eval clips into.
    if (f.inputs > kMaxPuts) throw Failure{"function takes more than " + std::to_string(kMaxPuts) + " inputs"};
    for (int i = 0; i < f.inputs; ++i)
      if (f.domain[2 * i] > f.domain[2 * i + 1]) throw Failure{"function /Domain has a low end above its high end"};
    f.range = gfx::NumbersEntry(node, "Range", {});
    if (needs_range && f.range.empty()) throw Failure{"function of type " + std::to_string(f.type) + " needs /Range"};
    if (f.range.size() % 2) throw Failure{"function /Range is odd in length"};
    if (f.range.size() / 2 > kMaxPuts)
      throw Failure{"function gives more than " + std::to_string(kMaxPuts) + " outputs"};
    for (std::size_t j = 0; j + 1 < f.range.size(); j += 2)
      if (f.range[j] > f.range[j + 1]) throw Failure{"function /Range has a low end above its high end"};
    f.outputs = static_cast<int>(f.range.size() / 2);
    f.object = token::From(Publish(node));
  }

  FunctionPtr Make(Node& node, int depth) {
    // A missing type reads as -1 and ends at the fault below.
    const double kind = gfx::NumberEntry(node, "FunctionType", -1);
    if (kind == 0) return MakeSampled(node);
    if (kind == 2) return MakeExponential(node);
    if (kind == 3) return MakeStitching(node, depth);
    if (kind == 4) return MakeCalculator(node);
    throw Failure{"/FunctionType is not 0, 2, 3 or 4"};
  }

  FunctionPtr MakeSampled(Node& node) {
    if (node.type != NodeType::Stream) throw Failure{"a sampled function is a stream"};
    auto f = std::make_shared<Sampled>();
    f->type = 0;
    Common(*f, node, true);
    const std::vector<double> size = gfx::NumbersEntry(node, "Size", {});
    if (size.size() != static_cast<std::size_t>(f->inputs))
      throw Failure{"sampled function /Size holds " + std::to_string(size.size()) + " numbers for " +
                    std::to_string(f->inputs) + " inputs"};
    // Counts every stored number: the outputs times the grid points.
    std::uint64_t count = static_cast<std::uint64_t>(f->outputs);
    for (double s : size) {
      const int n = gfx::Whole(s, 1, static_cast<int>(kMaxSamples), "sampled function /Size entry");
      f->size.push_back(n);
      count *= static_cast<std::uint64_t>(n);
      // Tested after each factor, so the product is stopped at the first step past the limit.
      if (count > kMaxSamples)
        throw Failure{"sampled function holds more than " + std::to_string(kMaxSamples) + " samples"};
    }
    f->bits = gfx::Whole(gfx::NumberEntry(node, "BitsPerSample", -1), 1, 32, "/BitsPerSample");
    if (f->bits != 1 && f->bits != 2 && f->bits != 4 && f->bits != 8 && f->bits != 12 && f->bits != 16 &&
        f->bits != 24 && f->bits != 32)
      throw Failure{"/BitsPerSample " + std::to_string(f->bits) + " is not 1, 2, 4, 8, 12, 16, 24 or 32"};
    // The default Encode spreads each domain over the whole grid: a size of 4 gives 0 to 3. Decode
    // defaults to the range.
    std::vector<double> encode;
    for (int n : f->size) {
      encode.push_back(0);
      encode.push_back(n - 1);
    }
    f->encode = gfx::NumbersEntry(node, "Encode", encode, encode.size());
    f->decode = gfx::NumbersEntry(node, "Decode", f->range, f->range.size());
    // Samples are packed without gaps and only the end is rounded up to a byte: 3 samples of 12
    // bits are 36 bits, so 5 bytes.
    const std::uint64_t bytes = (count * static_cast<std::uint64_t>(f->bits) + 7) / 8;
    const std::string data = gfx::DecodedPrefix(node, bytes, "sampled function data");
    if (data.size() < bytes)
      throw Failure{"sampled function data holds " + std::to_string(data.size()) + " bytes, fewer than the " +
                    std::to_string(bytes) + " its samples need"};
    f->samples.resize(static_cast<std::size_t>(count));
    std::uint64_t bit = 0;
    const auto* p = reinterpret_cast<const std::uint8_t*>(data.data());
    for (std::uint64_t i = 0; i < count; ++i) {
      std::uint64_t v = 0;
      // Reads bit by bit, the highest bit of each byte first, so a sample may cross bytes: with 12
      // bits, the second one takes the low half of byte 1 and all of byte 2.
      for (int b = 0; b < f->bits; ++b, ++bit) v = (v << 1) | ((p[bit >> 3] >> (7 - (bit & 7))) & 1);
      f->samples[i] = static_cast<double>(v);
    }
    return f;
  }

  FunctionPtr MakeExponential(Node& node) {
    auto f = std::make_shared<Exponential>();
    f->type = 2;
    Common(*f, node, false);
    if (f->inputs != 1) throw Failure{"an exponential function takes one input"};
    // With both defaults the function has one output, x to the power of N.
    f->c0 = gfx::NumbersEntry(node, "C0", {0});
    f->c1 = gfx::NumbersEntry(node, "C1", {1});
    if (f->c0.size() != f->c1.size()) throw Failure{"exponential function /C0 and /C1 differ in length"};
    if (f->c0.empty() || f->c0.size() > static_cast<std::size_t>(kMaxPuts))
      throw Failure{"exponential function /C0 holds no or more than 32 numbers"};
    if (!f->range.empty() && f->range.size() != 2 * f->c0.size())
      throw Failure{"exponential function /Range does not fit /C0"};
    // The length of /C0 decides, since /Range may be missing; where it is present, it was just
    // checked to fit.
    f->outputs = static_cast<int>(f->c0.size());
    Node* n = Entry(node, "N");
    if (!n || n->type != NodeType::Number) throw Failure{"exponential function /N is missing or no number"};
    f->exponent = n->value;
    return f;
  }

  FunctionPtr MakeStitching(Node& node, int depth) {
    auto f = std::make_shared<Stitching>();
    f->type = 3;
    Common(*f, node, false);
    if (f->inputs != 1) throw Failure{"a stitching function takes one input"};
    Node* functions = Entry(node, "Functions");
    if (!functions || functions->type != NodeType::Array || functions->items.empty())
      throw Failure{"stitching function /Functions is missing or empty"};
    if (functions->items.size() > kMaxSamples) throw Failure{"stitching function has too many functions"};
    for (const auto& item : functions->items) {
      // Goes through Read, not Make, so that each part passes the tests for loops and depth.
      FunctionPtr part = Read(*item, depth + 1);
      if (part->inputs != 1) throw Failure{"a stitched function takes one input"};
      if (!f->parts.empty() && part->outputs != f->parts.front()->outputs)
        throw Failure{"stitched functions differ in their outputs"};
      f->parts.push_back(std::move(part));
    }
    const std::size_t k = f->parts.size();
    f->bounds = gfx::NumbersEntry(node, "Bounds", {}, 0);
    // k is at least 1, as an empty /Functions was refused above, so k - 1 does not wrap.
    if (f->bounds.size() != k - 1)
      throw Failure{"stitching function /Bounds holds " + std::to_string(f->bounds.size()) + " numbers, not " +
                    std::to_string(k - 1)};
    for (std::size_t i = 0; i < f->bounds.size(); ++i) {
      const double low = i == 0 ? f->domain[0] : f->bounds[i - 1];
      // Equal bounds pass. The part between them has an empty interval, and Stitching::Run steps
      // over it.
      if (f->bounds[i] < low || f->bounds[i] > f->domain[1])
        throw Failure{"stitching function /Bounds are not in order within /Domain"};
    }
    f->encode = gfx::NumbersEntry(node, "Encode", {}, 0);
    if (f->encode.size() != 2 * k)
      throw Failure{"stitching function /Encode holds " + std::to_string(f->encode.size()) + " numbers, not " +
                    std::to_string(2 * k)};
    const int n = f->parts.front()->outputs;
    if (!f->range.empty() && f->outputs != n) throw Failure{"stitching function /Range does not fit its functions"};
    // Without /Range, Common left this at 0; the parts decide it.
    f->outputs = n;
    return f;
  }

  FunctionPtr MakeCalculator(Node& node) {
    if (node.type != NodeType::Stream) throw Failure{"a calculator function is a stream"};
    auto f = std::make_shared<Calculator>();
    f->type = 4;
    Common(*f, node, true);
    const std::string text = gfx::DecodedData(node, kMaxProgram, "calculator program");
    // The parser refers to text only during this statement, so the local string lives long enough.
    f->code = Parser(text).Program();
    return f;
  }

  // The functions being read, outermost first.
  std::vector<const Node*> path_;
};

}  // namespace

// The way into every kind of function, from callers and from Stitching alike. It copies all inputs
// before Run writes, so in and out may be the same array. A fault can leave out partly written.
void Function::Eval(const double* in, double* out) const {
  double clipped[kMaxPuts];
  for (int i = 0; i < inputs; ++i) {
    if (!std::isfinite(in[i])) throw Failure{"function input " + std::to_string(i) + " is not finite"};
    // An input outside the domain is moved to its nearest end, not refused.
    clipped[i] = Clip(in[i], domain[2 * i], domain[2 * i + 1]);
  }
  Run(clipped, out);
  for (int j = 0; j < outputs; ++j) {
    if (!std::isfinite(out[j])) throw Failure{"function output " + std::to_string(j) + " is not finite"};
    // Exponential and stitching functions may have no range; their outputs then stay as computed.
    if (2 * static_cast<std::size_t>(j) + 1 < range.size()) out[j] = Clip(out[j], range[2 * j], range[2 * j + 1]);
  }
}

FunctionPtr Read(Node& object) { return Reader().Read(object, 0); }

}  // namespace qvx::fn
