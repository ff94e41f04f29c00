package com.tavimor.test;

import com.tavimor.runtime.Player;
import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;

class ProbeBase {
  private boolean inherited = true;
}

/** What the tests of the JNI bridge call. */
public class Probe extends ProbeBase {
  public interface Listener {
    void onEvent(String text, int number, Object source);
  }

  public static long counter;
  public String label;
  private final List<WeakReference<Object>> seen = new ArrayList<>();

  public Probe(String label) {
    this.label = label;
  }

  public static int lengthOf(String text) {
    return text.length();
  }

  public static String kindOf(int value) {
    return "int";
  }

  public static String kindOf(long value) {
    return "long";
  }

  public static String kindOf(double value) {
    return "double";
  }

  public static String kindOf(Object value) {
    return "Object";
  }

  public static String kindOf(String value) {
    return "String";
  }

  public static String kindOf(Probe value) {
    return "Probe";
  }

  public static String kindOf(String[] value) {
    return "String[]";
  }

  public static int[] lengthsOf(String[] texts, short[] extra) {
    int[] lengths = new int[texts.length];
    for (int i = 0; i < texts.length; i++) lengths[i] = texts[i].length() + extra[i];
    return lengths;
  }

  public void fail(String message) {
    throw watch(new IllegalStateException(message));
  }

  /** Watches its argument and its results, so that {@link #survivors} shows any reference that was not let go. */
  public Object[] exchange(String text) {
    return watch(new Object[] {watch(text), watch(new Object())});
  }

  public long survivors() {
    System.gc();
    return seen.stream().filter(reference -> reference.get() != null).count();
  }

  public void notify(Listener listener) {
    listener.onEvent(label, 7, this);
  }

  public static void sendFromAThread(String path, String name, String argument) throws InterruptedException {
    Thread thread = new Thread(() -> Player.sendMessage(path, name, argument));
    thread.start();
    thread.join();
  }

  private <T> T watch(T object) {
    seen.add(new WeakReference<>(object));
    return object;
  }
}
