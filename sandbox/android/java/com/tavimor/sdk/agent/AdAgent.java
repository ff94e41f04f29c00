package com.tavimor.sdk.agent;

import com.tavimor.sandbox.Journal;
import java.util.HashSet;
import java.util.Set;
import java.util.regex.Pattern;

/** An ad SDK whose ads load at once and are watched to their end. Each load is good for one showing. */
public class AdAgent extends Agent {
  /** The sub-channel that an aggregating SDK reports. */
  public static volatile String channelId = "2";

  private static final Pattern AD_ID = Pattern.compile("\"adId\":\\s*\"([^\"]*)\"");

  private final Set<String> loaded = new HashSet<>();

  public void callSyncAdConfigs(String ads) {
    Journal.note("callSyncAdConfigs");
  }

  public void callSetAdPersonalized(boolean personalized) {
    Journal.note("callSetAdPersonalized", String.valueOf(personalized));
  }

  public void callSetAdPersonalized(int type) {
    Journal.note("callSetAdPersonalized", String.valueOf(type));
  }

  public String callGetChannelId() {
    return channelId;
  }

  public void callEntryAdScenario(String adId, String type) {
    Journal.note("callEntryAdScenario", adId, type);
  }

  public void callLoadAllAd(String ads) {
    AD_ID.matcher(ads).results().forEach(match -> loaded.add(match.group(1)));
  }

  public void callLoadAd(String adId, String type) {
    loaded.add(adId);
  }

  public boolean callIsAdReady(String adId, String type) {
    return loaded.contains(adId);
  }

  public void callShowAd(String adId, String type) {
    if (!loaded.remove(adId)) {
      send("recvAdFail", adId);
      return;
    }
    send("recvAdShow", adId);
    send("recvAdComplete", adId);
    send("recvAdClose", adId);
  }
}
