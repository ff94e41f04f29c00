package com.tavimor.sdk.agent;

import com.tavimor.sandbox.Journal;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.stream.Collectors;

/** A store that speaks JSON, sells every product at one price, and lists a purchase until it is confirmed. */
public final class GooglePlayPayAgent extends PayAgent {
  public static volatile String unitPrice = "19.99";
  public static volatile String currency = "USD";

  /** The kind of product that the game asks for last. */
  private static final String UNCONSUMABLE = "1";

  // By the store's order id. They are the store's, so they outlive the agent.
  private static final Map<String, String> unconfirmed = new LinkedHashMap<>();
  private static int lastOrder;

  // The game's agent reads both, and sets the second again when it has a whole history.
  public volatile boolean hasFetchProductFinish;
  public volatile boolean hasSendPurchaseFinish = true;

  public void callSetVarnekUserId(String userId) {
    Journal.note("callSetVarnekUserId", userId);
  }

  public void callSetVarnekPlayerId(String playerId) {
    Journal.note("callSetVarnekPlayerId", playerId);
  }

  @Override
  protected String purchase(String orderId, String productId, String extra, boolean paid) {
    String order = member("orderId", orderId) + "," + member("productId", productId) + "," + member("extra", extra);
    if (!paid)
      return "{" + order + "}";
    synchronized (unconfirmed) {
      String storeId = "GPA." + ++lastOrder;
      String purchase = "{" + order + "," + member("channelOrderId", storeId) + ","
          + member("purchaseToken", "token-" + lastOrder) + "}";
      unconfirmed.put(storeId, purchase);
      return purchase;
    }
  }

  @Override
  public void callConfirmPaySuccess(String thirdPartyOrderId) {
    super.callConfirmPaySuccess(thirdPartyOrderId);
    synchronized (unconfirmed) {
      unconfirmed.remove(thirdPartyOrderId);
    }
  }

  @Override
  public void callRequestProductInfo(String consumeType, String productIds) {
    super.callRequestProductInfo(consumeType, productIds);
    List<String> products = new ArrayList<>();
    for (String id : productIds.split(",")) {
      if (!id.isEmpty())
        products.add(product(id));
    }
    if (consumeType.equals(UNCONSUMABLE))
      products.add("{\"isFinish\":true}");
    send("recvProductInfoSuccess", "[" + String.join(",", products) + "]");
  }

  /** One batch for each purchase, and then the marker that counts them. */
  public void callRestoreAllUnConsumeProducts(String extra) {
    hasSendPurchaseFinish = false;
    synchronized (unconfirmed) {
      for (String purchase : unconfirmed.values()) send("recvHistoryOrders", "[" + purchase + "]");
      send("recvHistoryOrders", "[{\"orderId\":\"-1\",\"extra\":\"" + unconfirmed.size() + "\"}]");
    }
  }

  private static String product(String id) {
    return "{" + member("id", id) + ",\"metadata\":{" + member("localizedTitle", id) + ","
        + member("isoCurrencyCode", currency) + ",\"localizedPrice\":" + unitPrice + "}}";
  }

  private static String member(String key, String text) {
    String escaped =
        text.chars()
            .mapToObj(c -> c < ' ' || c == '"' || c == '\\' ? String.format("\\u%04x", c) : String.valueOf((char) c))
            .collect(Collectors.joining());
    return "\"" + key + "\":\"" + escaped + "\"";
  }
}
