/*
 * Compares digests and ciphers with fixed expected values, reverses the ciphers, and feeds them
 * wrong keys, lengths and altered bytes, which must end in a CryptoError. Sealing has no fixed
 * value, since its output differs from call to call, so it is checked by round trips and by
 * changing the sealed bytes.
 */
#include "base/crypto.h"

#include <gtest/gtest.h>

#include "base/encoding.h"
#include "base/files.h"
#include "support/rows.h"
#include "support/temp_folder.h"

// The expected ciphertexts were made with the openssl command.
namespace Tavimor {
namespace {

using Testing::Rows;

TEST(Digests, MatchThePublishedValues) {
  EXPECT_EQ(ToHex(Md5({})), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(ToHex(Sha1("abc"), LetterCase::Upper), "A9993E364706816ABA3E25717850C26C9CD0D89D");
  EXPECT_EQ(ToHex(Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

  const Testing::TempFolder folder;
  // Goes through a file to cover the digest that reads its input from disk.
  ReplaceFile(folder / "million", std::string(1'000'000, 'a'));
  EXPECT_EQ(ToHex(Md5OfFile(folder / "million")), "7707d6ae4e027c70eea2a935c2296f21");
}

TEST(Des, GivesTheBytesOfSingleDes) {
  // The text has 7 + 6 = 13 bytes in UTF-8, which padding fills to 16, hence 32 hex digits.
  const std::string ciphertext = DesCbcEncrypt("hello, 世界", "gravel_l", "12345678");
  EXPECT_EQ(ToHex(ciphertext), "a1945057c9f910d6e097b446314691a0");
  EXPECT_EQ(DesCbcDecrypt(ciphertext, "gravel_l", "12345678"), "hello, 世界");
  // Empty text still gets a whole block of padding.
  EXPECT_EQ(DesCbcEncrypt({}, "gravel_l", "12345678").size(), 8u);

  // CBC carries no checksum, so a wrong key shows in the padding; fixed values keep this outcome
  // the same on each run.
  EXPECT_THROW(DesCbcDecrypt(ciphertext, "otherkey", "12345678"), CryptoError);
  // Fifteen bytes are not a multiple of the block size of 8.
  EXPECT_THROW(DesCbcDecrypt(ciphertext.substr(1), "gravel_l", "12345678"), CryptoError);
  EXPECT_THROW(DesCbcEncrypt("a", "gravel_l", "short"), CryptoError);
  // The first two keys have the right length of eight bytes and are refused all the same; the
  // third has only two.
  for (const char* key : {"0000000000000000", "1fe01fe00ef10ef1", "6162"})
    EXPECT_THROW(DesCbcEncrypt("a", *FromHex(key), "12345678"), CryptoError) << key;
}

TEST(Aes, TakesItsStrengthFromTheKey) {
  // Keys of 16, 24 and 32 bytes select AES-128, AES-192 and AES-256. The five letters fill one
  // padded block of 16 bytes each time.
  for (auto [size, hex] : Rows<size_t, std::string>{{16, "93d7e8525ac5bf94231b9dd8b6658f56"},
                                                    {24, "81700217abdb7b03229abf15e85e359a"},
                                                    {32, "f40560883a70837deffe33e38fef9960"}}) {
    EXPECT_EQ(ToHex(AesEcbEncrypt("hello", std::string(size, 'k'))), hex);
    EXPECT_EQ(AesEcbDecrypt(*FromHex(hex), std::string(size, 'k')), "hello");
    // 17, 25 and 33 bytes match no key size, and must not be cut down to the nearest one.
    EXPECT_THROW(AesEcbDecrypt(*FromHex(hex), std::string(size + 1, 'k')), CryptoError);
  }
}

TEST(Seal, DiffersEachTimeAndNoticesAnyChange) {
  const std::string key = SecureRandomBytes(kSealKeySize);
  const std::string sealed = Seal("secret", key);
  EXPECT_EQ(Unseal(sealed, key), "secret");
  EXPECT_EQ(Unseal(Seal({}, key), key), "");
  // The same text under the same key gives other bytes, so sealed values cannot be compared to
  // find equal contents.
  EXPECT_NE(Seal("secret", key), sealed);

  EXPECT_THROW(Unseal(sealed, SecureRandomBytes(kSealKeySize)), CryptoError);
  // Flips one bit in each byte in turn and tries each shorter prefix, the empty one included, so a
  // part left out of the check would show with its index.
  for (size_t i = 0; i < sealed.size(); ++i) {
    std::string changed = sealed;
    changed[i] ^= 1;
    EXPECT_THROW(Unseal(changed, key), CryptoError) << i;
    EXPECT_THROW(Unseal(sealed.substr(0, i), key), CryptoError) << i;
  }
}

TEST(Rsa, DecryptsOneBlockWithThePrivateKeyOnly) {
  const RsaKey key{
      FromBase64("tQKyiPpECsxpi8+CDXPciAmsKxLILlrh5Eei/O3P5mxflePoLQNx91PAoT3jSXDGL+Gvy5uSISFW6zcpapmCAQ=="),
      FromBase64("AQAB"),
      FromBase64("C4DpYcUt79W/22/Lnxk+6bJbq70c1b1W39AhrptafBVJkiZQSx/vFwZzXgliJWPJ0xl8rbktFVjKHnclxrWl8Q=="),
      FromBase64("8Iko8Arzni2ozHF2SsDChuKfmjwormV8rr2TMwZuxo0="),
      FromBase64("wKXYganyMCvqm2beBOjwL4Mkt8ChH3HFRBkoCPZddkU="),
      FromBase64("S7Dtt/PKS7lUh9kgf09/J1EDJlbN+msnPBmdy423qDU="),
      FromBase64("VmhMsuPaCDc6dFdwT713NahZyL1yx1rNQx0Rcuulwg0="),
      FromBase64("sRK83LFTfQbv4LaK++d7kX/nS77MqB3cpHwVq0mlZuw=")};
  // Modulus and exponent are enough to encrypt but not to decrypt.
  const RsaKey public_key{key.Modulus, key.Exponent};
  const std::string ciphertext =
      FromBase64("OVaj10EkyOEjYFmgNWJ7WxXFvtccyAR8Wr95Y76EJTa43HE8FLa+BIGxFowd9WLY4iJoV/ywG4VDut5LdIjj1g==");
  EXPECT_EQ(RsaDecrypt(ciphertext, key), "from a peer");
  EXPECT_THROW(RsaDecrypt(ciphertext, public_key), CryptoError);
  // The length of one block is right, so the refusal must come from the content.
  EXPECT_THROW(RsaDecrypt(std::string(64, 'x'), key), CryptoError);

  // The padding takes at least 11 bytes of the 64-byte block, which leaves 53 for the text; one
  // letter more must throw.
  const std::string longest(64 - 11, 'a');
  EXPECT_EQ(RsaDecrypt(RsaEncrypt(longest, public_key), key), longest);
  EXPECT_THROW(RsaEncrypt(longest + "a", public_key), CryptoError);
  EXPECT_THROW(RsaEncrypt("a", RsaKey{}), CryptoError);
}

}  // namespace
}  // namespace Tavimor
