package com.tavimor.sdk.agent;

import com.tavimor.sandbox.Journal;

/** A channel's account SDK with one user. */
public class AccountAgent extends Agent {
  public static volatile String loginPayload = "{\"uid\":\"sandbox-user\",\"name\":\"Sandbox\"}";
  /** While it is set, logins fail with this text. */
  public static volatile String loginFailure;

  public void callLogin(String extra) {
    String failure = loginFailure;
    if (failure == null)
      send("recvLogin", loginPayload);
    else
      send("recvLoginFail", failure);
  }

  public void callLoginConfirmSuccess(String userInfo, String extra) {
    Journal.note("callLoginConfirmSuccess", userInfo, extra);
  }

  public void callLogout(String extra) {
    send("recvLogout", "");
  }

  public void callSwitchUser(String extra) {
    send("recvSwitchUser", loginPayload);
  }

  public void callVisitorBindAccount(String extra) {
    Journal.note("callVisitorBindAccount", extra);
  }

  public void callShowAccountSetting() {
    Journal.note("callShowAccountSetting");
  }

  public void callRealNameAuth() {
    callRequestRealName();
  }

  public void callRequestRealName() {
    send("recvRealNameResult", "verified");
  }
}
