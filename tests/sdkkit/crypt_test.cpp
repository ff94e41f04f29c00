#include <gmock/gmock.h>

#include "base/crypto.h"
#include "sdkkit/crypt/crypt_util.h"
#include "sdkkit/crypt/string_hash.h"
#include "support/rows.h"
#include "support/test_runtime.h"

namespace ViviRor::Util {
namespace {

using namespace Testing;

// Made by: openssl enc -des-cbc -provider legacy -provider default -a -A -K <key> -iv <vector>
TEST(DesText, ReadsAndWritesWhatOpensslDoes) {
  TestRuntime runtime({.DesIvText = "mossy_iv and more"});
  for (auto [text, password, cipher] : Rows<std::string, std::string, std::string>{
           {R"({"名":"gem"})", "tandem_orchard", "sd4P+QWIPKc5gZ8HBrrG7g=="},
           {"", "tandem_o", "4nhdZG75nrk="},
           {"abc", "kéy", "yxh/8OkJupw="}}) {  // the key is "k?y" and five zeros
    EXPECT_EQ(CryptUtil::EncryptDES(text, password), cipher);
    EXPECT_EQ(CryptUtil::DecryptDES(cipher, password), text);
  }
  runtime->Settings().DesIvText = "other_iv";
  EXPECT_EQ(CryptUtil::EncryptDES("", "tandem_o"), "7xS68Tu/Cnc=");
  EXPECT_EQ(EncryptHandler::Encrypt(std::nullopt, "password"), "");
  EXPECT_EQ(EncryptHandler::Decrypt(std::nullopt, "password"), "");
}

TEST(DesText, ReportsEveryFailureAlike) {
  const TestRuntime runtime;
  for (const char* cipher : {"sd4P+QWIPKc5gZ8HBrrG7g==", "not Base64!", "AAAA"}) {
    EXPECT_THAT([&] { EncryptHandler::Decrypt(cipher, "another key"); },
                testing::ThrowsMessage<CryptoError>("密钥错误,数据包解密失败."));
  }
}

TEST(CryptUtil, DecryptsWhatPagesSend) {
  EXPECT_EQ(CryptUtil::DecryptAESBase64URL("kjiUWf4Sy2K74ZNszQM49A7-pIoAkdqllaOngP4TvQ4", "0123456789abcdef"),
            R"({"ok":"是???>>>"})");
  EXPECT_THROW(CryptUtil::DecryptAES("kjiUWf4Sy2K74ZNszQM49A7+pIoAkdqllaOngP4TvQ4=", "short"), CryptoError);
  for (auto [url, standard] :
       Rows<std::string, std::string>{{"", ""}, {"ab-_cd", "ab+/cd=="}, {"abcdefg", "abcdefg="}}) {
    EXPECT_EQ(CryptUtil::ConvertBase64URL2Base64(url), standard);
  }
}

TEST(CryptUtil, LogsBase64ThatItCannotDecode) {
  TestRuntime runtime;
  EXPECT_EQ(CryptUtil::DecodeBase64("5piv"), "是");
  EXPECT_FALSE(CryptUtil::DecodeBase64(""));
  EXPECT_FALSE(CryptUtil::DecodeBase64("a*"));
  EXPECT_THAT(runtime.Log().Lines(LogLevel::Error),
              testing::ElementsAre("输入字符串为空或null。", "输入的字符串不是有效的Base64格式。"));
}

TEST(CryptUtil, SignsParametersInTheirOrder) {
  EXPECT_EQ(CryptUtil::GetSignDefault({{"z", "1"}, {"a", "2"}}, "key"), "8333eb50acffaa7e0f491728950e35e2");
  EXPECT_THAT(CryptUtil::GetSHA256("abc"), testing::StartsWith("BA7816BF8F01CFEA"));
}

TEST(XorCrypt, UndoesItself) {
  const std::string scrambled = CryptUtil::EncryptXor("aaaaaaaa", "k");
  EXPECT_NE(scrambled[0], scrambled[1]);
  EXPECT_EQ(CryptUtil::DecryptXor(scrambled, "k"), "aaaaaaaa");
  EXPECT_EQ(XorCrypt::Encrypt("a", "é"), "\uFFFD");
  EXPECT_EQ(XorCrypt::Encrypt("", ""), "");
  EXPECT_THROW(XorCrypt::Encrypt("text", ""), ArgumentError);
}

TEST(StringHash, UsesTheLowByteOfEachUnit) {
  using Utils::StringHash::Hash;
  EXPECT_EQ(Hash("abc"), 0xF5D3E796);
  EXPECT_EQ(Hash("a\u0162c"), 0xF5D3E796);
  EXPECT_EQ(Hash(std::vector<uint8_t>{'a', 'b', 'c'}), 0xF5D3E796);
  EXPECT_EQ(Hash(""), 0U);
}

}  // namespace
}  // namespace ViviRor::Util
