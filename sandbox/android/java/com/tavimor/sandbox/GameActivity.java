package com.tavimor.sandbox;

import android.app.Activity;
import com.tavimor.runtime.Player;
import com.tavimor.sdk.agent.AccountAgent;
import com.tavimor.sdk.agent.AdAgent;
import com.tavimor.sdk.agent.Agent;
import com.tavimor.sdk.agent.GooglePlayPayAgent;
import com.tavimor.sdk.agent.GooglePlaySpecialAgent;
import com.tavimor.sdk.agent.PayAgent;
import com.tavimor.sdk.agent.SpecialAgent;
import java.io.File;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/** The activity that hosts the game in the sandbox. The public fields are what it answers. */
public final class GameActivity extends Activity {
  private static final String HUB = "AgentHub";

  public static volatile String androidId = "5a4db0c5a4db0c00";

  public volatile String channelId = "sandbox";
  public volatile String channelTag = "sandbox";
  public volatile String product = "sandbox";
  public volatile String protocolsJson =
      "{\"id\":\"sandbox\",\"gameVersion\":\"\",\"agreements\":[],\"modalConfig\":{\"modalVisible\":false}}";
  public final Map<String, String> privacyInfo = new ConcurrentHashMap<>();

  private final List<Agent> awaitingInit = new ArrayList<>();
  private volatile String gameVersion = "";

  private GameActivity(File filesDir) {
    super(filesDir);
  }

  /** Makes a new current activity, and tells the hub that its agents can be linked. */
  public static GameActivity launch(String filesDir) {
    GameActivity activity = new GameActivity(new File(filesDir));
    Player.currentActivity = activity;
    Player.sendMessage(HUB, "recvAndroidAgentCreated", "");
    return activity;
  }

  public static String getAndroidID() {
    return androidId;
  }

  /** Null for a name of no known role. */
  public Agent getUnlinkAgent(String className) {
    Agent agent = newAgent(className);
    if (agent != null)
      awaitingInit.add(agent);
    return agent;
  }

  private Agent newAgent(String className) {
    if (className.equals(GooglePlaySpecialAgent.class.getName()))
      return new GooglePlaySpecialAgent(this);
    if (className.equals(GooglePlayPayAgent.class.getName()))
      return new GooglePlayPayAgent();
    if (className.endsWith("SpecialAgent"))
      return new SpecialAgent(this);
    if (className.endsWith("AccountAgent"))
      return new AccountAgent();
    if (className.endsWith("PayAgent"))
      return new PayAgent();
    return className.endsWith("AdAgent") ? new AdAgent() : null;
  }

  /** The SDKs start on the UI thread, as real ones do, so their reports come later. */
  public void callInitSdk() {
    Journal.note("callInitSdk");
    for (Agent agent : awaitingInit) runOnUiThread(agent::initSdk);
    awaitingInit.clear();
  }

  public void callEnterServer(String userInfo) {
    Journal.note("callEnterServer", userInfo);
  }

  public void callCreateRole(String userInfo) {
    Journal.note("callCreateRole", userInfo);
  }

  public void callEnterGame(String userInfo) {
    Journal.note("callEnterGame", userInfo);
  }

  public void callRoleLevelUp(String userInfo) {
    Journal.note("callRoleLevelUp", userInfo);
  }

  public String callGetChannelId() {
    return channelId;
  }

  public String callGetChannelTag() {
    return channelTag;
  }

  public String callGetProduct() {
    return product;
  }

  public void callSetGameVersion(String version) {
    gameVersion = version;
  }

  public String callGetGameVersion() {
    return gameVersion;
  }

  public String callGetOldHistoryOrderList() {
    return "[]";
  }

  public void callShowPrivacy() {
    Journal.note("callShowPrivacy");
  }

  public String callGetPrivacyJsonInfo(String key) {
    return privacyInfo.get(key);
  }

  public String callGetProtocolsJson() {
    return protocolsJson;
  }

  public void callInitAudioFocusAgent() {
    Journal.note("callInitAudioFocusAgent");
  }

  /** No other app competes for the sound. */
  public boolean callRequestAudioFocus() {
    Player.sendMessage(HUB, "recvAudioFocusResult", "gain");
    return true;
  }

  public void callAbandonAudioFocus() {
    Journal.note("callAbandonAudioFocus");
  }

  public boolean callCanShowExitDialog() {
    return true;
  }

  public void showExitDialog(String extra) {
    Journal.note("showExitDialog", extra);
  }

  public void toast(String message) {
    Journal.note("toast", message);
  }
}
