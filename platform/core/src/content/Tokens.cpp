// The content and CMap tokenizer over qpdf's QPDFTokenizer, pulled one token
// at a time over the caller's bytes (no copy of them).
#define POINTERHOLDER_TRANSITION 4
#include "Tokens.h"

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFTokenizer.hh>

namespace qvx::content {

struct Tokenizer::Impl {
  Impl(const char* data, std::size_t size)
      : buffer(reinterpret_cast<unsigned char*>(const_cast<char*>(size ? data : "")), size),
        input(std::make_shared<BufferInputSource>("content", &buffer, false)) {
    tokenizer.allowEOF();
  }
  Buffer buffer;  // a view of the caller's bytes: qpdf's Buffer does not copy them
  std::shared_ptr<InputSource> input;
  QPDFTokenizer tokenizer;
  std::string context = "content";
};

Tokenizer::Tokenizer(const char* data, std::size_t size) : impl_(std::make_unique<Impl>(data, size)) {}
Tokenizer::~Tokenizer() = default;

std::size_t Tokenizer::Offset() const { return static_cast<std::size_t>(impl_->input->tell()); }

namespace {
TokenType TypeOf(QPDFTokenizer::token_type_e type) {
  switch (type) {
    case QPDFTokenizer::tt_array_open: return TokenType::ArrayOpen;
    case QPDFTokenizer::tt_array_close: return TokenType::ArrayClose;
    case QPDFTokenizer::tt_dict_open: return TokenType::DictOpen;
    case QPDFTokenizer::tt_dict_close: return TokenType::DictClose;
    case QPDFTokenizer::tt_brace_open: return TokenType::BraceOpen;
    case QPDFTokenizer::tt_brace_close: return TokenType::BraceClose;
    case QPDFTokenizer::tt_integer: return TokenType::Integer;
    case QPDFTokenizer::tt_real: return TokenType::Real;
    case QPDFTokenizer::tt_name: return TokenType::Name;
    case QPDFTokenizer::tt_string: return TokenType::String;
    case QPDFTokenizer::tt_null: return TokenType::Null;
    case QPDFTokenizer::tt_bool: return TokenType::Bool;
    case QPDFTokenizer::tt_word: return TokenType::Word;
    case QPDFTokenizer::tt_inline_image: return TokenType::InlineImage;
    case QPDFTokenizer::tt_eof: return TokenType::Eof;
    default: return TokenType::Bad;
  }
}
}  // namespace

void Tokenizer::Next(Token& token) {
  QPDFTokenizer::Token t = impl_->tokenizer.readToken(impl_->input, impl_->context, true, 0);
  token.type = TypeOf(t.getType());
  const std::string& value = t.getValue();
  if (token.type == TokenType::Name && !value.empty() && value[0] == '/')
    token.value.assign(value, 1, std::string::npos);
  else
    token.value = value;
}

void Tokenizer::InlineImage(Token& token) {
  // The one white-space byte that ended the word ID belongs to neither.
  char ch = 0;
  impl_->input->read(&ch, 1);
  impl_->tokenizer.expectInlineImage(impl_->input);
  QPDFTokenizer::Token t = impl_->tokenizer.readToken(impl_->input, impl_->context, true, 0);
  if (t.getType() != QPDFTokenizer::tt_inline_image) {
    token.type = TokenType::Bad;
    token.value.clear();
    return;
  }
  token.type = TokenType::InlineImage;
  token.value = t.getValue();
  // The EI that qpdf found ends the image; it is no operator of its own.
  const qpdf_offset_t after = impl_->input->tell();
  QPDFTokenizer::Token end = impl_->tokenizer.readToken(impl_->input, impl_->context, true, 0);
  if (!end.isWord("EI")) impl_->input->seek(after, SEEK_SET);
  // The white space before EI separates; it is not data.
  if (!token.value.empty() && (token.value.back() == ' ' || token.value.back() == '\n' || token.value.back() == '\r' ||
                               token.value.back() == '\t'))
    token.value.pop_back();
}

}  // namespace qvx::content
