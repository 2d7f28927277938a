// The cryptography of the standard security handler: RC4 and AES-CBC from
// nettle, randomness from the system, and the key derivation of the PDF
// standard through qpdf's public static functions. Nothing here is a cipher
// or a hash of our own.
#include <sys/random.h>

#include <cerrno>
#include <cstring>

#include <nettle/aes.h>
#include <nettle/arcfour.h>
#include <nettle/cbc.h>
#include <qpdf/QPDF.hh>

#include "Call.h"
#include "Security.h"

namespace qvx {
namespace {

const std::uint8_t* U8(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }
std::uint8_t* U8(std::string& s) { return reinterpret_cast<std::uint8_t*>(s.data()); }

// AES in CBC mode with a random initialisation vector written before the
// data, padded as PKCS #7 (PDF 32000, 7.6.3).
std::string AesCbc(const std::string& key, const std::string& plain) {
  std::string iv = RandomBytes(16);
  const std::size_t pad = 16 - plain.size() % 16;
  std::string data = plain;
  data.append(pad, static_cast<char>(pad));
  std::string out = iv;
  out.resize(16 + data.size());
  if (key.size() == 16) {
    aes128_ctx ctx;
    aes128_set_encrypt_key(&ctx, U8(key));
    cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(aes128_encrypt), AES_BLOCK_SIZE, U8(iv), data.size(),
                U8(out) + 16, U8(data));
  } else if (key.size() == 32) {
    aes256_ctx ctx;
    aes256_set_encrypt_key(&ctx, U8(key));
    cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(aes256_encrypt), AES_BLOCK_SIZE, U8(iv), data.size(),
                U8(out) + 16, U8(data));
  } else {
    throw Failure{"an AES key of " + std::to_string(key.size()) + " bytes"};
  }
  return out;
}

std::string Rc4(const std::string& key, const std::string& plain) {
  if (key.empty() || key.size() > ARCFOUR_MAX_KEY_SIZE) throw Failure{"an RC4 key of " + std::to_string(key.size()) + " bytes"};
  arcfour_ctx ctx;
  arcfour_set_key(&ctx, key.size(), U8(key));
  std::string out(plain.size(), '\0');
  if (!plain.empty()) arcfour_crypt(&ctx, plain.size(), U8(out), U8(plain));
  return out;
}

}  // namespace

std::string RandomBytes(std::size_t count) {
  std::string out(count, '\0');
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = ::getrandom(out.data() + done, count - done, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw Failure{std::string("no random bytes from the system: ") + std::strerror(errno)};
    }
    done += static_cast<std::size_t>(got);
  }
  return out;
}

std::string Encrypt(CryptMethod method, const std::string& key, const std::string& plain) {
  switch (method) {
    case CryptMethod::None:
      return plain;
    case CryptMethod::RC4:
      return Rc4(key, plain);
    case CryptMethod::AESV2:
    case CryptMethod::AESV3:
      return AesCbc(key, plain);
  }
  return plain;
}

std::string ObjectKey(const std::string& file_key, std::uint32_t number, std::uint16_t generation,
                      CryptMethod method, int V, int R) {
  if (method == CryptMethod::None) return std::string();
  try {
    return QPDF::compute_data_key(file_key, static_cast<int>(number), generation,
                                  method == CryptMethod::AESV2 || method == CryptMethod::AESV3, V, R);
  } catch (const std::exception& e) {
    throw Failure{std::string("the object key cannot be made: ") + e.what()};
  }
}

StandardKeys ComputeKeys(const StandardScheme& scheme, const std::string& id1, const std::string& user,
                         const std::string& owner) {
  // A password with a zero byte would reach qpdf's functions cut short and
  // encrypt the file for another password than the one given.
  if (user.find('\0') != std::string::npos || owner.find('\0') != std::string::npos)
    throw Failure{"a password holding a zero byte cannot be used to encrypt here"};
  StandardKeys keys;
  try {
    if (scheme.V < 5) {
      QPDF::compute_encryption_O_U(user.c_str(), owner.c_str(), scheme.V, scheme.R, scheme.key_bytes, scheme.P,
                                   scheme.encrypt_metadata, id1, keys.O, keys.U);
      QPDF::EncryptionData data(scheme.V, scheme.R, scheme.key_bytes, scheme.P, keys.O, keys.U, "", "", "", id1,
                                scheme.encrypt_metadata);
      keys.key = QPDF::compute_encryption_key(user, data);
    } else {
      QPDF::compute_encryption_parameters_V5(user.c_str(), owner.c_str(), scheme.V, scheme.R, 32, scheme.P,
                                             scheme.encrypt_metadata, id1, keys.key, keys.O, keys.U, keys.OE, keys.UE,
                                             keys.Perms);
    }
  } catch (const std::exception& e) {
    throw Failure{std::string("the encryption keys cannot be made: ") + e.what()};
  }
  return keys;
}

}  // namespace qvx
