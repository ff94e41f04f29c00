/*
 * Supplies the built-in texts for the older protocol's codes, as the last resort when no
 * translation was found. A lookup walks one constant table and falls back to the code's own name,
 * so a code that the table lacks still gives something to show or log.
 */
#include "accounts/sdk/text/error_codes.h"

namespace Tavimor::Services::Accounts::Localize::ErrCodeLocalize {
namespace {

using enum LegacyErrCode;

// Each entry is tied to its enumerator and not to its position, so the order is free and gaps are
// allowed. `NRIC_not_match`, `ThirdParty_err`, `Owned`, `ChangeLoginSvrTooMuch` and
// `UnExpectedException` have no text here. A code added to the enum compiles without an entry, and
// then players may see its name.
constexpr std::pair<LegacyErrCode, const char*> kTexts[] = {
    {ConnectError, "连接失败，请稍后再尝试"},
    {Success, "成功"},
    {Unknow_error, "未知错误"},
    {Not_in_the_time_zone, "超出了有效时间范围，请联系客服人员寻求更多支持"},
    {Not_found, "未找到相关数据"},
    {Svr_not_working, "服务器暂停服务，请稍后再试"},
    {Operate_too_often, "该操作过于频繁，请稍后再试"},
    {Data_repeat, "数据重复"},
    {Version_not_match, "版本不匹配，请更新游戏"},
    {Convert_err, "数据转换失败"},
    {Invalid, "没验证过邮箱的账户"},
    {Is_forbidden, "该操作已被禁止"},
    {Passwd_err, "密码错误"},
    {Account_mismatch_passwd, "账号与密码不匹配"},
    {Account_forbidden, "您的账号已冻结了"},
    {Account_repeat, "该账号已存在"},
    {Account_format_err, "您输入的账号格式有误，请输入正确的邮箱格式"},
    {Passwd_format_err, "密码格式有误"},
    {BindInfo_format_err, "绑定信息格式有误"},
    {BindInfo_already_in_use, "该绑定信息已被使用"},
    {Account_had_been_bound, "该账号已被绑定"},
    {None_free_game_server, "暂无空闲的游戏服务器"},
    {None_center_server, "未找到中心服务器"},
    {None_login_server, "未找到登录服务器"},
    {None_gateway, "未找到网关"},
    {None_game_server, "未找到游戏服务器"},
    {None_battle_server, "未找到战斗服务器"},
    {None_chat_server, "未找到聊天服务器"},
    {None_file_server, "未找到文件服务器"},
    {None_friend_server, "未找到好友服务器"},
    {None_save_server, "未找到存档服务器"},
    {None_cross_server, "未找到分配服务器"},
    {None_sdk_server, "未找到SDK服务器"},
    {Token_verify_err, "登录凭证验证失败，请重新登录"},
    {Account_have_none_player, "该账号下没有角色"},
    {Sign_failed, "签名校验失败"},
    {Record_upload_failed, "存档上传失败"},
    {Record_cannot_find, "未找到存档"},
    {Record_mac_already_bind, "该设备已绑定其他存档"},
    {Record_bind_limit, "存档绑定受到限制，请稍后再试"},
    {Account_without_bind_info, "该账号没有绑定信息"},
    {Already_get_it, "您已经领取过了"},
    {Pf_id_not_match, "平台不匹配"},
    {LoginSvr_not_match, "登录服务器不匹配"},
    {GameInfo_set_fail, "游戏信息设置失败"},
    {Name_format_err, "名称格式有误"},
    {Create_Player_failed, "创建角色失败"},
    {Email_try_send_please_check, "邮件已发送，请查收"},
    {Login_queue_full, "登录排队人数已满，请稍后再试"},
    {Phone_not_verify, "手机号尚未验证"},
    {Email_not_verify, "邮箱尚未验证"},
    {Email_unreachable, "邮件无法送达该邮箱"},
    {Email_format_err, "邮箱格式有误"},
    {Account_not_found, "未找到该账号"},
    {Record_bind_max, "存档绑定的设备数已达上限"},
    {Change_times_max, "修改次数已达上限"},
    {Account_none, "账号不存在"},
    {BindInfo_had_been_bound, "该信息已绑定其他账号"},
    {Net_err_try_again, "网络异常，请稍后尝试"},
    {SMS_unreachable, "发送验证码过于频繁，请稍后尝试"},
    {Closed_by_gm, "该功能已被管理员关闭"},
    {Phone_format_err, "手机号格式有误"},
    {remoteCloudSaveDataBroke, "云端存档损坏，请联系客服人员以寻求更多支持"},
    {Banned, "操作频繁，请稍后再试"},
    {Offline, "服务器异常，请稍后重新登录"},
    {DataHashChanged, "存档完整性校验异常，请稍后重试"},
};

}  // namespace

std::string GetMessage(LegacyErrCode code) {
  // A linear search, because the numbers jump from 11 to 100 and from 152 to 9000 and cannot index
  // the table. The first match wins, so a second entry for the same code would never be reached.
  for (const auto& [known, text] : kTexts) {
    if (known == code) return text;
  }
  // For example, 150 is not in the table and gives `NRIC_not_match`.
  return EnumName(code);
}

}  // namespace Tavimor::Services::Accounts::Localize::ErrCodeLocalize
