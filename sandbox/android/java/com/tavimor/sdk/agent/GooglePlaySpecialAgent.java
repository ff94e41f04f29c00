package com.tavimor.sdk.agent;

import com.tavimor.sandbox.GameActivity;

/** Also tells whether the store's services are on the device. */
public final class GooglePlaySpecialAgent extends SpecialAgent {
  public static volatile boolean servicesAvailable = true;
  public static volatile boolean gamesInstalled;

  public GooglePlaySpecialAgent(GameActivity activity) {
    super(activity);
  }

  public static boolean isGooglePlayServicesAvailable() {
    return servicesAvailable;
  }

  public static boolean isGooglePlayGamesInstalled() {
    return gamesInstalled;
  }
}
