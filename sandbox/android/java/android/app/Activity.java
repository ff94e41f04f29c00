package android.app;

import android.content.Context;
import java.io.File;
import java.util.concurrent.Executor;
import java.util.concurrent.Executors;

/** Stands in for the platform's activity: a files folder, and a UI thread that is not the game's main thread. */
public class Activity extends Context {
  private static final Executor uiThread = Executors.newSingleThreadExecutor(task -> {
    Thread thread = new Thread(task, "ui");
    thread.setDaemon(true);
    return thread;
  });

  private final File filesDir;

  protected Activity(File filesDir) {
    this.filesDir = filesDir;
  }

  public File getFilesDir() {
    return filesDir;
  }

  public File getDataDir() {
    return filesDir.getParentFile();
  }

  public void runOnUiThread(Runnable task) {
    uiThread.execute(task);
  }
}
