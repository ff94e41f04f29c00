package com.tavimor.sandbox;

import java.util.ArrayList;
import java.util.List;

/** The calls that have no answer, and whose effect only a player or a channel would see. Any thread may use it. */
public final class Journal {
  private static final List<String> lines = new ArrayList<>();

  private Journal() {}

  /** Notes a call as "name(first, second)". */
  public static synchronized void note(String name, String... arguments) {
    lines.add(name + "(" + String.join(", ", arguments) + ")");
  }

  /** What was noted since the last call, oldest first. */
  public static synchronized String[] take() {
    String[] taken = lines.toArray(new String[0]);
    lines.clear();
    return taken;
  }
}
