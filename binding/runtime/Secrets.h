// Passwords and key files given by scripts.
//
// ByteVector: the byte-vector forms, which the dispatchers choose for a
// VectorUChar resource (or an object whose "_cPtr" holds one) and for PHP
// null. The bytes passed on are those the vector holds; PHP null is no
// bytes. A PHP string never reaches these forms: it fails the kind test and
// takes the text form.
//
// SecretText: the text forms, a korvane::UString made as every text is (the
// bytes up to the first zero byte, UTF-8; PHP null the empty text), but
// through the core call that keeps the text out of the test log.
//
//   bool init_std_bytes(SDFDoc& doc, ByteVector password) { return doc.InitStdSecurityHandler(password); }
//   void change_user_text(SecurityHandler& h, SecretText password) { h.ChangeUserPassword(password); }
#pragma once

#include "binding/runtime/Declare.h"

#include <optional>
#include <vector>

namespace vlm {

struct ByteVector {
  const std::vector<unsigned char>& bytes;
  operator const std::vector<unsigned char>&() const { return bytes; }
};

template <>
struct Arg<ByteVector> : ObjectArg<Wrapped<std::vector<unsigned char>>::slot, HeldObject::Optional> {
  std::vector<unsigned char> none;
  ByteVector get() { return ByteVector{address ? *static_cast<const std::vector<unsigned char>*>(address) : none}; }
};

struct SecretText {
  const korvane::UString& text;
  operator const korvane::UString&() const { return text; }
};

template <>
struct Arg<SecretText> {
  const char* bytes = "";
  std::optional<korvane::UString> text;
  static bool kind(zval* z) { return z->type == IS_STRING; }
  bool load(const char*, int, zval** argument) {
    if ((*argument)->type != IS_NULL) bytes = arg_string(argument)->value.str.val;
    return true;
  }
  void make() {
    QVX_UString handle = nullptr;
    korvane::Check(QVX_UStringCreateFromSecret(bytes, -1, e_qvx_utf8, &handle));
    text.emplace(handle);
  }
  SecretText get() { return SecretText{*text}; }
};

}  // namespace vlm
