/*
 * Wraps OpenSSL in functions that take and return byte strings, and turns its failures into
 * `CryptoError`. Each call sets up its own context, uses it once and releases it, so calls share
 * no state of this code. Digests go through `Digest`, symmetric ciphers through `Cipher`, and RSA
 * through a key imported afresh for each call. `Seal` and `Unseal` must agree on the layout of
 * nonce, ciphertext and tag.
 */
#include "base/crypto.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <fmt/core.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include "base/files.h"

namespace Tavimor {
namespace {

constexpr size_t kDesKeySize = 8;
// `Seal` writes and `Unseal` cuts by these two sizes, so changing either makes data sealed earlier
// unreadable. GCM adds no padding: 5 bytes of plaintext become 12 + 5 + 16 = 33.
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;

// The values are those that `EVP_CipherInit` expects for its last argument.
enum Direction { kDecrypt = 0, kEncrypt = 1 };

const unsigned char* In(std::string_view bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }
unsigned char* Out(std::string& bytes) { return reinterpret_cast<unsigned char*>(bytes.data()); }

// Also serves checks that do not involve OpenSSL. The error queue is then normally empty, the
// reason is null, and the message is `failure` alone.
void Check(bool succeeded, std::string_view failure) {
  if (succeeded) return;
  const char* reason = ERR_reason_error_string(ERR_get_error());
  ERR_clear_error();  // a leftover would be blamed on this thread's next TLS call
  throw CryptoError(reason ? fmt::format("{}: {}", failure, reason) : std::string(failure));
}

template <typename T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

// Checks for null before taking ownership, so a holder made here has an object, and a failed
// allocation ends as a `CryptoError`.
template <typename T>
Owned<T> Own(T* object, void (*release)(T*)) {
  Check(object != nullptr, "Cannot set up the cipher");
  return {object, release};
}

// A running hash for one use: any number of `Add` calls, then a single `Finish`, which uses up the
// context.
class Digest {
 public:
  explicit Digest(const EVP_MD* algorithm) {
    Check(EVP_DigestInit(context_.get(), algorithm) == 1, "The digest is not available");
  }

  Digest& Add(std::string_view bytes) {
    Check(EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size()) == 1, "Cannot compute the digest");
    return *this;
  }

  std::string Finish() {
    // The size is asked for first, because `EVP_DigestFinal` clears the context.
    std::string digest(EVP_MD_CTX_get_size(context_.get()), '\0');
    Check(EVP_DigestFinal(context_.get(), Out(digest), nullptr) == 1, "Cannot compute the digest");
    return digest;
  }

 private:
  Owned<EVP_MD_CTX> context_ = Own(EVP_MD_CTX_new(), EVP_MD_CTX_free);
};

// One run of a symmetric cipher.
class Cipher {
 public:
  Cipher(const EVP_CIPHER* algorithm, Direction direction, std::string_view key, std::string_view iv = {}) {
    // OpenSSL receives bare pointers without lengths, so a short key or vector would be read past
    // its end. In ECB mode the vector's length is 0, which the empty default meets.
    Check(std::ssize(key) == EVP_CIPHER_get_key_length(algorithm), "The key has the wrong length");
    Check(std::ssize(iv) == EVP_CIPHER_get_iv_length(algorithm), "The initialisation vector has the wrong length");
    Check(EVP_CipherInit(context_.get(), algorithm, In(key), In(iv), direction) == 1, "The cipher is not available");
  }

  std::string Run(std::string_view input) {
    // OpenSSL counts in `int`. Leaving room for one block keeps the cast of the input size and the
    // sum `body + tail` within range.
    Check(input.size() <= INT32_MAX - EVP_MAX_BLOCK_LENGTH, "The data is too long");
    // Padding can lengthen the data by up to a block. With AES in ECB mode, 16 bytes encrypt to a
    // `body` of 16 and a `tail` of 16, and the string is then cut to 32.
    std::string output(input.size() + EVP_MAX_BLOCK_LENGTH, '\0');
    int body = 0;
    int tail = 0;
    // The final step checks the padding, or the tag in GCM. If it fails, the exception discards
    // `output`, so the caller gets no part of the plaintext.
    Check(EVP_CipherUpdate(context_.get(), Out(output), &body, In(input), static_cast<int>(input.size())) == 1 &&
              EVP_CipherFinal_ex(context_.get(), Out(output) + body, &tail) == 1,
          "The key is wrong or the data is damaged");
    output.resize(body + tail);
    return output;
  }

  // Reads or sets the authentication tag.
  void ExchangeTag(int command, std::string& tag) {
    Check(EVP_CIPHER_CTX_ctrl(context_.get(), command, static_cast<int>(tag.size()), tag.data()) == 1, "Bad tag");
  }

 private:
  Owned<EVP_CIPHER_CTX> context_ = Own(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
};

bool IsWeakDesKey(std::string_view key) {
  constexpr uint64_t kParityBits = 0x0101010101010101;
  constexpr uint64_t kWeakKeys[] = {0x0101010101010101, 0xFEFEFEFEFEFEFEFE, 0x1F1F1F1F0E0E0E0E, 0xE0E0E0E0F1F1F1F1,
                                    0x01FE01FE01FE01FE, 0xFE01FE01FE01FE01, 0x1FE01FE00EF10EF1, 0xE01FE01FF10EF10E,
                                    0x01E001E001F101F1, 0xE001E001F101F101, 0x1FFE1FFE0EFE0EFE, 0xFE1FFE1FFE0EFE0E,
                                    0x011F011F010E010E, 0x1F011F010E010E01, 0xE0FEE0FEF1FEF1FE, 0xFEE0FEE0FEF1FEF1};
  uint64_t bits = 0;
  // Packs the bytes with the first one highest. Only 8 fit, and a longer key would lose its front,
  // so `Des` checks the size before calling.
  for (const unsigned char byte : key) bits = bits << 8 | byte;
  // DES ignores the lowest bit of each key byte. Setting it on both sides makes keys that differ
  // only there compare equal: 0x00 and 0x01 both become 0x01.
  return std::ranges::any_of(kWeakKeys, [&](uint64_t weak) { return (weak | kParityBits) == (bits | kParityBits); });
}

// Single DES is not in OpenSSL's default provider. Triple DES with one key three times gives the same bytes.
Cipher Des(Direction direction, std::string_view key, std::string_view iv) {
  Check(key.size() == kDesKeySize, "A DES key has 8 bytes");
  Check(!IsWeakDesKey(key), "The key is a known weak key of DES");
  // Triple DES encrypts, decrypts and encrypts again. With equal keys the second step undoes the
  // first, which leaves one DES encryption. The 8 bytes are repeated to the 24 that the algorithm
  // requires.
  return {EVP_des_ede3_cbc(), direction, std::string(key).append(key).append(key), iv};
}

// A length other than 16 or 24 falls through to AES-256, where the constructor of `Cipher` refuses
// all but 32. A key of 20 bytes therefore fails there as having the wrong length.
Cipher AesEcb(Direction direction, std::string_view key) {
  return {key.size() == 16   ? EVP_aes_128_ecb()
          : key.size() == 24 ? EVP_aes_192_ecb()
                             : EVP_aes_256_ecb(),
          direction, key};
}

Owned<EVP_PKEY> ImportKey(const RsaKey& key) {
  const std::pair<const char*, std::string_view> members[] = {
      {OSSL_PKEY_PARAM_RSA_N, key.Modulus},    {OSSL_PKEY_PARAM_RSA_E, key.Exponent},
      {OSSL_PKEY_PARAM_RSA_D, key.D},          {OSSL_PKEY_PARAM_RSA_FACTOR1, key.P},
      {OSSL_PKEY_PARAM_RSA_FACTOR2, key.Q},    {OSSL_PKEY_PARAM_RSA_EXPONENT1, key.DP},
      {OSSL_PKEY_PARAM_RSA_EXPONENT2, key.DQ}, {OSSL_PKEY_PARAM_RSA_COEFFICIENT1, key.InverseQ}};
  constexpr std::string_view kMalformed = "The RSA key is malformed";

  const auto builder = Own(OSSL_PARAM_BLD_new(), OSSL_PARAM_BLD_free);
  std::vector<Owned<BIGNUM>> numbers;  // the builder only points to them
  for (const auto& [name, bytes] : members) {
    // A public key leaves the private numbers empty. Skipping them keeps them out of the import,
    // where they would otherwise count as zeros.
    if (bytes.empty()) continue;
    // Growth of the vector moves the owners but not the numbers themselves, so the pointers held
    // by the builder stay valid. `BN_clear_free` wipes each number on release.
    numbers.push_back(Own(BN_bin2bn(In(bytes), static_cast<int>(bytes.size()), nullptr), BN_clear_free));
    Check(OSSL_PARAM_BLD_push_BN(builder.get(), name, numbers.back().get()) == 1, kMalformed);
  }
  // This copies the numbers into the parameter array, so they must live until here.
  const auto parameters = Own(OSSL_PARAM_BLD_to_param(builder.get()), OSSL_PARAM_free);
  const auto context = Own(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr), EVP_PKEY_CTX_free);
  EVP_PKEY* imported = nullptr;
  Check(EVP_PKEY_fromdata_init(context.get()) == 1 &&
            EVP_PKEY_fromdata(context.get(), &imported, EVP_PKEY_KEYPAIR, parameters.get()) == 1,
        kMalformed);
  return Own(imported, EVP_PKEY_free);
}

std::string Rsa(Direction direction, std::string_view input, const RsaKey& key) {
  const auto start = direction == kEncrypt ? EVP_PKEY_encrypt_init : EVP_PKEY_decrypt_init;
  const auto run = direction == kEncrypt ? EVP_PKEY_encrypt : EVP_PKEY_decrypt;
  // The imported key is a temporary that goes at the end of this statement; the context holds its
  // own reference to it.
  const auto context = Own(EVP_PKEY_CTX_new(ImportKey(key).get(), nullptr), EVP_PKEY_CTX_free);
  // A result is at most as long as the modulus. `size` goes in as the room available and comes out
  // as the length written, which after decryption is shorter because the padding is gone.
  std::string output(key.Modulus.size(), '\0');
  size_t size = output.size();
  Check(start(context.get()) == 1 && EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) == 1 &&
            run(context.get(), Out(output), &size, In(input), input.size()) == 1,
        "The data does not fit the RSA key");
  output.resize(size);
  return output;
}

}  // namespace

std::string SecureRandomBytes(size_t count) {
  std::string bytes(count, '\0');
  Check(RAND_bytes_ex(nullptr, Out(bytes), count, 0) == 1, "The system has no random bytes");
  return bytes;
}

std::string Md5(std::string_view bytes) { return Digest(EVP_md5()).Add(bytes).Finish(); }

std::string Sha1(std::string_view bytes) { return Digest(EVP_sha1()).Add(bytes).Finish(); }

std::string Sha256(std::string_view bytes) { return Digest(EVP_sha256()).Add(bytes).Finish(); }

std::string Md5OfFile(const std::filesystem::path& path) {
  Digest digest(EVP_md5());
  // A digest does not depend on where the input is divided, so this equals `Md5` of the whole
  // content without holding it all in memory.
  ReadFileInPieces(path, [&](std::string_view piece) { digest.Add(piece); });
  return digest.Finish();
}

std::string Seal(std::string_view plaintext, std::string_view key) {
  // GCM loses its protection if a nonce repeats under one key, so each call draws a new one.
  // Sealing the same text twice therefore gives different results.
  const std::string nonce = SecureRandomBytes(kNonceSize);
  Cipher cipher(EVP_aes_256_gcm(), kEncrypt, key, nonce);
  const std::string ciphertext = cipher.Run(plaintext);
  std::string tag(kTagSize, '\0');
  // The tag exists only once `Run` has finished the encryption.
  cipher.ExchangeTag(EVP_CTRL_AEAD_GET_TAG, tag);
  return nonce + ciphertext + tag;
}

std::string Unseal(std::string_view sealed, std::string_view key) {
  // Exactly 28 bytes is a sealed empty text. With fewer, the subtractions below would wrap around.
  Check(sealed.size() >= kNonceSize + kTagSize, "The data is cut off");
  Cipher cipher(EVP_aes_256_gcm(), kDecrypt, key, sealed.substr(0, kNonceSize));
  std::string tag(sealed.substr(sealed.size() - kTagSize));
  // The expected tag must be set before `Run`, whose final step compares it with the computed one.
  cipher.ExchangeTag(EVP_CTRL_AEAD_SET_TAG, tag);
  return cipher.Run(sealed.substr(kNonceSize, sealed.size() - kNonceSize - kTagSize));
}

std::string DesCbcEncrypt(std::string_view plaintext, std::string_view key, std::string_view iv) {
  return Des(kEncrypt, key, iv).Run(plaintext);
}

std::string DesCbcDecrypt(std::string_view ciphertext, std::string_view key, std::string_view iv) {
  return Des(kDecrypt, key, iv).Run(ciphertext);
}

std::string AesEcbEncrypt(std::string_view plaintext, std::string_view key) {
  return AesEcb(kEncrypt, key).Run(plaintext);
}

std::string AesEcbDecrypt(std::string_view ciphertext, std::string_view key) {
  return AesEcb(kDecrypt, key).Run(ciphertext);
}

std::string RsaEncrypt(std::string_view plaintext, const RsaKey& key) { return Rsa(kEncrypt, plaintext, key); }

std::string RsaDecrypt(std::string_view ciphertext, const RsaKey& key) {
  // A key without `D` can still be imported as a public key, so it is refused here with a message
  // that names the cause.
  Check(!key.D.empty(), "The RSA key is not a private key");
  return Rsa(kDecrypt, ciphertext, key);
}

}  // namespace Tavimor
