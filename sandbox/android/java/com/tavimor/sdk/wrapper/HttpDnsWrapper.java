package com.tavimor.sdk.wrapper;

import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/** A name service that knows what the host has told it. */
public final class HttpDnsWrapper {
  private static final Map<String, String> addresses = new ConcurrentHashMap<>();

  private HttpDnsWrapper() {}

  /** Takes dotted addresses with ";" between them. */
  public static void put(String host, String ips) {
    addresses.put(host, ips);
  }

  public static String getIPsV4ByHost(String host) {
    return addresses.getOrDefault(host, "");
  }
}
