package com.tavimor.logcollector;

/** Gets the lines of the device's log, on any thread. */
public interface LogListener {
  void OnLogReceived(String line);
}
