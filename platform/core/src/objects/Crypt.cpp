// The cryptography of the standard security handler: RC4, AES-CBC and MD5
// from nettle, randomness from the system, and the key derivation of the PDF
// standard through qpdf's public static functions. Nothing here is a cipher
// or a hash of our own. The /O and /U entries of revisions 2 to 4 are made
// here from the passwords' bytes (PDF 32000, 7.6.3.4, algorithms 3 to 5), as
// qpdf's function for them takes C strings and would cut a password at its
// first zero byte.
#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include <nettle/aes.h>
#include <nettle/arcfour.h>
#include <nettle/cbc.h>
#include <nettle/md5.h>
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

// The padding of passwords (PDF 32000, 7.6.3.3, algorithm 2, step a).
const std::string kPadding(
    "\x28\xBF\x4E\x5E\x4E\x75\x8A\x41\x64\x00\x4E\x56\xFF\xFA\x01\x08"
    "\x2E\x2E\x00\xB6\xD0\x68\x3E\x80\x2F\x0C\xA9\xFE\x64\x53\x69\x7A",
    32);

// A password cut or padded to 32 bytes.
std::string Padded(const std::string& password) {
  std::string out = password.substr(0, 32);
  out.append(kPadding, 0, 32 - out.size());
  return out;
}

std::string Md5(const std::string& data) {
  md5_ctx ctx;
  md5_init(&ctx);
  md5_update(&ctx, data.size(), U8(data));
  std::string digest(MD5_DIGEST_SIZE, '\0');
  md5_digest(&ctx, digest.size(), U8(digest));
  return digest;
}

// RC4 over the data with the key, then again with each byte of the key
// XORed with 1, 2, ... up to `rounds` - 1 (revisions 3 and 4); with
// `backwards` the rounds run from the last down to the key itself, which
// undoes them.
std::string Rc4Rounds(const std::string& key, std::string data, int rounds, bool backwards) {
  for (int round = 0; round < rounds; ++round) {
    const int x = backwards ? rounds - 1 - round : round;
    std::string k = key;
    for (char& c : k) c = static_cast<char>(c ^ x);
    data = Rc4(k, data);
  }
  return data;
}

// The RC4 key that encrypts /O, from the owner password (algorithm 3,
// steps a to d): `length` bytes, as the file's /Length gives them.
std::string OwnerKey(const std::string& owner, int R, int length) {
  const auto n = static_cast<std::size_t>(std::clamp(length, 5, 16));
  std::string digest = Md5(Padded(owner));
  if (R >= 3)
    for (int i = 0; i < 50; ++i) digest = Md5(digest.substr(0, n));
  return digest.substr(0, n);
}

QPDF::EncryptionData DataOf(const StandardFile& f) {
  return QPDF::EncryptionData(f.V, f.R, f.key_bytes, f.P, f.O, f.U, "", "", "", f.id1, f.encrypt_metadata);
}

// /U for a file key (algorithms 4 and 5). Revisions 3 and 4 fill its last 16
// bytes freely; these are the bytes qpdf writes there.
std::string UserEntry(const std::string& key, int R, const std::string& id1) {
  if (R < 3) return Rc4(key, kPadding);
  std::string out = Rc4Rounds(key, Md5(kPadding + id1), 20, false);
  for (unsigned i = 16; i < 32; ++i) out += static_cast<char>((i * i) % 0xFF);
  return out;
}

// The file key of a user password, when it matches /U.
std::optional<std::string> UserKey(const StandardFile& f, const std::string& password) {
  std::string key;
  try {
    key = QPDF::compute_encryption_key(password, DataOf(f));
  } catch (const std::exception& e) {
    throw Failure{std::string("the file key cannot be made: ") + e.what()};
  }
  const std::size_t compared = f.R < 3 ? 32 : 16;
  if (f.U.size() < compared || UserEntry(key, f.R, f.id1).compare(0, compared, f.U, 0, compared) != 0)
    return std::nullopt;
  return key;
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
  StandardKeys keys;
  if (scheme.V < 5) {
    // Algorithm 3 (/O), then the key (algorithm 2, qpdf's) and /U from it.
    const std::string& from = owner.empty() ? user : owner;
    const std::string rc4 = OwnerKey(from, scheme.R, scheme.key_bytes);
    keys.O = scheme.R >= 3 ? Rc4Rounds(rc4, Padded(user), 20, false) : Rc4(rc4, Padded(user));
    StandardFile file{scheme.V, scheme.R, scheme.key_bytes, scheme.P, keys.O, "", id1, scheme.encrypt_metadata};
    try {
      keys.key = QPDF::compute_encryption_key(user, DataOf(file));
    } catch (const std::exception& e) {
      throw Failure{std::string("the encryption keys cannot be made: ") + e.what()};
    }
    keys.U = UserEntry(keys.key, scheme.R, id1);
    return keys;
  }
  // AES-256 passwords are text: qpdf's function takes them as C strings.
  if (user.find('\0') != std::string::npos || owner.find('\0') != std::string::npos)
    throw Failure{"an AES-256 password is text and cannot hold a zero byte"};
  try {
    QPDF::compute_encryption_parameters_V5(user.c_str(), owner.c_str(), scheme.V, scheme.R, 32, scheme.P,
                                           scheme.encrypt_metadata, id1, keys.key, keys.O, keys.U, keys.OE, keys.UE,
                                           keys.Perms);
  } catch (const std::exception& e) {
    throw Failure{std::string("the encryption keys cannot be made: ") + e.what()};
  }
  return keys;
}

std::string WithoutPadding(const std::string& padded) {
  // The shortest password that pads to these bytes.
  for (std::size_t k = 0; k < padded.size() && k < 32; ++k)
    if (padded.size() - k <= 32 && padded.compare(k, std::string::npos, kPadding, 0, padded.size() - k) == 0)
      return padded.substr(0, k);
  return padded;
}

PasswordMatch MatchPassword(const StandardFile& file, const std::string& password) {
  PasswordMatch match;
  if (file.V >= 5) throw Failure{"an AES-256 file is matched by qpdf"};
  // The owner password first, as qpdf does: it decrypts /O into the padded
  // user password (algorithm 7).
  if (file.O.size() >= 32) {
    const std::string rc4 = OwnerKey(password, file.R, file.key_bytes);
    const std::string O = file.O.substr(0, 32);
    const std::string padded = file.R >= 3 ? Rc4Rounds(rc4, O, 20, true) : Rc4(rc4, O);
    if (std::optional<std::string> key = UserKey(file, padded)) {
      match.owner = true;
      match.key = *key;
      match.user_password = WithoutPadding(padded);
      match.user = match.user_password == password;
      return match;
    }
  }
  if (std::optional<std::string> key = UserKey(file, password)) {
    match.user = true;
    match.key = *key;
    match.user_password = password;
  }
  return match;
}

}  // namespace qvx
