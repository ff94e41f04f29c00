package com.tavimorsdk.purchaserecorder;

import android.app.Activity;
import com.tavimor.sandbox.Journal;

/** The window that lists a player's purchase records. */
public final class PurchaseManager {
  private PurchaseManager() {}

  public static void showInfos(Activity activity, String[] records) {
    Journal.note("showInfos", records);
  }
}
