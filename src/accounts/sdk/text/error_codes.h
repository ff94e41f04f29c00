/*
 * Defines the older protocol's error codes and a second, general set of codes, both with their
 * names available at run time. The older codes come from a single macro list that is expanded
 * twice, once to declare the enumerators and once to describe them, so names and numbers cannot
 * drift apart. The helper macros are undefined afterwards and do not reach the files that include
 * this one.
 */
#pragma once

#include <cstdint>
#include <string>

#include "accounts/sdk/common.h"
#include "base/enum.h"

namespace Tavimor::Services::Accounts::Sdk {

// There are more members than `BOOST_DESCRIBE_ENUM` takes.
// clang-format off
#define TAVIMOR_LEGACY_ERROR_CODES(X) \
  X(ConnectError, 0) X(Success, 1) X(Unknow_error, 2) X(Not_in_the_time_zone, 3) X(Not_found, 4) \
  X(Svr_not_working, 5) X(Operate_too_often, 6) X(Data_repeat, 7) X(Version_not_match, 8) X(Convert_err, 9) \
  X(Invalid, 10) X(Is_forbidden, 11) X(Passwd_err, 100) X(Account_mismatch_passwd, 101) X(Account_forbidden, 102) \
  X(Account_repeat, 103) X(Account_format_err, 104) X(Passwd_format_err, 105) X(BindInfo_format_err, 106) \
  X(BindInfo_already_in_use, 107) X(Account_had_been_bound, 108) X(None_free_game_server, 109) \
  X(None_center_server, 110) X(None_login_server, 111) X(None_gateway, 112) X(None_game_server, 113) \
  X(None_battle_server, 114) X(None_chat_server, 115) X(None_file_server, 116) X(None_friend_server, 117) \
  X(None_save_server, 118) X(None_cross_server, 119) X(None_sdk_server, 120) X(Token_verify_err, 121) \
  X(Account_have_none_player, 122) X(Sign_failed, 123) X(Record_upload_failed, 124) X(Record_cannot_find, 125) \
  X(Record_mac_already_bind, 126) X(Record_bind_limit, 127) X(Account_without_bind_info, 128) \
  X(Already_get_it, 129) X(Pf_id_not_match, 130) X(LoginSvr_not_match, 131) X(GameInfo_set_fail, 132) \
  X(Name_format_err, 133) X(Create_Player_failed, 134) X(Email_try_send_please_check, 135) X(Login_queue_full, 136) \
  X(Phone_not_verify, 137) X(Email_not_verify, 138) X(Email_unreachable, 139) X(Email_format_err, 140) \
  X(Account_not_found, 141) X(Record_bind_max, 142) X(Change_times_max, 143) X(Account_none, 144) \
  X(BindInfo_had_been_bound, 145) X(Net_err_try_again, 146) X(SMS_unreachable, 147) X(Closed_by_gm, 148) \
  X(Phone_format_err, 149) X(NRIC_not_match, 150) X(ThirdParty_err, 151) X(Owned, 152) \
  X(remoteCloudSaveDataBroke, 9000) X(Banned, 9001) X(Offline, 9002) X(ChangeLoginSvrTooMuch, 9003) \
  X(UnExpectedException, 9004) X(DataHashChanged, 9005)
// Makes one enumerator, so `X(Passwd_err, 100)` becomes `Passwd_err = (100),`. The number must fit
// the enum's `uint16_t`, at most 65535, or the code does not compile.
#define TAVIMOR_DECLARE(name, number) name = (number),
// Uses only the name, since the description takes the value from the enumerator itself. The enum
// must therefore be declared before this is expanded.
#define TAVIMOR_DESCRIBE(name, number) BOOST_DESCRIBE_ENUM_ENTRY(LegacyErrCode, name)

/// The codes of the older account protocol. Their names form translation keys, and so keep their spelling.
enum class LegacyErrCode : uint16_t { TAVIMOR_LEGACY_ERROR_CODES(TAVIMOR_DECLARE) };
// `EnumName` depends on this description, both for the fallback text and for the translation keys.
BOOST_DESCRIBE_ENUM_BEGIN(LegacyErrCode)
TAVIMOR_LEGACY_ERROR_CODES(TAVIMOR_DESCRIBE)
BOOST_DESCRIBE_ENUM_END(LegacyErrCode)

#undef TAVIMOR_DESCRIBE
#undef TAVIMOR_DECLARE
#undef TAVIMOR_LEGACY_ERROR_CODES
// clang-format on

/// For the game's own use.
enum class GenericErrCode {
  Ok = 200,
  // The members below count up from here: `Unauthenticated` is 10001 and `NativeClientError`
  // 10008. One inserted in the middle would shift the numbers of all those after it.
  InvalidArgument = 10000,
  Unauthenticated,
  FunctionNotFound,
  UnExpectError,
  PlayerHasBeenBanned,
  NetworkUnavailable,
  Timeout,
  ServiceUnavailable,
  NativeClientError,
  // This is 10009, which in `LoginErrorCode` is `LoginAttemptThrottled`. The two enums agree from
  // 10000 to 10008 only, so do not cast between them beyond that.
  ClientUnExpectError
};
// Unlike the list above, this one is kept by hand: a new member must be added here too, or its
// name is unknown at run time.
BOOST_DESCRIBE_ENUM(GenericErrCode, Ok, InvalidArgument, Unauthenticated, FunctionNotFound, UnExpectError,
                    PlayerHasBeenBanned, NetworkUnavailable, Timeout, ServiceUnavailable, NativeClientError,
                    ClientUnExpectError)

}  // namespace Tavimor::Services::Accounts::Sdk

namespace Tavimor::Services::Accounts::Localize::ErrCodeLocalize {

/// The built-in Chinese text of a code, or else its name.
std::string GetMessage(LegacyErrCode code);

}  // namespace Tavimor::Services::Accounts::Localize::ErrCodeLocalize
