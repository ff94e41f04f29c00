/*
 * Compares passing a string to a Java method through the bridge, which is given the method's name
 * on each call, with raw JNI calls that look the method up once beforehand.
 */
#include "bench.h"
#include "host/embedded_jvm.h"
#include "platform/android/jni_bridge.h"

namespace Tavimor::Bench {

Outcome JniCall() {
  constexpr int kCalls = 100'000;
  const std::string text = R"({"orderId":"9007199254740993","skuId":"gems_60"})";

  const Process process;
  JavaVM* vm = Sandbox::EmbeddedJvm(TAVIMOR_CLASS_PATH);
  const auto bridge = Android::MakeJniBridge(vm);
  const Android::JavaObject sink = bridge->FindClass("com.tavimor.bench.Sink").New();

  JNIEnv* env = nullptr;
  vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  const jmethodID take = env->GetMethodID(static_cast<jclass>(sink.RawClass()), "take", "(Ljava/lang/String;)V");

  const auto by_name = [&] {
    for (int call = 0; call < kCalls; ++call) sink.Call("take", text);
    // Checks the last of the calls, by reading back what the Java object kept.
    Require(sink.Get<std::string>("last") == text, "the text arrives");
  };
  const auto raw = [&, object = static_cast<jobject>(sink.RawObject())] {
    for (int call = 0; call < kCalls; ++call) {
      const jstring argument = env->NewStringUTF(text.c_str());
      env->CallVoidMethod(object, take, argument);
      Require(!env->ExceptionCheck(), "the raw call succeeds");
      // The loop does not return to Java, which would free local references, so 100,000 of them
      // would pile up in a round.
      env->DeleteLocalRef(argument);
    }
  };
  return Compare(by_name, raw, kCalls);
}

}  // namespace Tavimor::Bench
