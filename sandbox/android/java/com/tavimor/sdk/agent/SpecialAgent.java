package com.tavimor.sdk.agent;

import com.tavimor.sandbox.GameActivity;
import com.tavimor.sandbox.Journal;

/** What a channel offers beside login, payment and ads. */
public class SpecialAgent extends Agent {
  private final GameActivity activity;

  public SpecialAgent(GameActivity activity) {
    this.activity = activity;
  }

  public boolean callCanShowExitDialog() {
    return activity.callCanShowExitDialog();
  }

  public String callGetChannelId() {
    return activity.callGetChannelId();
  }

  public void callPrivacyAgree() {
    Journal.note("callPrivacyAgree");
  }

  public void callCheckUpdate() {
    Journal.note("callCheckUpdate");
  }

  public void callReview() {
    Journal.note("callReview");
  }

  public void callCustomerService(String extra) {
    Journal.note("callCustomerService", extra);
  }
}
