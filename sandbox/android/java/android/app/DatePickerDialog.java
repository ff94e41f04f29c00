package android.app;

/** Stands in for the platform's date picker. The host plays the user, through {@link #showing} and {@link #pick}. */
public final class DatePickerDialog {
  public interface OnDateSetListener {
    void onDateSet(Object view, int year, int monthOfYear, int dayOfMonth);
  }

  /** The dialog on the screen, or null. */
  public static volatile DatePickerDialog showing;

  /** The date that it opened at. Months count from 0. */
  public final int year, month, day;

  private final Activity activity;
  private final OnDateSetListener listener;

  public DatePickerDialog(Activity activity, int theme, OnDateSetListener listener, int year, int month, int day) {
    this.activity = activity;
    this.listener = listener;
    this.year = year;
    this.month = month;
    this.day = day;
  }

  public void show() {
    showing = this;
  }

  public void pick(int year, int month, int day) {
    showing = null;
    activity.runOnUiThread(() -> listener.onDateSet(this, year, month, day));
  }
}
