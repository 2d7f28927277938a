// The codecs through the flat interface: encoders and decoders round trip
// binary data in both directions, decoders read known data and the forms
// real files use (predictors, LZW's code widths, filter arrays), and bad
// data is an error of the read that meets it, after the good bytes.
#include "FilterSupport.h"

#include <zlib.h>

#include <functional>
#include <map>
#include <utility>

namespace filtertest {
namespace {

// ---- Reference encoders of the test's own, for the decoders' input

std::string Zlib(const std::string& in, int level = Z_DEFAULT_COMPRESSION) {
  // compressBound gives the worst case, so the buffer can't be too small. The size goes in as the
  // capacity and comes back as the length used, to which the string is then cut.
  uLongf size = compressBound(in.size());
  std::string out(size, '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(in.data()),
                      in.size(), level),
            Z_OK);
  out.resize(size);
  return out;
}

// LZW as PDF writes it: codes from 9 to 12 bits, most significant bit
// first, a clear code first and whenever the table fills, the end code last.
// Code i after a clear is as wide as the decoder's table after code i - 1
// makes it (EarlyChange switching one code early).
std::string Lzw(const std::string& in, int early) {
  std::string out;
  // Only the low `held` bits are still waiting to be written. Older bits above them are harmless,
  // since each output byte is masked and the excess shifts out at the top.
  std::uint64_t bits = 0;
  int held = 0;
  int index = 0;  // codes written since the last clear
  // The first code after a clear adds no table entry, hence index - 1. With early = 1, index 254
  // gives 258 + 253 + 1 = 512, so that code is the first of 10 bits; with early = 0 the switch
  // comes one code later, at index 255.
  auto width = [&] {
    const int n = 258 + std::max(0, index - 1) + early;
    return 9 + (n >= 512) + (n >= 1024) + (n >= 2048);
  };
  auto put = [&](int code) {
    const int w = width();
    bits = (bits << w) | static_cast<unsigned>(code);
    held += w;
    while (held >= 8) {
      out.push_back(static_cast<char>((bits >> (held - 8)) & 0xFF));
      held -= 8;
    }
    ++index;
  };
  // Maps a string, given as the code of its prefix and one more byte, to its own code. Codes 0 to
  // 255 are the single bytes, 256 clears and 257 ends, so new entries start at 258.
  std::map<std::pair<int, unsigned char>, int> table;
  int next = 258;
  // The clear code is written before the index is reset because the decoder still reads it at the
  // width of the old table.
  auto clear = [&] {
    put(256);
    table.clear();
    next = 258;
    index = 0;
  };
  clear();
  // A value of -1 means that no string is pending. The next byte then starts one without writing a
  // code.
  int prefix = -1;
  for (unsigned char c : in) {
    if (prefix < 0) {
      prefix = c;
      continue;
    }
    auto found = table.find({prefix, c});
    if (found != table.end()) {
      prefix = found->second;
      continue;
    }
    put(prefix);
    table[{prefix, c}] = next++;
    prefix = c;
    // The last entry made is 4093, so codes never outgrow 12 bits. The pending prefix has to go
    // out before the clear, because afterwards its code would mean nothing to the decoder.
    if (next == 4094) {
      put(prefix);
      prefix = -1;
      clear();
    }
  }
  // Empty input leaves nothing pending, and the output is just the clear and end codes.
  if (prefix >= 0) put(prefix);
  put(257);
  // Left-aligns the remaining bits and fills the last byte with zeros; the decoder has met the end
  // code before it reaches them.
  if (held > 0) out.push_back(static_cast<char>((bits << (8 - held)) & 0xFF));
  return out;
}

std::string RunLength(const std::string& in) {
  std::string out;
  std::size_t i = 0;
  while (i < in.size()) {
    std::size_t run = 1;
    while (i + run < in.size() && run < 128 && in[i + run] == in[i]) ++run;
    if (run >= 2) {
      // A run of 2 to 128 equal bytes gets a length byte of 255 down to 129; four equal bytes give
      // 253.
      out.push_back(static_cast<char>(257 - run));
      out.push_back(in[i]);
      i += run;
      continue;
    }
    // A literal ends only when a byte repeats the one before it, so it takes in the first byte of
    // the following run. "abcc" becomes a literal "abc" and then a literal "c", which still
    // decodes to the same text.
    std::size_t literal = 1;
    while (i + literal < in.size() && literal < 128 && in[i + literal] != in[i + literal - 1]) ++literal;
    // Literals of 1 to 128 bytes are stored as 0 to 127, which leaves 128 free for the end marker.
    out.push_back(static_cast<char>(literal - 1));
    out.append(in, i, literal);
    i += literal;
  }
  out.push_back(static_cast<char>(128));
  return out;
}

// Rows with PNG filter types, cycling through 0 to 4.
std::string PngPredict(const std::string& data, std::size_t row, std::size_t bpp) {
  std::string out;
  // The row above the first one counts as all zeros.
  std::string previous(row, '\0');
  for (std::size_t at = 0, r = 0; at < data.size(); at += row, ++r) {
    const std::string cur = data.substr(at, row);
    const int type = static_cast<int>(r % 5);
    out.push_back(static_cast<char>(type));
    for (std::size_t i = 0; i < cur.size(); ++i) {
      const int x = static_cast<unsigned char>(cur[i]);
      // The left neighbours lie bpp bytes back, in the same component of the previous pixel, and
      // are zero at the row's start. All neighbours come from the unfiltered data, because that is
      // what the decoder has rebuilt by the time it needs them.
      const int a = i >= bpp ? static_cast<unsigned char>(cur[i - bpp]) : 0;
      const int b = static_cast<unsigned char>(previous[i]);
      const int c = i >= bpp ? static_cast<unsigned char>(previous[i - bpp]) : 0;
      int pred = 0;
      if (type == 1) pred = a;
      if (type == 2) pred = b;
      if (type == 3) pred = (a + b) / 2;
      if (type == 4) {
        // Picks the neighbour closest to a + b - c, with ties going to a and then to b. For a =
        // 10, b = 20, c = 10 the estimate is 20, the distances are 10, 0 and 10, and b is chosen.
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
      }
      // The difference wraps modulo 256, so 5 - 10 is stored as 0xFB, and adding 10 modulo 256
      // gives 5 again.
      out.push_back(static_cast<char>(x - pred));
    }
    previous = cur;
    previous.resize(row, '\0');
  }
  return out;
}

// TIFF predictor 2: each sample minus the same component of the pixel before.
std::string TiffPredict(const std::string& data, std::size_t row, int colors, int bpc) {
  std::string out = data;
  for (std::size_t at = 0; at < out.size(); at += row) {
    const std::size_t n = std::min(row, out.size() - at);
    auto* r = reinterpret_cast<unsigned char*>(out.data() + at);
    const std::size_t samples = n * 8 / static_cast<unsigned>(bpc);
    const unsigned mask = bpc == 16 ? 0xFFFF : (1u << bpc) - 1;
    // Samples are packed from the high bits down: at 4 bits, sample 1 starts at bit 4 and needs a
    // shift of 0, the low half of byte 0. Samples of 16 bits have their high byte first.
    auto get = [&](std::size_t s) -> unsigned {
      if (bpc == 16) return (unsigned{r[2 * s]} << 8) | r[2 * s + 1];
      const std::size_t bit = s * static_cast<unsigned>(bpc);
      return (r[bit / 8] >> (8 - bpc - bit % 8)) & mask;
    };
    auto put = [&](std::size_t s, unsigned v) {
      // Cuts the unsigned difference to the sample's width, so a negative result wraps the way the
      // decoder's addition undoes it.
      v &= mask;
      if (bpc == 16) {
        r[2 * s] = static_cast<unsigned char>(v >> 8);
        r[2 * s + 1] = static_cast<unsigned char>(v);
        return;
      }
      const std::size_t bit = s * static_cast<unsigned>(bpc);
      const unsigned shift = 8 - static_cast<unsigned>(bpc) - bit % 8;
      // Clears only this sample's bits, since at 1 or 4 bits the byte also holds its neighbours.
      r[bit / 8] = static_cast<unsigned char>((r[bit / 8] & ~(mask << shift)) | (v << shift));
    };
    const std::size_t count = bpc == 16 ? n / 2 : samples;
    // Runs backwards so that each subtraction still sees the original value of the pixel before;
    // going forwards it would subtract a difference already written. With 3 colours and 21
    // samples, s goes from 20 down to 3, and the first pixel stays as it is.
    for (std::size_t s = count; s-- > static_cast<std::size_t>(colors);) put(s, get(s) - get(s - colors));
  }
  return out;
}

// ---- Decoders by /Filter and /DecodeParms objects

using Params = std::vector<std::pair<std::string, double>>;
// Empty params mean that the stage gets no parameter dictionary at all, not an empty one.
struct Stage {
  std::string name;
  Params params;
};

// Owns one object set and makes the names, dictionaries and arrays in it. The handles it returns
// are to be used only while this object lives, as the destructor destroys the set.
class Objects {
 public:
  Objects() { QVX_ObjSetCreate(&set_); }
  ~Objects() { QVX_ObjSetDestroy(set_); }
  QVX_Obj Name(const std::string& name) {
    QVX_Obj o = nullptr;
    QVX_ObjSetCreateName(set_, name.c_str(), &o);
    return o;
  }
  // The core returns a handle for each value it puts; nothing here needs it, hence the ignored out
  // parameter.
  QVX_Obj Dict(const Params& params) {
    QVX_Obj d = nullptr;
    QVX_ObjSetCreateDict(set_, &d);
    for (const auto& [key, value] : params) {
      QVX_Obj ignored = nullptr;
      QVX_ObjPutNumber(d, key.c_str(), value, &ignored);
    }
    return d;
  }
  QVX_Obj Array() {
    QVX_Obj a = nullptr;
    QVX_ObjSetCreateArray(set_, &a);
    return a;
  }

 private:
  QVX_ObjSet set_ = nullptr;
};

// The decoders of the stages over `input`: one stage as a name and a
// dictionary, several as arrays (a stage without parameters a null there).
QVX_exception_ Decoders(QVX_Filter input, const std::vector<Stage>& stages, QVX_Filter* result) {
  // The set dies when this function returns, while the caller has still to read from the decoder.
  // Creating the decoder must therefore have taken everything it needs from the objects.
  Objects objects;
  QVX_Obj names = nullptr, params = nullptr;
  if (stages.size() == 1) {
    names = objects.Name(stages[0].name);
    if (!stages[0].params.empty()) params = objects.Dict(stages[0].params);
  } else {
    names = objects.Array();
    params = objects.Array();
    for (const Stage& s : stages) {
      QVX_Obj ignored = nullptr;
      QVX_ObjPushBackName(names, s.name.c_str(), &ignored);
      if (s.params.empty()) {
        // The two arrays are matched by position. Leaving the stage out would move a later stage's
        // parameters onto an earlier name.
        QVX_ObjPushBackNull(params, &ignored);
      } else {
        QVX_Obj d = objects.Dict(s.params);
        QVX_ObjPushBack(params, d, &ignored);
      }
    }
  }
  return QVX_FilterCreateDecoder(names, params, input, result);
}

// Decodes `data` through the stages, reading `chunk` bytes a call; an
// error's message goes to *error (a failure of the test without it).
std::string Decode(const std::string& data, const std::vector<Stage>& stages, std::size_t chunk = 4096,
                   std::string* error = nullptr) {
  QVX_Filter decoder = nullptr;
  QVX_exception_ made = Decoders(Source(data), stages, &decoder);
  // Failures of creation and of reading both reach the caller through the same string, so a test
  // of bad data need not know which step refuses it.
  if (made) {
    if (error)
      *error = Message(made);
    else
      ADD_FAILURE() << Message(made);
    return {};
  }
  // After a read error the bytes gathered up to that point are still returned, and callers compare
  // them with the start of the original data.
  std::string out = ReadAll(decoder, chunk, error);
  EXPECT_EQ(Message(QVX_FilterDestroy(decoder)), "<ok>");
  return out;
}

// The setting is the compression level for Flate and the line length for ASCII85, which is chosen
// for any name other than "Flate". The input passes to the encoder, so callers release only the
// handle returned here.
QVX_Filter Encoder(const std::string& which, int setting, QVX_Filter input, QVX_Size buffer = 256) {
  QVX_Filter f = nullptr;
  QVX_exception_ e = which == "Flate" ? QVX_FilterCreateFlateEncode(input, setting, buffer, &f)
                                      : QVX_FilterCreateASCII85Encode(input, setting, buffer, &f);
  EXPECT_EQ(Message(e), "<ok>");
  return f;
}

std::string Encode(const std::string& which, int setting, const std::string& data, std::size_t chunk = 4096) {
  QVX_Filter f = Encoder(which, setting, Source(data));
  std::string out = ReadAll(f, chunk);
  QVX_FilterDestroy(f);
  return out;
}

const char* DecoderOf(const std::string& which) { return which == "Flate" ? "FlateDecode" : "ASCII85Decode"; }

class Codecs : public FilterTest {};

TEST_F(Codecs, EncodersRoundTripBinaryDataThroughTheirDecoders) {
  const std::string every = [] {
    std::string s;
    for (int i = 0; i < 256; ++i) s.push_back(static_cast<char>(i));
    return s;
  }();
  const std::vector<std::pair<const char*, std::string>> inputs = {
      {"empty", ""},
      {"one zero byte", std::string(1, '\0')},
      {"zero bytes", std::string(1000, '\0')},
      {"every byte value", every},
      {"a few megabytes", Sample(3 << 20)},
  };
  const std::vector<std::pair<std::string, int>> encoders = {
      {"Flate", -1}, {"Flate", 0}, {"Flate", 1}, {"Flate", 9}, {"ASCII85", 72}, {"ASCII85", 0}, {"ASCII85", 1}};
  for (const auto& [label, data] : inputs) {
    for (const auto& [which, setting] : encoders) {
      // Byte-sized reads only where the data is small.
      std::vector<std::size_t> chunks = {4099, std::size_t{1} << 20};
      if (data.size() < 100000) chunks.push_back(1);
      for (std::size_t chunk : chunks) {
        SCOPED_TRACE(std::string(label) + ", " + which + " " + std::to_string(setting) + ", reads of " +
                     std::to_string(chunk));
        const std::string encoded = Encode(which, setting, data, chunk);
        // Stored blocks (level 0) are cut where the buffers end; every other
        // level gives zlib's own bytes.
        if (which == "Flate" && setting != 0) {
          EXPECT_EQ(encoded, Zlib(data, setting)) << "not zlib's own output";
        }
        EXPECT_EQ(Decode(encoded, {{DecoderOf(which), {}}}, chunk), data);
      }
    }
  }
}

TEST_F(Codecs, WritingThroughCodecsGivesWhatReadingGives) {
  const std::string data = Sample(300000, 7);
  for (const auto& [which, setting] : std::vector<std::pair<std::string, int>>{{"Flate", 6}, {"ASCII85", 72}}) {
    SCOPED_TRACE(which);
    QVX_Filter sink = Sink();
    // The encoder takes the sink over, but the test still has to look at what arrived there. This
    // plain copy of the handle is good for as long as the encoder lives.
    QVX_Filter sink_view = sink;
    QVX_Filter encoder = Encoder(which, setting, sink);
    QVX_FilterWriter writer = nullptr;
    ASSERT_EQ(Message(QVX_FilterWriterCreate(encoder, &writer)), "<ok>");
    // Pieces of uneven sizes, with a flush between some of them.
    std::size_t at = 0;
    // The sizes run 1, 4, 13, 40, 121, 364 and so on, with the remainder keeping them at 70001 or
    // less. The piece of 364 bytes is a multiple of 7 and is followed by a flush.
    for (std::size_t piece = 1; at < data.size(); piece = piece * 3 % 70001 + 1) {
      const std::size_t n = std::min(piece, data.size() - at);
      QVX_Size written = 0;
      ASSERT_EQ(Message(QVX_FilterWriterWriteBuffer(writer, data.data() + at, n, &written)), "<ok>");
      EXPECT_EQ(written, n);
      at += n;
      if (piece % 7 == 0) {
        ASSERT_EQ(Message(QVX_FilterWriterFlush(writer)), "<ok>");
      }
    }
    ASSERT_EQ(Message(QVX_FilterWriterFlushAll(writer)), "<ok>");
    // The bytes must equal those from reading, so a plain flush may not make the encoder cut a
    // block or end its data. FlushAll does end it, which is why the next write is refused.
    EXPECT_EQ(Held(sink_view), Encode(which, setting, data));
    EXPECT_EQ(Message(QVX_FilterWriterWriteUChar(writer, 1)),
              "QVX_FilterWriterWriteUChar: " + std::string(which == "Flate" ? "FlateEncode" : "ASCII85Encode") +
                  " has ended its data: nothing more can be written into it");
    // The writer goes first because it writes into the encoder, which needs its own release; the
    // sink goes with the encoder.
    QVX_FilterWriterDestroy(writer);
    QVX_FilterDestroy(encoder);
  }

  // A decoder over a sink decodes what is written into it.
  QVX_Filter sink = Sink();
  QVX_Filter view = sink;
  QVX_Filter decoder = nullptr;
  ASSERT_EQ(Message(Decoders(sink, {{"FlateDecode", {}}}, &decoder)), "<ok>");
  const std::string encoded = Zlib(data);
  QVX_FilterWriter writer = nullptr;
  QVX_FilterWriterCreate(decoder, &writer);
  QVX_Size written = 0;
  ASSERT_EQ(Message(QVX_FilterWriterWriteBuffer(writer, encoded.data(), encoded.size(), &written)), "<ok>");
  // Finishes the decoder and passes on whatever it still holds; the sink is compared only after
  // this.
  ASSERT_EQ(Message(QVX_FilterWriterFlushAll(writer)), "<ok>");
  EXPECT_EQ(Held(view), data);
  QVX_FilterWriterDestroy(writer);
  QVX_FilterDestroy(decoder);
}

TEST_F(Codecs, TwoEncodersReadBackThroughTwoDecoders) {
  const std::string data = Sample(200000, 3);
  // The inner encoder works first: the data is compressed and the result is then turned into text.
  // Decoding has to undo the text form first, so the names below stand in the opposite order.
  QVX_Filter chain = Encoder("ASCII85", 72, Encoder("Flate", 9, Source(data)));
  const std::string encoded = ReadAll(chain, 5000);
  QVX_FilterDestroy(chain);
  // The first name of /Filter is applied first.
  EXPECT_EQ(Decode(encoded, {{"ASCII85Decode", {}}, {"FlateDecode", {}}}), data);
  // Abbreviated names, as inline images use them.
  EXPECT_EQ(Decode(encoded, {{"A85", {}}, {"Fl", {}}}), data);
}

TEST_F(Codecs, ASCII85WritesItsKnownForms) {
  EXPECT_EQ(Encode("ASCII85", 72, "Man is distinguished"), "9jqo^BlbD-BleB1DJ+*+F(f,q~>");
  EXPECT_EQ(Encode("ASCII85", 72, std::string(4, '\0')), "z~>");
  // A short final group of n bytes becomes n + 1 characters and can't use the "z" form, which
  // stands for four zero bytes and would decode to one too many.
  EXPECT_EQ(Encode("ASCII85", 72, std::string(3, '\0')), "!!!!~>");
  EXPECT_EQ(Encode("ASCII85", 72, ""), "~>");
  // Lines of the given length; the end marker follows the last group.
  const std::string lines = Encode("ASCII85", 10, "Man is distinguished");
  // Twenty bytes make 25 characters, so breaks come after 10 and 20, and the last line holds the
  // remaining five characters and the marker.
  EXPECT_EQ(lines, "9jqo^BlbD-\nBleB1DJ+*+\nF(f,q~>");
  const std::string wide = Encode("ASCII85", 72, Sample(1000, 9));
  // Measures only lines that end in a break; the last one may be shorter and is left out.
  for (std::size_t start = 0, end; (end = wide.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_EQ(end - start, 72u);
}

TEST_F(Codecs, DecodersReadKnownData) {
  const std::string lzw_example("\x80\x0B\x60\x50\x22\x0C\x0C\x85\x01", 9);
  struct Case {
    const char* what;
    std::vector<Stage> stages;
    std::string data, expected;
  };
  // A lone last hex digit counts as the high half, so "4" gives 0x40, "@". In the ASCII85 case "z"
  // stands for four zero bytes and "!!!!" for three, hence seven. The run length byte 0xFD is 253
  // and repeats "x" 257 - 253 = 4 times. Hex and run length data may lack their end marker, and
  // data after an end is ignored. Text starting with "<" needs a second character to tell an
  // opening "<~" from a digit.
  const std::vector<Case> cases = {
      {"hex", {{"ASCIIHexDecode", {}}}, "48 65\n6C6c 6f>", "Hello"},
      {"hex, odd final digit", {{"AHx", {}}}, "4142 4>", "AB@"},
      {"hex without its end", {{"ASCIIHexDecode", {}}}, "414", "A@"},
      {"hex, data after the end", {{"ASCIIHexDecode", {}}}, "41>zz", "A"},
      {"ascii85 with spaces and z", {{"ASCII85Decode", {}}}, "9jqo^ z\n!!!!~>", std::string("Man ") + std::string(7, '\0')},
      {"ascii85 after <~", {{"ASCII85Decode", {}}}, "<~9jqo^~>", "Man "},
      {"ascii85 starting with <", {{"ASCII85Decode", {}}}, "<<<<<~>", "\x55\x02\x04\xBF"},
      {"ascii85, ~ and > apart", {{"ASCII85Decode", {}}}, "9jqo^~ >", "Man "},
      {"run length", {{"RunLengthDecode", {}}}, std::string("\x02" "abc" "\xFD" "x" "\x80" "junk", 11), "abcxxxx"},
      {"run length without its end", {{"RL", {}}}, std::string("\x00" "q", 2), "q"},
      {"lzw, the PDF reference's example", {{"LZWDecode", {}}}, lzw_example,
       std::string("\x2D\x2D\x2D\x2D\x2D\x41\x2D\x2D\x2D\x42", 10)},
      {"flate, bytes after the stream", {{"FlateDecode", {}}}, Zlib("payload") + "trailing", "payload"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Decode(c.data, c.stages, 4096), c.expected);
    // Reads of one byte force the decoder to keep partial groups and undelivered output between
    // calls.
    EXPECT_EQ(Decode(c.data, c.stages, 1), c.expected);
  }
}

TEST_F(Codecs, LzwDecodesEveryCodeWidthWithEitherEarlyChange) {
  // Long enough to pass 512, 1024 and 2048 entries and to fill the table.
  const std::string data = Sample(400000, 11);
  for (int early : {1, 0}) {
    SCOPED_TRACE(early);
    const std::string encoded = Lzw(data, early);
    // EarlyChange 1 is passed by leaving the key out, which also checks that it is the default.
    const Params params = early == 1 ? Params{} : Params{{"EarlyChange", 0}};
    EXPECT_EQ(Decode(encoded, {{"LZWDecode", params}}, 4096), data);
    // One code can stand for more than three bytes, so the rest of its string has to wait for
    // later reads.
    EXPECT_EQ(Decode(encoded, {{"LZWDecode", params}}, 3), data);
  }
}

TEST_F(Codecs, PredictorsUndoTheirRows) {
  // 845 bytes, which is 40 rows of 21 and 5 bytes over: one whole pixel of three colours and part
  // of the next.
  const std::string image = Sample(7 * 3 * 40 + 5, 5);  // the last row cut short
  struct Case {
    const char* what;
    const char* decoder;
    Params params;
    std::string encoded;
  };
  auto flate = [](const std::string& s) { return Zlib(s); };
  // The row length given to the reference encoders is Colors * BitsPerComponent * Columns / 8,
  // rounded up: 3 * 8 * 7 bits are 21 bytes, and 4 * 9 bits are 5. Keys left out stand for one
  // colour and 8 bits. PNG rows cycle through all five types whatever the Predictor number, so the
  // decoder must follow each row's own type byte. With Predictor 1 the Columns value has no
  // effect.
  const std::vector<Case> cases = {
      {"PNG, 3 colours, 8 bits", "FlateDecode", {{"Predictor", 12}, {"Colors", 3}, {"Columns", 7}},
       flate(PngPredict(image, 21, 3))},
      {"PNG 15, one colour of 16 bits", "FlateDecode",
       {{"Predictor", 15}, {"BitsPerComponent", 16}, {"Columns", 5}}, flate(PngPredict(image, 10, 2))},
      {"PNG, 4 bits", "FlateDecode", {{"Predictor", 10}, {"BitsPerComponent", 4}, {"Columns", 9}},
       flate(PngPredict(image, 5, 1))},
      {"PNG under LZW", "LZWDecode", {{"Predictor", 11}, {"Colors", 3}, {"Columns", 7}}, Lzw(PngPredict(image, 21, 3), 1)},
      {"TIFF, 3 colours, 8 bits", "FlateDecode", {{"Predictor", 2}, {"Colors", 3}, {"Columns", 7}},
       flate(TiffPredict(image, 21, 3, 8))},
      {"TIFF, 16 bits", "FlateDecode", {{"Predictor", 2}, {"Colors", 2}, {"BitsPerComponent", 16}, {"Columns", 4}},
       flate(TiffPredict(image, 16, 2, 16))},
      {"TIFF, 4 bits", "FlateDecode", {{"Predictor", 2}, {"Colors", 2}, {"BitsPerComponent", 4}, {"Columns", 6}},
       flate(TiffPredict(image, 6, 2, 4))},
      {"TIFF, 1 bit", "FlateDecode", {{"Predictor", 2}, {"BitsPerComponent", 1}, {"Columns", 16}},
       flate(TiffPredict(image, 2, 1, 1))},
      {"no predictor", "FlateDecode", {{"Predictor", 1}, {"Columns", 3}}, flate(image)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Decode(c.encoded, {{c.decoder, c.params}}, 4096), image);
    // A row must be complete before it can be undone, so single-byte reads check that finished
    // rows are handed out piece by piece.
    EXPECT_EQ(Decode(c.encoded, {{c.decoder, c.params}}, 1), image);
  }
}

TEST_F(Codecs, BadDataIsAnErrorNeverACrashOrAHang) {
  const std::string good = Zlib(Sample(50000, 2));
  std::string corrupt = good;
  // Starts well past the two header bytes, so the stream opens normally and fails inside. XOR with
  // a nonzero value is certain to change every byte touched.
  for (std::size_t i = 100; i < 140; ++i) corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5A);
  struct Case {
    const char* what;
    std::vector<Stage> stages;
    std::string data;
    std::string message;  // a part of the error's message
  };
  // Some limits in numbers: a final ASCII85 group of n characters carries n - 1 bytes, so one
  // character carries none. "s8W-!" is exactly 2^32 - 1, and the last character used here is one
  // higher. The run length input announces eight literal bytes and is cut after four. The overlong
  // rows come to 32 * 8 * 1e9 / 8 bytes.
  const std::vector<Case> cases = {
      {"flate cut short", {{"FlateDecode", {}}}, good.substr(0, good.size() / 2),
       "truncated Flate data: the input ends before the end of the compressed stream"},
      {"flate without a header", {{"FlateDecode", {}}}, "not compressed at all", "corrupt Flate data: incorrect header check"},
      {"flate corrupt inside", {{"FlateDecode", {}}}, corrupt, "corrupt Flate data: "},
      {"flate, empty", {{"FlateDecode", {}}}, "", "truncated Flate data: the input ends before the end of the compressed stream"},
      {"ascii85 without its end", {{"ASCII85Decode", {}}}, "9jqo^Blb",
       "truncated ASCII85 data: the input ends before the end marker \"~>\""},
      {"ascii85, a bad character", {{"ASCII85Decode", {}}}, "9jqo^{~>", "corrupt ASCII85 data: invalid character 0x7B"},
      {"ascii85, z inside a group", {{"ASCII85Decode", {}}}, "9jz~>", "corrupt ASCII85 data: \"z\" inside a group"},
      {"ascii85, one final character", {{"ASCII85Decode", {}}}, "9jqo^9~>",
       "corrupt ASCII85 data: a final group of one character"},
      {"ascii85, a group too big", {{"ASCII85Decode", {}}}, "s8W-\"~>", "corrupt ASCII85 data: a group exceeds 2^32 - 1"},
      {"ascii85, ~ alone", {{"ASCII85Decode", {}}}, "9jqo^~x", "corrupt ASCII85 data: \"~\" not followed by \">\""},
      {"hex, a bad character", {{"ASCIIHexDecode", {}}}, "41G2>", "corrupt ASCIIHex data: invalid character 0x47"},
      {"run length cut short", {{"RunLengthDecode", {}}}, RunLength("abcdefgh").substr(0, 5), "truncated RunLength data: the input ends inside a run"},
      {"lzw, a code past the table", {{"LZWDecode", {}}}, std::string("\x80\x00\x7F\xF0", 4),
       "corrupt LZW data: code 511 is not in the table"},
      {"lzw, no literal after a clear", {{"LZWDecode", {}}}, std::string("\x80\x40\x80", 3),
       "corrupt LZW data: code 258 follows a clear code"},
      {"png row type 9", {{"FlateDecode", {{"Predictor", 12}, {"Columns", 2}}}}, Zlib(std::string("\x09\x01\x02", 3)),
       "corrupt predictor data: PNG row type 9 in row 1"},
      {"a filter not decoded", {{"JBIG2Decode", {}}}, "x", "the JBIG2Decode filter is not supported"},
      {"no JPEG at all", {{"DCTDecode", {}}}, "x", "corrupt JPEG data"},
      {"predictor 7", {{"FlateDecode", {{"Predictor", 7}}}}, good, "unsupported Predictor 7"},
      {"3 bits", {{"FlateDecode", {{"Predictor", 12}, {"BitsPerComponent", 3}}}}, good,
       "unsupported BitsPerComponent 3 for a predictor"},
      {"rows too long", {{"FlateDecode", {{"Predictor", 12}, {"Colors", 32}, {"Columns", 1e9}}}}, good,
       "predictor rows of 32000000000 bytes are too long"},
      {"early change 2", {{"LZWDecode", {{"EarlyChange", 2}}}}, good, "unsupported EarlyChange 2"},
  };
  for (const Case& c : cases) {
    // The error has to be the same whether it is met in the first large read or after many small
    // ones.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{4096}}) {
      SCOPED_TRACE(std::string(c.what) + ", reads of " + std::to_string(chunk));
      // This text contains none of the expected messages, so a case that raises no error fails the
      // search below.
      std::string error = "<no error>";
      Decode(c.data, c.stages, chunk, &error);
      // Searches for a part only, because the full message begins with the name of the call that
      // failed, and that may be the creation or a read.
      EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
  }
  // A /Filter of the wrong kind, and /DecodeParms holding a non-number.
  Objects objects;
  QVX_Filter f = nullptr;
  // Starts as an empty dictionary and then gets a name where a number belongs, which Dict can't
  // produce since it writes numbers only.
  QVX_Obj text_key = objects.Dict({});
  QVX_Obj ignored = nullptr;
  QVX_ObjPutName(text_key, "Columns", "Five", &ignored);
  EXPECT_EQ(Message(QVX_FilterCreateDecoder(objects.Dict({}), nullptr, Source("x"), &f)),
            "QVX_FilterCreateDecoder: /Filter is neither a name nor an array");
  EXPECT_EQ(Message(QVX_FilterCreateDecoder(objects.Name("FlateDecode"), text_key, Source("x"), &f)),
            "QVX_FilterCreateDecoder: /Columns in /DecodeParms is not a number");
}

TEST_F(Codecs, TheBytesBeforeAnErrorAreDeliveredFirst) {
  const std::string data = Sample(100000, 4);
  const std::string encoded = Zlib(data);
  std::string error;
  // The read size is larger than the whole data, so good bytes and the error meet within one
  // request. The bytes must be returned first, with the error left to a later read.
  const std::string got = Decode(encoded.substr(0, encoded.size() * 3 / 4), {{"FlateDecode", {}}}, 1 << 20, &error);
  EXPECT_EQ(error, "QVX_FilterReaderRead: truncated Flate data: the input ends before the end of the compressed stream");
  // Without a lower bound the comparison below would also pass for an empty result.
  ASSERT_GT(got.size(), data.size() / 2);
  EXPECT_EQ(got, data.substr(0, got.size()));

  const std::string a85 = Encode("ASCII85", 0, data);
  error.clear();
  // Removes just the "~>", so every group of the data is still there.
  const std::string cut = Decode(a85.substr(0, a85.size() - 2), {{"ASCII85Decode", {}}}, 1 << 20, &error);
  EXPECT_EQ(error, "QVX_FilterReaderRead: truncated ASCII85 data: the input ends before the end marker \"~>\"");
  EXPECT_EQ(cut, data.substr(0, cut.size()));
  // 100000 bytes are 25000 full groups; at most the last one, four bytes, may be withheld when the
  // marker is missing.
  EXPECT_GE(cut.size(), data.size() - 4);
}

TEST_F(Codecs, EncoderSettingsOutsideTheirRangeAreRefused) {
  struct Case {
    const char* which;
    int setting;
    QVX_Size buffer;
    const char* message;
  };
  // The negative buffer sizes wrap to huge unsigned values, and the core reads them back as
  // negative instead of limiting them as it does the large size further down.
  const std::vector<Case> cases = {
      {"Flate", 10, 256, "QVX_FilterCreateFlateEncode: compression level 10 is outside -1 to 9"},
      {"Flate", -2, 256, "QVX_FilterCreateFlateEncode: compression level -2 is outside -1 to 9"},
      {"Flate", 6, static_cast<QVX_Size>(-5), "QVX_FilterCreateFlateEncode: buffer size -5 is negative"},
      {"ASCII85", -1, 256, "QVX_FilterCreateASCII85Encode: line length -1 is negative"},
      {"ASCII85", 72, static_cast<QVX_Size>(-1), "QVX_FilterCreateASCII85Encode: buffer size -1 is negative"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Taken anew for each case, before the input exists, so an equal count afterwards shows that
    // the refused call released it.
    const long long live = QVX_TestLiveHandles("Filter");
    QVX_Filter input = Source("data");
    QVX_Filter f = nullptr;
    QVX_exception_ e = std::string(c.which) == "Flate" ? QVX_FilterCreateFlateEncode(input, c.setting, c.buffer, &f)
                                                       : QVX_FilterCreateASCII85Encode(input, c.setting, c.buffer, &f);
    EXPECT_EQ(Message(e), c.message);
    EXPECT_EQ(f, nullptr);
    // The consumer released its input.
    EXPECT_EQ(QVX_TestLiveHandles("Filter"), live);
    // The old handle is recognised as gone, so a second release is reported as an error and does
    // no damage.
    EXPECT_EQ(Message(QVX_FilterDestroy(input)), "QVX_FilterDestroy: invalid filter handle (the filter is gone)");
  }
  // Sizes out of bounds are taken as the nearest bound; the output is the same.
  const std::string data = Sample(20000, 8);
  for (QVX_Size buffer : {QVX_Size{0}, QVX_Size{1}, QVX_Size{1} << 40}) {
    QVX_Filter f = Encoder("Flate", 6, Source(data), buffer);
    // zlib's output at this level does not depend on how its input and output are divided, so one
    // expected string serves every buffer size.
    EXPECT_EQ(ReadAll(f, 777), Zlib(data, 6));
    QVX_FilterDestroy(f);
  }
}

TEST_F(Codecs, LevelMinusOneIsTheLibrarysDefault) {
  const std::string data = Sample(50000, 6);
  // The default belongs to the library as a whole, not to one filter, and is used when an encoder
  // is given level -1.
  ASSERT_EQ(Message(QVX_VelmoraSetDefaultFlateCompressionLevel(1)), "<ok>");
  EXPECT_EQ(Encode("Flate", -1, data), Zlib(data, 1));
  // The setter accepts any number; the range matters only when an encoder uses the default, and 12
  // then gives the same bytes as level 6.
  ASSERT_EQ(Message(QVX_VelmoraSetDefaultFlateCompressionLevel(12)), "<ok>");
  EXPECT_EQ(Encode("Flate", -1, data), Zlib(data, 6)) << "a default outside 0 to 9 is zlib's own";
  // Also outside 0 to 9, so later tests get zlib's own level again; the round trip test relies on
  // that when it compares level -1 with zlib's default output.
  QVX_VelmoraSetDefaultFlateCompressionLevel(-1);
}

}  // namespace
}  // namespace filtertest
