package com.tavimorsdk.sdkbridge.util;

import java.util.Arrays;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;

/** The run-time permissions. None is granted until the host says so. */
public final class PermissionUtil {
  private static final Set<String> granted = ConcurrentHashMap.newKeySet();

  private PermissionUtil() {}

  public static void grant(String permission) {
    granted.add(permission);
  }

  /** Takes names with ";" between them. */
  public static boolean checkPermissions(String permissions) {
    return granted.containsAll(Arrays.asList(permissions.split(";")));
  }
}
