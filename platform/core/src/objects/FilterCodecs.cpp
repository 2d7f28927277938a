// Codecs: a transform of bytes (zlib's deflate and inflate, ASCII85,
// ASCIIHex, RunLength, LZW, the PNG and TIFF predictors) driven either by
// reads pulling from the attached filter or by writes pushing into it.
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "Call.h"
#include "Filters.h"
#include "ImageCodecs.h"
#include "ObjectModel.h"

namespace qvx::filters {
namespace {

constexpr std::size_t kMinBuffer = 64;
constexpr std::size_t kMaxBuffer = std::size_t{1} << 20;
// The longest predictor row accepted (a row is held twice).
constexpr std::size_t kMaxRow = std::size_t{16} << 20;

std::string Hex(unsigned value) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text = "0x";
  text += digits[(value >> 4) & 15];
  text += digits[value & 15];
  return text;
}

// One step of a transform: bytes taken from the input, bytes made, and
// whether its output is complete.
struct Step {
  std::size_t consumed = 0;
  std::size_t produced = 0;
  bool done = false;
};

class Transform {
 public:
  virtual ~Transform() = default;
  // Takes input from `in` (in_end: none follows after it) and writes at
  // most out_size (> 0) bytes to `out`. Every call with input or with
  // in_end either consumes, produces or completes; an error in the data is
  // thrown once the bytes made before it have been given out.
  virtual Step Run(const std::uint8_t* in, std::size_t in_size, bool in_end, std::uint8_t* out,
                   std::size_t out_size) = 0;
  // The same transform at its start, for an input iterator or a new input.
  virtual std::unique_ptr<Transform> Fresh() const = 0;
};

// Bytes a transform has made but not yet given out.
class Pending {
 public:
  bool empty() const { return at_ == bytes_.size(); }
  void push(std::uint8_t byte) { bytes_.push_back(byte); }
  void append(const std::uint8_t* data, std::size_t count) { bytes_.insert(bytes_.end(), data, data + count); }
  // Gives out what fits; returns the count given.
  std::size_t drain(std::uint8_t* out, std::size_t size) {
    const std::size_t n = std::min(size, bytes_.size() - at_);
    if (n == 0) return 0;
    std::memcpy(out, bytes_.data() + at_, n);
    at_ += n;
    if (at_ == bytes_.size()) {
      bytes_.clear();
      at_ = 0;
    }
    return n;
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// An error met in the data, raised once the bytes before it are out.
class Sticky {
 public:
  void set(std::string message) {
    if (message_.empty()) message_ = std::move(message);
  }
  bool armed() const { return !message_.empty(); }
  [[noreturn]] void raise() const { throw Failure{message_}; }

 private:
  std::string message_;
};

// ---- Flate, through zlib

uInt Clamp(std::size_t n) { return n > UINT_MAX ? UINT_MAX : static_cast<uInt>(n); }

class Deflate final : public Transform {
 public:
  explicit Deflate(int level) : level_(level) {
    if (deflateInit(&z_, level) != Z_OK) throw std::bad_alloc();
  }
  ~Deflate() override { deflateEnd(&z_); }
  Step Run(const std::uint8_t* in, std::size_t in_size, bool in_end, std::uint8_t* out,
           std::size_t out_size) override {
    if (ended_) return {0, 0, true};
    z_.next_in = const_cast<Bytef*>(in);
    z_.avail_in = Clamp(in_size);
    z_.next_out = out;
    z_.avail_out = Clamp(out_size);
    const bool last = in_end && z_.avail_in == in_size;
    const int status = deflate(&z_, last ? Z_FINISH : Z_NO_FLUSH);
    if (status == Z_STREAM_ERROR) throw Failure{"Flate encoder failed"};
    Step step;
    step.consumed = Clamp(in_size) - z_.avail_in;
    step.produced = Clamp(out_size) - z_.avail_out;
    ended_ = status == Z_STREAM_END;
    step.done = ended_;
    return step;
  }
  std::unique_ptr<Transform> Fresh() const override { return std::make_unique<Deflate>(level_); }

 private:
  z_stream z_{};
  int level_;
  bool ended_ = false;
};

class Inflate final : public Transform {
 public:
  Inflate() {
    if (inflateInit(&z_) != Z_OK) throw std::bad_alloc();
  }
  ~Inflate() override { inflateEnd(&z_); }
  Step Run(const std::uint8_t* in, std::size_t in_size, bool in_end, std::uint8_t* out,
           std::size_t out_size) override {
    if (ended_) return {0, 0, true};
    if (error_.armed()) error_.raise();
    z_.next_in = const_cast<Bytef*>(in);
    z_.avail_in = Clamp(in_size);
    z_.next_out = out;
    z_.avail_out = Clamp(out_size);
    const int status = inflate(&z_, Z_NO_FLUSH);
    Step step;
    step.consumed = Clamp(in_size) - z_.avail_in;
    step.produced = Clamp(out_size) - z_.avail_out;
    switch (status) {
      case Z_OK:
        break;
      case Z_STREAM_END:
        // Bytes after the end of the stream are not part of the data.
        ended_ = true;
        step.done = true;
        step.consumed = in_size;
        break;
      case Z_BUF_ERROR:
        if (in_end && step.consumed == 0 && step.produced == 0)
          error_.set("truncated Flate data: the input ends before the end of the compressed stream");
        break;
      case Z_MEM_ERROR:
        throw std::bad_alloc();
      default:
        error_.set(std::string("corrupt Flate data: ") + (z_.msg ? z_.msg : "invalid stream"));
        break;
    }
    if (error_.armed() && step.produced == 0) error_.raise();
    return step;
  }
  std::unique_ptr<Transform> Fresh() const override { return std::make_unique<Inflate>(); }

 private:
  z_stream z_{};
  bool ended_ = false;
  Sticky error_;
};

// ---- ASCII85

class ASCII85Encoder final : public Transform {
 public:
  explicit ASCII85Encoder(int line_length) : line_length_(line_length) {}
  Step Run(const std::uint8_t* in, std::size_t in_size, bool in_end, std::uint8_t* out,
           std::size_t out_size) override {
    Step step;
    for (;;) {
      step.produced += pending_.drain(out + step.produced, out_size - step.produced);
      if (!pending_.empty() || step.produced == out_size) return step;
      if (step.consumed < in_size) {
        group_[filled_++] = in[step.consumed++];
        if (filled_ == 4) Group(4);
        continue;
      }
      if (!in_end || ended_) {
        step.done = ended_;
        return step;
      }
      if (filled_ > 0) Group(filled_);
      pending_.push('~');
      pending_.push('>');
      ended_ = true;
    }
  }
  std::unique_ptr<Transform> Fresh() const override { return std::make_unique<ASCII85Encoder>(line_length_); }

 private:
  void Put(std::uint8_t c) {
    if (line_length_ > 0 && column_ == line_length_) {
      pending_.push('\n');
      column_ = 0;
    }
    pending_.push(c);
    ++column_;
  }
  // Encodes the group of `count` bytes (the rest zero).
  void Group(int count) {
    for (int i = count; i < 4; ++i) group_[i] = 0;
    std::uint32_t value = (std::uint32_t{group_[0]} << 24) | (std::uint32_t{group_[1]} << 16) |
                          (std::uint32_t{group_[2]} << 8) | group_[3];
    filled_ = 0;
    if (count == 4 && value == 0) {
      Put('z');
      return;
    }
    std::uint8_t digits[5];
    for (int i = 4; i >= 0; --i) {
      digits[i] = static_cast<std::uint8_t>('!' + value % 85);
      value /= 85;
    }
    for (int i = 0; i <= count; ++i) Put(digits[i]);
  }

  int line_length_;
  int column_ = 0;
  std::uint8_t group_[4] = {};
  int filled_ = 0;
  bool ended_ = false;
  Pending pending_;
};

bool IsPdfSpace(std::uint8_t c) { return c == 0 || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

class ASCII85Decoder final : public Transform {
 public:
  Step Run(const std::uint8_t* in, std::size_t in_size, bool in_end, std::uint8_t* out,
           std::size_t out_size) override {
    Step step;
    for (;;) {
      step.produced += pending_.drain(out + step.produced, out_size - step.produced);
      if (!pending_.empty() || step.produced == out_size) return step;
      if (ended_) {
        step.done = true;
        step.consumed = in_size;  // what follows the end marker is not data
        return step;
      }
      if (error_.armed()) {
        if (step.produced == 0) error_.raise();
        return step;
      }
      if (step.consumed == in_size) {
        if (in_end) error_.set("truncated ASCII85 data: the input ends before the end marker \"~>\"");
        if (!in_end || step.produced > 0) return step;
        continue;
      }
      Take(in[step.consumed++]);
    }
  }
  std::unique_ptr<Transform> Fresh() const override { return std::make_unique<ASCII85Decoder>(); }

 private:
  void Take(std::uint8_t c) {
    if (tilde_) {
      if (IsPdfSpace(c)) return;
      if (c != '>') return error_.set("corrupt ASCII85 data: \"~\" not followed by \">\"");
      Finish();
      return;
    }
    if (IsPdfSpace(c)) return;
    // A leading "<~", as PostScript writes it, is not data; a leading '<'
    // without '~' is the digit it is.
    if (start_ == 0) {
      start_ = c == '<' ? 1 : 2;
      if (start_ == 1) return;
    } else if (start_ == 1) {
      start_ = 2;
      if (c == '~') return;
      Digit('<');
      if (error_.armed()) return;
    }
    if (c == '~') {
      tilde_ = true;
      return;
    }
    if (c == 'z') {
      if (filled_ != 0) return error_.set("corrupt ASCII85 data: \"z\" inside a group");
      for (int i = 0; i < 4; ++i) pending_.push(0);
      return;
    }
    Digit(c);
  }
  void Digit(std::uint8_t c) {
    if (c < '!' || c > 'u') return error_.set("corrupt ASCII85 data: invalid character " + Hex(c));
    value_ = value_ * 85 + static_cast<unsigned>(c - '!');
    if (++filled_ == 5) {
      if (value_ > 0xFFFFFFFFull) return error_.set("corrupt ASCII85 data: a group exceeds 2^32 - 1");
      Emit(4);
    }
  }
  void Finish() {
    if (filled_ == 1) return error_.set("corrupt ASCII85 data: a final group of one character");
    if (filled_ > 1) {
      const int count = filled_ - 1;
      for (int i = filled_; i < 5; ++i) value_ = value_ * 85 + 84;
      if (value_ > 0xFFFFFFFFull) return error_.set("corrupt ASCII85 data: a group exceeds 2^32 - 1");
      Emit(count);
    }
    ended_ = true;
  }
  void Emit(int count) {
    const auto v = static_cast<std::uint32_t>(value_);
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                                   static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
    pending_.append(bytes, static_cast<std::size_t>(count));
    value_ = 0;
    filled_ = 0;
  }

  std::uint64_t value_ = 0;
  int filled_ = 0;
  int start_ = 0;
  bool tilde_ = false;
  bool ended_ = false;
  Pending pending_;
  Sticky error_;
};

// ---- ASCIIHex

class ASCIIHexDecoder final : public Transform {
 public:
  Step Run(const std::uint8_t* in, std::size_t in_size, bool in_end, std::uint8_t* out,
           std::size_t out_size) override {
    Step step;
    if (error_.armed()) error_.raise();
    while (!ended_ && step.consumed < in_size && step.produced < out_size) {
      const std::uint8_t c = in[step.consumed++];
      if (IsPdfSpace(c)) continue;
      if (c == '>') {
        End(out, step);
        break;
      }
      int digit = -1;
      if (c >= '0' && c <= '9') digit = c - '0';
      if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      if (digit < 0) {
        error_.set("corrupt ASCIIHex data: invalid character " + Hex(c));
        if (step.produced == 0) error_.raise();
        return step;
      }
      if (high_ < 0) {
        high_ = digit;
      } else {
        out[step.produced++] = static_cast<std::uint8_t>(high_ << 4 | digit);
        high_ = -1;
      }
    }
    // Data may end without its '>'.
    if (!ended_ && in_end && step.consumed == in_size && step.produced < out_size) End(out, step);
    if (ended_) {
      step.consumed = in_size;
      step.done = true;
    }
    return step;
  }
  std::unique_ptr<Transform> Fresh() const override { return std::make_unique<ASCIIHexDecoder>(); }

 private:
  // A final odd digit stands for its byte with a zero after it.
  void End(std::uint8_t* out, Step& step) {
    if (high_ >= 0) out[step.produced++] = static_cast<std::uint8_t>(high_ << 4);
    high_ = -1;
    ended_ = true;
  }
  int high_ = -1;
  bool ended_ = false;
  Sticky error_;
};

// ---- RunLength

class RunLengthDecoder final : public Transform {
 public:
  Step Run(const std::uint8_t* in, std::size_t in_size, bool in_end, std::uint8_t* out,
           std::size_t out_size) override {
    Step step;
    while (!ended_ && step.produced < out_size) {
      if (literal_ > 0) {
        if (step.consumed == in_size) break;
        const std::size_t n = std::min({literal_, in_size - step.consumed, out_size - step.produced});
        std::memcpy(out + step.produced, in + step.consumed, n);
        step.produced += n;
        step.consumed += n;
        literal_ -= n;
        continue;
      }
      if (repeat_ > 0) {
        if (!have_byte_) {
          if (step.consumed == in_size) break;
          byte_ = in[step.consumed++];
          have_byte_ = true;
        }
        const std::size_t n = std::min(repeat_, out_size - step.produced);
        std::memset(out + step.produced, byte_, n);
        step.produced += n;
        repeat_ -= n;
        if (repeat_ == 0) have_byte_ = false;
        continue;
      }
      if (step.consumed == in_size) break;
      const std::uint8_t length = in[step.consumed++];
      if (length < 128)
        literal_ = std::size_t{length} + 1;
      else if (length > 128)
        repeat_ = 257 - std::size_t{length};
      else
        ended_ = true;
    }
    if (!ended_ && in_end && step.consumed == in_size && step.produced == 0) {
      // Data may end without its end byte, but not inside a run.
      if (literal_ > 0 || repeat_ > 0) throw Failure{"truncated RunLength data: the input ends inside a run"};
      ended_ = true;
    }
    if (ended_ && literal_ == 0 && repeat_ == 0) {
      step.consumed = in_size;
      step.done = true;
    }
    return step;
  }
  std::unique_ptr<Transform> Fresh() const override { return std::make_unique<RunLengthDecoder>(); }

 private:
  std::size_t literal_ = 0, repeat_ = 0;
  std::uint8_t byte_ = 0;
  bool have_byte_ = false;
  bool ended_ = false;
};

// ---- LZW

class LZWDecoder final : public Transform {
 public:
  explicit LZWDecoder(int early_change) : early_(early_change) { Clear(); }
  Step Run(const std::uint8_t* in, std::size_t in_size, bool in_end, std::uint8_t* out,
           std::size_t out_size) override {
    Step step;
    for (;;) {
      step.produced += pending_.drain(out + step.produced, out_size - step.produced);
      if (!pending_.empty() || step.produced == out_size) return step;
      if (ended_) {
        step.consumed = in_size;
        step.done = true;
        return step;
      }
      if (error_.armed()) {
        if (step.produced == 0) error_.raise();
        return step;
      }
      while (bits_ < width_ && step.consumed < in_size) {
        buffer_ = (buffer_ << 8) | in[step.consumed++];
        bits_ += 8;
      }
      if (bits_ < width_) {
        // Data may end without its end code; leftover bits are padding.
        if (in_end) ended_ = true;
        if (!ended_) return step;
        continue;
      }
      const unsigned code = static_cast<unsigned>(buffer_ >> (bits_ - width_)) & ((1u << width_) - 1);
      bits_ -= width_;
      buffer_ &= (std::uint64_t{1} << bits_) - 1;
      Code(code);
    }
  }
  std::unique_ptr<Transform> Fresh() const override { return std::make_unique<LZWDecoder>(early_); }

 private:
  void Clear() {
    next_ = 258;
    width_ = 9;
    previous_ = -1;
  }
  // Appends the string of a table entry to the pending bytes.
  void PutString(unsigned code) {
    std::uint8_t text[4096];
    std::size_t n = 0;
    for (int c = static_cast<int>(code); c >= 0 && n < sizeof text; c = c < 256 ? -1 : prefix_[c])
      text[n++] = c < 256 ? static_cast<std::uint8_t>(c) : suffix_[c];
    std::reverse(text, text + n);
    pending_.append(text, n);
  }
  std::uint8_t FirstOf(unsigned code) const {
    while (code >= 256) code = static_cast<unsigned>(prefix_[code]);
    return static_cast<std::uint8_t>(code);
  }
  void Code(unsigned code) {
    if (code == 256) return Clear();
    if (code == 257) {
      ended_ = true;
      return;
    }
    if (previous_ < 0) {
      if (code > 255) return error_.set("corrupt LZW data: code " + std::to_string(code) + " follows a clear code");
      PutString(code);
      previous_ = static_cast<int>(code);
      return;
    }
    if (code > next_ || (code == next_ && next_ >= 4096))
      return error_.set("corrupt LZW data: code " + std::to_string(code) + " is not in the table");
    std::uint8_t first = code == next_ ? FirstOf(static_cast<unsigned>(previous_)) : FirstOf(code);
    if (next_ < 4096) {
      prefix_[next_] = previous_;
      suffix_[next_] = first;
      ++next_;
    }
    PutString(code);
    previous_ = static_cast<int>(code);
    if (next_ + static_cast<unsigned>(early_) >= (1u << width_) && width_ < 12) ++width_;
  }

  int early_;
  int prefix_[4096] = {};
  std::uint8_t suffix_[4096] = {};
  unsigned next_ = 258;
  int width_ = 9;
  int previous_ = -1;
  std::uint64_t buffer_ = 0;
  int bits_ = 0;
  bool ended_ = false;
  Pending pending_;
  Sticky error_;
};

// ---- Predictors

struct RowShape {
  std::size_t row = 0;  // bytes of a row
  std::size_t bpp = 0;  // bytes of a pixel, at least 1
};

RowShape ShapeOf(const DecodeParams& p) {
  const int bpc = p.bits_per_component;
  if (bpc != 1 && bpc != 2 && bpc != 4 && bpc != 8 && bpc != 16)
    throw Failure{"unsupported BitsPerComponent " + std::to_string(bpc) + " for a predictor"};
  if (p.colors < 1 || p.colors > 32) throw Failure{"unsupported Colors " + std::to_string(p.colors) + " for a predictor"};
  if (p.columns < 1) throw Failure{"unsupported Columns " + std::to_string(p.columns) + " for a predictor"};
  const unsigned long long bits =
      static_cast<unsigned long long>(p.colors) * static_cast<unsigned>(bpc) * static_cast<unsigned>(p.columns);
  RowShape shape;
  shape.row = static_cast<std::size_t>((bits + 7) / 8);
  if (shape.row > kMaxRow) throw Failure{"predictor rows of " + std::to_string(shape.row) + " bytes are too long"};
  shape.bpp = std::max<std::size_t>(1, static_cast<std::size_t>(p.colors) * static_cast<unsigned>(bpc) / 8);
  return shape;
}

// Undoes a predictor row by row: `record` bytes in (a row, after PNG's
// type byte), `row` bytes out. A last row cut short is decoded as far as it
// goes.
class Predictor : public Transform {
 public:
  Predictor(const DecodeParams& params, bool png)
      : params_(params), shape_(ShapeOf(params)), png_(png), record_(shape_.row + (png ? 1 : 0)) {
    current_.resize(record_);
    previous_.assign(shape_.row, 0);
  }
  Step Run(const std::uint8_t* in, std::size_t in_size, bool in_end, std::uint8_t* out,
           std::size_t out_size) override {
    Step step;
    if (error_.armed()) error_.raise();
    for (;;) {
      step.produced += pending_.drain(out + step.produced, out_size - step.produced);
      if (!pending_.empty() || step.produced == out_size) return step;
      if (step.consumed < in_size) {
        const std::size_t n = std::min(record_ - filled_, in_size - step.consumed);
        std::memcpy(current_.data() + filled_, in + step.consumed, n);
        filled_ += n;
        step.consumed += n;
        if (filled_ == record_ && !Decoded(record_, step)) return step;
        continue;
      }
      if (!in_end) return step;
      if (!finished_) {
        // A last row cut short, then what it gives.
        finished_ = true;
        if (filled_ > (png_ ? 1u : 0u) && !Decoded(filled_, step)) return step;
        filled_ = 0;
        continue;
      }
      step.done = true;
      return step;
    }
  }
  std::unique_ptr<Transform> Fresh() const override { return std::make_unique<Predictor>(params_, png_); }

 private:
  // Decodes a row; a corrupt row is reported after the rows before it are out.
  bool Decoded(std::size_t size, const Step& step) {
    try {
      Decode(size);
      return true;
    } catch (const Failure& failure) {
      if (step.produced == 0) throw;
      error_.set(failure.what);
      return false;
    }
  }
  void Decode(std::size_t size) {
    filled_ = 0;
    ++rows_;
    if (png_) {
      DecodePng(size - 1);
    } else {
      DecodeTiff(size);
    }
  }
  void DecodePng(std::size_t n) {
    const std::uint8_t type = current_[0];
    std::uint8_t* row = current_.data() + 1;
    const std::size_t bpp = shape_.bpp;
    switch (type) {
      case 0:
        break;
      case 1:
        for (std::size_t i = bpp; i < n; ++i) row[i] = static_cast<std::uint8_t>(row[i] + row[i - bpp]);
        break;
      case 2:
        for (std::size_t i = 0; i < n; ++i) row[i] = static_cast<std::uint8_t>(row[i] + previous_[i]);
        break;
      case 3:
        for (std::size_t i = 0; i < n; ++i) {
          const unsigned left = i >= bpp ? row[i - bpp] : 0;
          row[i] = static_cast<std::uint8_t>(row[i] + ((left + previous_[i]) >> 1));
        }
        break;
      case 4:
        for (std::size_t i = 0; i < n; ++i) {
          const int a = i >= bpp ? row[i - bpp] : 0, b = previous_[i], c = i >= bpp ? previous_[i - bpp] : 0;
          const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
          const int pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
          row[i] = static_cast<std::uint8_t>(row[i] + pred);
        }
        break;
      default:
        throw Failure{"corrupt predictor data: PNG row type " + std::to_string(type) + " in row " +
                      std::to_string(rows_)};
    }
    std::memcpy(previous_.data(), row, n);
    pending_.append(row, n);
  }
  void DecodeTiff(std::size_t n) {
    std::uint8_t* row = current_.data();
    const int bpc = params_.bits_per_component;
    const std::size_t colors = static_cast<std::size_t>(params_.colors);
    if (bpc == 8) {
      for (std::size_t i = colors; i < n; ++i) row[i] = static_cast<std::uint8_t>(row[i] + row[i - colors]);
    } else if (bpc == 16) {
      const std::size_t stride = 2 * colors;
      for (std::size_t i = stride; i + 1 < n; i += 2) {
        const unsigned v = ((unsigned{row[i]} << 8) | row[i + 1]) + ((unsigned{row[i - stride]} << 8) | row[i - stride + 1]);
        row[i] = static_cast<std::uint8_t>(v >> 8);
        row[i + 1] = static_cast<std::uint8_t>(v);
      }
    } else {
      // Samples of 1, 2 or 4 bits, each added to the same component of the pixel before.
      const std::size_t samples =
          std::min(n * 8 / static_cast<unsigned>(bpc), colors * static_cast<std::size_t>(params_.columns));
      const unsigned mask = (1u << bpc) - 1;
      auto get = [&](std::size_t s) {
        const std::size_t bit = s * static_cast<unsigned>(bpc);
        return (row[bit / 8] >> (8 - bpc - bit % 8)) & mask;
      };
      auto put = [&](std::size_t s, unsigned v) {
        const std::size_t bit = s * static_cast<unsigned>(bpc);
        const unsigned shift = 8 - static_cast<unsigned>(bpc) - bit % 8;
        row[bit / 8] = static_cast<std::uint8_t>((row[bit / 8] & ~(mask << shift)) | ((v & mask) << shift));
      };
      for (std::size_t s = colors; s < samples; ++s) put(s, get(s) + get(s - colors));
    }
    pending_.append(row, n);
  }

  DecodeParams params_;
  RowShape shape_;
  bool png_;
  std::size_t record_;
  std::vector<std::uint8_t> current_, previous_;
  std::size_t filled_ = 0;
  bool finished_ = false;
  std::uint64_t rows_ = 0;
  Pending pending_;
  Sticky error_;
};

// Two transforms one after the other (a decoder, then its predictor).
class Pipeline final : public Transform {
 public:
  Pipeline(std::unique_ptr<Transform> first, std::unique_ptr<Transform> second)
      : first_(std::move(first)), second_(std::move(second)) {
    middle_.resize(4096);
  }
  Step Run(const std::uint8_t* in, std::size_t in_size, bool in_end, std::uint8_t* out,
           std::size_t out_size) override {
    Step step;
    for (;;) {
      if (at_ < held_ || first_done_) {
        const Step second = second_->Run(middle_.data() + at_, held_ - at_, first_done_ && at_ == held_,
                                         out + step.produced, out_size - step.produced);
        at_ += second.consumed;
        step.produced += second.produced;
        if (second.done) {
          step.done = true;
          step.consumed = in_size;
          return step;
        }
        if (step.produced == out_size) return step;
        if (at_ < held_ || first_done_) {
          if (second.consumed == 0 && second.produced == 0) return step;
          continue;
        }
      }
      // The middle is empty and the first transform is not complete.
      if (error_.armed()) {
        if (step.produced == 0) error_.raise();
        return step;
      }
      at_ = held_ = 0;
      Step first;
      try {
        first = first_->Run(in + step.consumed, in_size - step.consumed, in_end, middle_.data(), middle_.size());
      } catch (const Failure& failure) {
        if (step.produced == 0) throw;
        error_.set(failure.what);
        return step;
      }
      step.consumed += first.consumed;
      held_ = first.produced;
      first_done_ = first.done;
      if (first.consumed == 0 && first.produced == 0 && !first.done) return step;
    }
  }
  std::unique_ptr<Transform> Fresh() const override {
    return std::make_unique<Pipeline>(first_->Fresh(), second_->Fresh());
  }

 private:
  std::unique_ptr<Transform> first_, second_;
  std::vector<std::uint8_t> middle_;
  std::size_t at_ = 0, held_ = 0;
  bool first_done_ = false;
  Sticky error_;
};

// ---- Image decoders: the whole data decoded at its end

class WholeDecoder final : public Transform {
 public:
  using Decode = std::string (*)(const std::string& data, const DecodeParams& params);
  WholeDecoder(Decode decode, DecodeParams params) : decode_(decode), params_(params) {}
  Step Run(const std::uint8_t* in, std::size_t in_size, bool in_end, std::uint8_t* out,
           std::size_t out_size) override {
    Step step;
    if (!decoded_) {
      if (input_.size() + in_size > codec::kMaxSamples * 2)
        throw Failure{"image data longer than 2 GiB are not decoded"};
      input_.append(reinterpret_cast<const char*>(in), in_size);
      step.consumed = in_size;
      if (!in_end) return step;
      output_ = decode_(input_, params_);
      std::string().swap(input_);
      decoded_ = true;
    }
    const std::size_t n = std::min(out_size, output_.size() - at_);
    std::memcpy(out, output_.data() + at_, n);
    at_ += n;
    step.produced = n;
    step.done = at_ == output_.size();
    return step;
  }
  std::unique_ptr<Transform> Fresh() const override { return std::make_unique<WholeDecoder>(decode_, params_); }

 private:
  Decode decode_;
  DecodeParams params_;
  std::string input_, output_;
  std::size_t at_ = 0;
  bool decoded_ = false;
};

std::string DecodeDct(const std::string& data, const DecodeParams& params) {
  return codec::DecodeJpeg(data, params.color_transform).samples;
}
std::string DecodeJpx(const std::string& data, const DecodeParams&) { return codec::DecodeJpx(data).samples; }
std::string DecodeCcitt(const std::string& data, const DecodeParams& params) {
  codec::FaxParams fax;
  fax.k = params.k;
  fax.columns = params.columns_given ? params.columns : 1728;
  fax.rows = params.rows;
  fax.black_is_1 = params.black_is_1;
  fax.byte_align = params.encoded_byte_align;
  return codec::DecodeFax(data, fax);
}

// ---- The codec filter

class Codec final : public Filter {
 public:
  Codec(const char* name, const char* decode_name, std::unique_ptr<Transform> transform, std::size_t buffer_size)
      : name_(name), decode_name_(decode_name), transform_(std::move(transform)), buffer_(buffer_size) {}
  const char* Name() const override { return name_; }
  const char* DecodeName() const override { return decode_name_; }
  bool IsInput() const override { return input_; }
  std::size_t Held() const override { return input_ ? 0 : held_; }
  std::unique_ptr<Filter> InputIterator() const override {
    if (!attached_) throw Failure{std::string(name_) + " has no attached filter"};
    if (!input_) throw Failure{std::string(name_) + " writes into its attached filter: read what that holds"};
    auto copy = std::make_unique<Codec>(name_, decode_name_, transform_->Fresh(), buffer_.size());
    std::unique_ptr<Filter> input = attached_->InputIterator();
    copy->Attach(input);
    return copy;
  }

 protected:
  bool TakesAttached() const override { return true; }
  void Attaching(const Filter& filter) override {
    input_ = filter.IsInput();
    if (started_) transform_ = transform_->Fresh();
    started_ = false;
    ended_ = false;
    held_ = 0;
  }

  std::span<const std::uint8_t> Produce() override {
    const std::size_t n = Pull(buffer_.data(), buffer_.size());
    return std::span(buffer_.data(), n);
  }
  // Reads of a buffer or more are made straight into the caller's memory;
  // smaller ones go through the buffer, so that a byte at a time does not
  // cost a transform step each.
  bool FillsDirectly(std::size_t count) const override { return count >= buffer_.size(); }
  std::size_t ProduceInto(std::uint8_t* out, std::size_t count) override { return Pull(out, count); }

  void Accept(const std::uint8_t* data, std::size_t count) override {
    Attachment();
    if (ended_) throw Failure{std::string(name_) + " has ended its data: nothing more can be written into it"};
    started_ = true;
    std::size_t taken = 0;
    while (taken < count) {
      const Step step = transform_->Run(data + taken, count - taken, false, buffer_.data() + held_,
                                        buffer_.size() - held_);
      taken += step.consumed;
      held_ += step.produced;
      if (held_ == buffer_.size()) PassBuffer();
      if (step.done) {
        ended_ = true;
        break;
      }
      if (step.consumed == 0 && step.produced == 0) throw Failure{std::string(name_) + " made no progress"};
    }
  }
  void PassOn(bool end) override {
    Attachment();
    if (end && !ended_) {
      started_ = true;
      for (;;) {
        const Step step = transform_->Run(nullptr, 0, true, buffer_.data() + held_, buffer_.size() - held_);
        held_ += step.produced;
        if (held_ == buffer_.size() || step.done) PassBuffer();
        if (step.done) break;
        if (step.produced == 0) throw Failure{std::string(name_) + " made no progress"};
      }
      ended_ = true;
    }
    PassBuffer();
    if (end)
      attached_->FlushAll();
    else
      attached_->Flush();
  }

 private:
  void Attachment() const {
    if (!attached_) throw Failure{std::string(name_) + " has no attached filter"};
  }
  void PassBuffer() {
    if (held_ == 0) return;
    const std::size_t n = held_;
    held_ = 0;
    attached_->Write(buffer_.data(), n);
  }
  // Runs the transform over the attached filter's data into out.
  std::size_t Pull(std::uint8_t* out, std::size_t size) {
    Attachment();
    if (ended_) return 0;
    started_ = true;
    for (;;) {
      const std::span<const std::uint8_t> in = attached_->Ready();
      const bool in_end = in.empty();
      const Step step = transform_->Run(in.data(), in.size(), in_end, out, size);
      attached_->Consume(std::min(step.consumed, in.size()));
      if (step.done) ended_ = true;
      if (step.produced > 0) return step.produced;
      if (ended_) return 0;
      if (step.consumed == 0) {
        // Nothing taken, nothing made: the input is over and the transform
        // is not complete without more.
        throw Failure{std::string("truncated ") + name_ + " data: the input ends too early"};
      }
    }
  }

  const char* name_;
  const char* decode_name_;
  std::unique_ptr<Transform> transform_;
  std::vector<std::uint8_t> buffer_;
  bool input_ = true;
  bool started_ = false;
  bool ended_ = false;
  std::size_t held_ = 0;  // output: bytes in buffer_ not yet passed on
};

std::size_t BufferSize(std::size_t requested) {
  if (requested > static_cast<std::size_t>(PTRDIFF_MAX))
    throw Failure{"buffer size " + std::to_string(static_cast<long long>(requested)) + " is negative"};
  return std::clamp(requested, kMinBuffer, kMaxBuffer);
}

std::unique_ptr<Filter> Over(std::unique_ptr<Codec> codec, std::unique_ptr<Filter> attached) {
  if (!attached) throw Failure{"null filter"};
  codec->Attach(attached);
  return codec;
}

// An encoder over a filter, or over nothing yet: a chain to encode a
// stream's data through, or to attach a filter to later.
std::unique_ptr<Filter> Encoder(std::unique_ptr<Codec> codec, std::unique_ptr<Filter> attached) {
  if (!attached) return codec;
  return Over(std::move(codec), std::move(attached));
}

std::unique_ptr<Transform> WithPredictor(std::unique_ptr<Transform> decoder, const DecodeParams& params) {
  if (params.predictor == 1) return decoder;
  if (params.predictor == 2)
    return std::make_unique<Pipeline>(std::move(decoder), std::make_unique<Predictor>(params, false));
  if (params.predictor >= 10 && params.predictor <= 15)
    return std::make_unique<Pipeline>(std::move(decoder), std::make_unique<Predictor>(params, true));
  throw Failure{"unsupported Predictor " + std::to_string(params.predictor)};
}

// The PDF name of a decoder, from its name or abbreviation; null when unknown.
const char* DecoderName(const std::string& name) {
  static const char* const names[][2] = {
      {"FlateDecode", "Fl"},     {"LZWDecode", "LZW"},      {"ASCIIHexDecode", "AHx"},
      {"ASCII85Decode", "A85"},  {"RunLengthDecode", "RL"},     {"DCTDecode", "DCT"},
      {"CCITTFaxDecode", "CCF"}, {"JPXDecode", "JPXDecode"},
  };
  for (const auto& n : names)
    if (name == n[0] || name == n[1]) return n[0];
  return nullptr;
}

int IntegerParam(const Node& dict, const char* key, int fallback) {
  auto it = dict.entries.find(key);
  if (it == dict.entries.end()) return fallback;
  const Node& value = Visible(*it->second.value);
  if (value.type == NodeType::Null) return fallback;
  if (value.type != NodeType::Number) throw Failure{std::string("/") + key + " in /DecodeParms is not a number"};
  if (!(value.value >= INT_MIN && value.value <= INT_MAX))
    throw Failure{std::string("/") + key + " in /DecodeParms is out of range"};
  return static_cast<int>(value.value);
}

std::string Unsupported(const std::string& name) {
  if (name == "JBIG2Decode")
    return "the JBIG2Decode filter is not supported (no decoder this library may link is at hand)";
  return "the " + name + " filter is not supported";
}

bool BoolParam(const Node& dict, const char* key) {
  auto it = dict.entries.find(key);
  if (it == dict.entries.end()) return false;
  const Node& value = Visible(*it->second.value);
  if (value.type == NodeType::Null) return false;
  if (value.type != NodeType::Bool) throw Failure{std::string("/") + key + " in /DecodeParms is not a boolean"};
  return value.boolean;
}

}  // namespace

std::unique_ptr<Filter> FlateEncode(std::unique_ptr<Filter> attached, int level, std::size_t buffer_size) {
  if (level < -1 || level > 9)
    throw Failure{"compression level " + std::to_string(level) + " is outside -1 to 9"};
  const std::size_t size = BufferSize(buffer_size);
  if (level == -1) {
    const QVX_Int32 fallback = DefaultFlateLevel();
    level = fallback >= 0 && fallback <= 9 ? fallback : Z_DEFAULT_COMPRESSION;
  }
  return Encoder(std::make_unique<Codec>("FlateEncode", "FlateDecode", std::make_unique<Deflate>(level), size),
                 std::move(attached));
}

std::unique_ptr<Filter> ASCII85Encode(std::unique_ptr<Filter> attached, int line_length, std::size_t buffer_size) {
  if (line_length < 0) throw Failure{"line length " + std::to_string(line_length) + " is negative"};
  const std::size_t size = BufferSize(buffer_size);
  return Encoder(
      std::make_unique<Codec>("ASCII85Encode", "ASCII85Decode", std::make_unique<ASCII85Encoder>(line_length), size),
      std::move(attached));
}

bool Decodes(const std::string& name) { return DecoderName(name) != nullptr; }

std::unique_ptr<Filter> Decoder(const std::string& name, const DecodeParams& params,
                                std::unique_ptr<Filter> attached) {
  const char* pdf = DecoderName(name);
  if (!pdf) throw Failure{Unsupported(name)};
  std::unique_ptr<Transform> transform;
  const std::string which = pdf;
  if (which == "FlateDecode") {
    transform = WithPredictor(std::make_unique<Inflate>(), params);
  } else if (which == "LZWDecode") {
    if (params.early_change != 0 && params.early_change != 1)
      throw Failure{"unsupported EarlyChange " + std::to_string(params.early_change)};
    transform = WithPredictor(std::make_unique<LZWDecoder>(params.early_change), params);
  } else if (which == "ASCIIHexDecode") {
    transform = std::make_unique<ASCIIHexDecoder>();
  } else if (which == "ASCII85Decode") {
    transform = std::make_unique<ASCII85Decoder>();
  } else if (which == "DCTDecode") {
    transform = std::make_unique<WholeDecoder>(&DecodeDct, params);
  } else if (which == "JPXDecode") {
    transform = std::make_unique<WholeDecoder>(&DecodeJpx, params);
  } else if (which == "CCITTFaxDecode") {
    transform = std::make_unique<WholeDecoder>(&DecodeCcitt, params);
  } else {
    transform = std::make_unique<RunLengthDecoder>();
  }
  return Over(std::make_unique<Codec>(pdf, nullptr, std::move(transform), 4096), std::move(attached));
}

DecodeParams ParamsOf(const Node* dict) {
  DecodeParams params;
  if (dict == nullptr) return params;
  const Node& d = Visible(*const_cast<Node*>(dict));
  if (d.type == NodeType::Null) return params;
  if (d.type != NodeType::Dict) throw Failure{"/DecodeParms is not a dictionary"};
  params.predictor = IntegerParam(d, "Predictor", 1);
  params.colors = IntegerParam(d, "Colors", 1);
  params.bits_per_component = IntegerParam(d, "BitsPerComponent", 8);
  params.columns = IntegerParam(d, "Columns", 1);
  params.early_change = IntegerParam(d, "EarlyChange", 1);
  params.color_transform = IntegerParam(d, "ColorTransform", -1);
  params.columns_given = d.entries.count("Columns") != 0;
  params.k = IntegerParam(d, "K", 0);
  params.rows = IntegerParam(d, "Rows", 0);
  params.black_is_1 = BoolParam(d, "BlackIs1");
  params.encoded_byte_align = BoolParam(d, "EncodedByteAlign");
  return params;
}

std::unique_ptr<Filter> DecoderChain(const Node* filter, const Node* parms, std::unique_ptr<Filter> source) {
  if (!source) throw Failure{"null filter"};
  if (filter == nullptr) return source;
  const Node& names = Visible(*const_cast<Node*>(filter));
  const Node* params = parms ? &Visible(*const_cast<Node*>(parms)) : nullptr;
  if (names.type == NodeType::Null) return source;
  // A filter this library does not decode is named before its parameters are read.
  auto known = [](const Node& name) {
    if (name.type == NodeType::Name && !Decodes(name.bytes)) throw Failure{Unsupported(name.bytes)};
  };
  known(names);
  if (names.type == NodeType::Array)
    for (const auto& item : names.items) known(Visible(*item));
  if (names.type == NodeType::Name) {
    if (params && params->type == NodeType::Array)
      return Decoder(names.bytes, ParamsOf(params->items.empty() ? nullptr : params->items[0].get()),
                     std::move(source));
    return Decoder(names.bytes, ParamsOf(params), std::move(source));
  }
  if (names.type != NodeType::Array) throw Failure{"/Filter is neither a name nor an array"};
  if (params && params->type != NodeType::Array && params->type != NodeType::Null)
    throw Failure{"/DecodeParms of a filter array is not an array"};
  std::unique_ptr<Filter> chain = std::move(source);
  for (std::size_t i = 0; i < names.items.size(); ++i) {
    const Node& name = Visible(*names.items[i]);
    if (name.type != NodeType::Name) throw Failure{"/Filter holds an entry that is not a name"};
    const Node* p = params && params->type == NodeType::Array && i < params->items.size() ? params->items[i].get()
                                                                                          : nullptr;
    chain = Decoder(name.bytes, ParamsOf(p), std::move(chain));
  }
  return chain;
}

}  // namespace qvx::filters
