package android.content;

/** Stands in for the platform's context, which the library only passes on. */
public class Context {
  private static final Context application = new Context();

  public Context getApplicationContext() {
    return application;
  }
}
