package com.tavimor.runtime;

import java.lang.reflect.Method;
import java.lang.reflect.Proxy;
import java.util.concurrent.locks.ReadWriteLock;
import java.util.concurrent.locks.ReentrantReadWriteLock;

/** The Java end of the native library. The app packs this class, and its Android side talks to the game through it. */
public final class Player {
  /** The activity that hosts the game. The app sets it before it starts the runtime. */
  public static volatile Object currentActivity;

  // Calls into the library share the lock, so that it cannot go away under one.
  private static final ReadWriteLock lock = new ReentrantReadWriteLock();
  private static long bridge;

  private Player() {}

  /** Has the node at {@code path} handle a message in the next frame. Any thread may call; no runtime, no delivery. */
  public static void sendMessage(String path, String name, String argument) {
    lock.readLock().lock();
    try {
      if (bridge != 0)
        nativeMessage(path, name, argument);
    } finally {
      lock.readLock().unlock();
    }
  }

  static void connect(long nativeBridge) {
    lock.writeLock().lock();
    bridge = nativeBridge;
    lock.writeLock().unlock();
  }

  static Object newProxy(Class<?> listener, long id) {
    return Proxy.newProxyInstance(Player.class.getClassLoader(), new Class<?>[] {listener},
        (proxy, method, arguments) -> invoke(id, proxy, method, arguments));
  }

  private static Object invoke(long id, Object proxy, Method method, Object[] arguments) {
    if (method.getDeclaringClass() == Object.class) {
      switch (method.getName()) {
        case "equals":
          return proxy == arguments[0];
        case "hashCode":
          return System.identityHashCode(proxy);
        default:
          return "native listener " + id;
      }
    }
    lock.readLock().lock();
    try {
      if (bridge != 0)
        nativeInvoke(bridge, id, method.getName(), arguments);
      return null;
    } finally {
      lock.readLock().unlock();
    }
  }

  private static native void nativeMessage(String path, String name, String argument);

  private static native void nativeInvoke(long bridge, long id, String method, Object[] arguments);
}
