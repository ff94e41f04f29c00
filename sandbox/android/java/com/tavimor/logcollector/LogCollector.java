package com.tavimor.logcollector;

import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/** Reads a device log whose lines the host writes. */
public final class LogCollector {
  public static volatile boolean readable = true;

  private static final Map<LogCollector, LogListener> started = new ConcurrentHashMap<>();

  /** Hands a line to every started collector, on the calling thread. */
  public static void write(String line) {
    started.values().forEach(listener -> listener.OnLogReceived(line));
  }

  public boolean canReadFromLogcat() {
    return readable;
  }

  public void Start(LogListener listener, String arguments) {
    started.put(this, listener);
  }

  public void Stop() {
    started.remove(this);
  }
}
