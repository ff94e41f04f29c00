package com.tavimor.sdk.agent;

import com.tavimor.sandbox.Journal;

/** A channel's payment SDK, in which every purchase ends as {@link #outcome} says. */
public class PayAgent extends Agent {
  /** "recvPaySuccess", "recvPayFail", "recvPayCancel" or "recvPayUnknown". */
  public static volatile String outcome = "recvPaySuccess";

  @Override
  public void initSdk() {
    super.initSdk();
    send("recvInitProductInfos", "");
  }

  public void callPay(String orderId, String productId, String productName, String price, String extra) {
    Journal.note("callPay", orderId, productId, productName, price);
    send(outcome, String.join(";", orderId, productId, extra));
  }

  public void callConfirmPaySuccess(String thirdPartyOrderId) {
    Journal.note("callConfirmPaySuccess", thirdPartyOrderId);
  }

  public void callRequestProductInfo(String consumeType, String productIds) {
    Journal.note("callRequestProductInfo", consumeType, productIds);
  }
}
