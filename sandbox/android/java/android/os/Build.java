package android.os;

/** Stands in for the platform's description of itself. */
public final class Build {
  private Build() {}

  public static final class VERSION {
    public static volatile int SDK_INT = 30;

    private VERSION() {}
  }
}
