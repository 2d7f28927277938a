// Tokens of content streams and CMaps, read in pull mode through qpdf's
// tokenizer (only Tokens.cpp sees qpdf's headers). A tokenizer reads bytes
// that the caller keeps alive and unchanged while it lives.
#ifndef QVX_CORE_CONTENT_TOKENS_H
#define QVX_CORE_CONTENT_TOKENS_H

#include <cstddef>
#include <memory>
#include <string>

namespace qvx::content {

enum class TokenType {
  Bad,          // a token qpdf cannot read (a stray ")", a broken string, a name too long)
  ArrayOpen,
  ArrayClose,
  DictOpen,
  DictClose,
  BraceOpen,
  BraceClose,
  Integer,
  Real,
  Name,         // value: the name's bytes, #xx decoded, without the slash
  String,       // value: the string's bytes, escapes and hex decoded
  Null,
  Bool,         // value: "true" or "false"
  Word,         // an operator or another bare word
  InlineImage,  // value: an inline image's data, up to (not including) its EI
  Eof,
};

struct Token {
  TokenType type = TokenType::Eof;
  std::string value;
};

class Tokenizer {
 public:
  Tokenizer(const char* data, std::size_t size);
  ~Tokenizer();
  Tokenizer(const Tokenizer&) = delete;
  Tokenizer& operator=(const Tokenizer&) = delete;

  // The next token; Eof at the end of the bytes.
  void Next(Token& token);
  // Right after the word ID: the inline image's data up to EI, as one
  // InlineImage token; Bad when no EI ends it (the rest of the bytes is then
  // consumed).
  void InlineImage(Token& token);
  // The offset of the next byte to read.
  std::size_t Offset() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qvx::content

#endif
