package com.tavimor.sdk.agent;

import com.tavimor.sandbox.Journal;

/** A channel's payment SDK, in which every purchase ends as {@link #outcome} says. */
public class PayAgent extends Agent {
  /** "recvPaySuccess", "recvPayFail", "recvPayCancel" or "recvPayUnknown". */
  public static volatile String outcome = "recvPaySuccess";
  /** The paid orders that the channel lists, each with its "orderId" and "productId". */
  public static volatile String historyOrders = "[]";

  @Override
  public void initSdk() {
    super.initSdk();
    send("recvInitProductInfos", "");
  }

  public void callPay(String orderId, String productId, String productName, String price, String extra) {
    Journal.note("callPay", orderId, productId, productName, price);
    String message = outcome;
    send(message, purchase(orderId, productId, extra, message.equals("recvPaySuccess")));
  }

  /** The argument of the message that ends a purchase. */
  protected String purchase(String orderId, String productId, String extra, boolean paid) {
    return String.join(";", orderId, productId, extra);
  }

  public void callConfirmPaySuccess(String thirdPartyOrderId) {
    Journal.note("callConfirmPaySuccess", thirdPartyOrderId);
  }

  public void callRequestProductInfo(String consumeType, String productIds) {
    Journal.note("callRequestProductInfo", consumeType, productIds);
  }

  // What only some channels' agents ask.

  public void callGetHistoryOrders(String extra) {
    send("recvHistoryOrders", historyOrders);
  }

  public void callLoopOrder(String orderId) {
    Journal.note("callLoopOrder", orderId);
  }

  public void callConsumeAllOrders() {
    Journal.note("callConsumeAllOrders");
  }

  public String getRiskControlInfo() {
    return "sandbox-risk";
  }

  public String callGetChannelId() {
    return "sandbox-channel";
  }

  public String callGetPrePayInfo() {
    return "sandbox-pre-pay";
  }
}
