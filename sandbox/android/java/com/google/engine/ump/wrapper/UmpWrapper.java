package com.google.engine.ump.wrapper;

import android.content.Context;

/** The Android half of the consent plug-in. */
public final class UmpWrapper {
  /** -1 while the user has not decided, 0 after a refusal, 1 after consent. */
  public static volatile int gdprState = -1;

  private UmpWrapper() {}

  public static int GetGDPRState(Context application) {
    return gdprState;
  }
}
