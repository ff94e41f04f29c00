package android;

/** Stands in for the platform's resource ids. */
public final class R {
  private R() {}

  public static final class style {
    public static final int Theme_DeviceDefault_Light_Dialog_Alert = 1;

    private style() {}
  }
}
