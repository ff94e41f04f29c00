package com.tavimor.sdk.wrapper;

import android.content.Context;

/** The device's advertising identifier, which is empty until the SDK has been started. */
public final class AndroidOAIDWrapper {
  private static volatile String oaid = "";

  private AndroidOAIDWrapper() {}

  public static void DoInit(Context application) {
    oaid = "sandbox-oaid";
  }

  public static String getOAID() {
    return oaid;
  }
}
