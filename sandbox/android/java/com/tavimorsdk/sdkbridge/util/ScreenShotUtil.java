package com.tavimorsdk.sdkbridge.util;

import com.tavimor.sandbox.Journal;

/** Would watch for screenshots, of which the sandbox takes none. */
public final class ScreenShotUtil {
  private ScreenShotUtil() {}

  public static void Init(boolean needRequestPermission) {
    Journal.note("ScreenShotUtil.Init", String.valueOf(needRequestPermission));
  }
}
