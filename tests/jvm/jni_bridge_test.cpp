#include <thread>

#include <gmock/gmock.h>

#include "jvm/real_android.h"
#include "platform/scene/scene.h"
#include "support/rows.h"
#include "support/test_runtime.h"

namespace Tavimor::Android {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

class Jni : public testing::Test {
 protected:
  static constexpr std::string_view kListener = "com.tavimor.test.Probe$Listener";

  Testing::TestRuntime runtime;
  JavaBridge& java = Testing::UseRealAndroid();
  const JavaObject probe_class = java.FindClass("com.tavimor.test.Probe");
  const JavaObject probe = probe_class.New("first");
};

TEST_F(Jni, EmojiAndNulSurviveARoundTrip) {
  const std::string text = std::string("a\0b", 3) + "中😀";
  probe.Set("label", text);
  EXPECT_EQ(probe.Get<std::string>("label"), text);
  EXPECT_EQ(probe.CallStatic<int32_t>("lengthOf", text), 6);

  probe.Set("label", nullptr);
  EXPECT_EQ(probe.Get<std::optional<std::string>>("label"), std::nullopt);
}

TEST_F(Jni, TheArgumentsChooseTheOverload) {
  for (const auto& [argument, kind] :
       Testing::Rows<JavaValue, std::string>{{1, "int"},
                                             {int64_t{1}, "long"},
                                             {1.5F, "double"},
                                             {"text", "String"},
                                             {probe, "Probe"},
                                             {probe_class, "Object"},
                                             {std::vector<std::string>{"a"}, "String[]"}}) {
    EXPECT_EQ(probe_class.CallStatic<std::string>("kindOf", argument), kind);
  }
}

TEST_F(Jni, ReachesArraysStaticFieldsAndInheritedMembers) {
  EXPECT_THAT(probe_class.CallStatic<std::vector<int32_t>>("lengthsOf", std::vector<std::string>{"a", "bcd"},
                                                           std::vector<int32_t>{10, -20}),
              ElementsAre(11, -17));
  probe_class.SetStatic("counter", int64_t{1} << 60);
  EXPECT_EQ(probe.GetStatic<int64_t>("counter"), int64_t{1} << 60);
  EXPECT_TRUE(probe.Get<bool>("inherited"));
  EXPECT_THAT(probe.Call<std::string>("toString"), HasSubstr("Probe@"));
}

TEST_F(Jni, EveryFailureIsAnErrorThatNamesItsCause) {
  for (const auto& [call, message] : Testing::Rows<std::function<void()>, std::string>{
           {[&] { probe.Call("fail", "boom"); }, "java.lang.IllegalStateException: boom"},
           {[&] { java.FindClass("com.example.Gone"); }, "java.lang.ClassNotFoundException: com.example.Gone"},
           {[&] { probe.Call("missing"); }, "NoSuchMethodError: com.tavimor.test.Probe has no non-static missing"},
           {[&] { probe.Call("fail", 5); }, "NoSuchMethodError"},
           {[&] { probe.Call("notify", probe); }, "NoSuchMethodError"},
           {[&] { probe_class.Call("fail", "boom"); }, "NoSuchMethodError"},
           {[&] { probe.Set("label", true); }, "NoSuchFieldError"},
           {[&] { probe.Get<int32_t>("label"); }, "ClassCastException"},
           {[&] { JavaObject().Call("run"); }, "NullPointerException: run"}}) {
    EXPECT_THAT(call, ThrowsMessage<JavaError>(HasSubstr(message)));
  }
  EXPECT_EQ(probe.Get<std::string>("label"), "first");
}

TEST_F(Jni, AWorkerThreadFindsTheAppsClassesAndLeavesDetached) {
  std::thread([&] {
    EXPECT_EQ(java.FindClass("com.tavimor.test.Probe").New("second").Get<std::string>("label"), "second");
    {
      const ThreadAttachment attachment;
      probe.Set("label", "from the worker");
      EXPECT_FALSE(java.AttachCurrentThread());
    }
    EXPECT_TRUE(java.AttachCurrentThread());
    java.DetachCurrentThread();
  }).join();
  EXPECT_EQ(probe.Get<std::string>("label"), "from the worker");
}

TEST_F(Jni, AHundredThousandCallsLeakNoReference) {
  auto kept = probe.Call<JavaValue>("exchange", "kept");
  for (int call = 0; call < 100'000; ++call) probe.Call<JavaValue>("exchange", "text");
  for (int call = 0; call < 100; ++call) EXPECT_THROW(probe.Call("fail", "boom"), JavaError);

  EXPECT_EQ(probe.Call<int64_t>("survivors"), 1);
  kept = nullptr;
  EXPECT_EQ(probe.Call<int64_t>("survivors"), 0);
}

TEST_F(Jni, AProxyCallsItsListenerAndThrowsItsErrorsIntoJava) {
  std::string heard;
  probe.Call("notify", java.NewProxy(kListener, [&](std::string_view method, const JavaValue::Array& arguments) {
    heard = fmt::format("{} {} {} {}", method, arguments[0].As<std::string>(), arguments[1].As<int32_t>(),
                        arguments[2].As<JavaObject>().Get<std::string>("label"));
  }));
  EXPECT_EQ(heard, "onEvent first 7 first");

  const JavaObject failing = java.NewProxy(kListener, [](auto, auto) { throw FormatError("坏了"); });
  EXPECT_THAT([&] { probe.Call("notify", failing); }, ThrowsMessage<JavaError>(HasSubstr("坏了")));
}

struct Receiver : Component {
  Receiver() { Accept("recvText", &Receiver::recvText); }
  void recvText(const std::string& text) { texts.push_back(text); }

  std::vector<std::string> texts;
};

TEST_F(Jni, AMessageFromAJavaThreadArrivesInTheNextFrame) {
  const auto receiver = Node::Create("Hub")->Add<Receiver>();
  probe.CallStatic("sendFromAThread", "Hub", "recvText", "😀");
  EXPECT_THAT(receiver->texts, testing::IsEmpty());
  runtime.Frame();
  EXPECT_THAT(receiver->texts, ElementsAre("😀"));
}

TEST_F(Jni, AListenerGoesWithItsProxyOrItsRuntime) {
  const auto calls = std::make_shared<int>(0);
  java.NewProxy(kListener, [calls](auto, auto) { ++*calls; });
  probe.Call("survivors");  // collects garbage
  const JavaObject held = java.NewProxy(kListener, [calls](auto, auto) { ++*calls; });
  EXPECT_EQ(calls.use_count(), 2);

  runtime.Shutdown();
  probe.Call("notify", held);
  probe.CallStatic("sendFromAThread", "Hub", "recvLate", "");
  EXPECT_EQ(*calls, 0);
  EXPECT_EQ(calls.use_count(), 1);
}

}  // namespace
}  // namespace Tavimor::Android
