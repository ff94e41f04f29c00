package com.tavimor.bench;

/** The cheapest method that takes a string, so that a benchmark sees the cost of the call itself. */
public class Sink {
  public String last;

  public void take(String text) {
    last = text;
  }
}
