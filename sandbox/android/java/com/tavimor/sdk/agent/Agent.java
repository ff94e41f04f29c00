package com.tavimor.sdk.agent;

import com.tavimor.runtime.Player;
import com.tavimor.sandbox.Journal;

/** The Android half of a channel agent. It answers to the path that it learns when it is linked. */
public abstract class Agent {
  private volatile String path;

  /** The parameters may hold a channel's keys, so they stay out of the journal. */
  public void callLinkAgent(String path, String sdkParams) {
    this.path = path;
    Journal.note("callLinkAgent", path);
  }

  public void initSdk() {
    send("recvSdkInitSuccess", "");
  }

  protected final void send(String message, String argument) {
    Player.sendMessage(path, message, argument);
  }
}
