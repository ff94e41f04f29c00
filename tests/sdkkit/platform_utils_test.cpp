/*
 * Tests the helpers between a game and its platform: bit and geometry arithmetic, region
 * detection, calls into Java, type lookup and camera pictures. Java calls go to a recorder that
 * gives prepared answers or throws; the tests then read the recorded arguments or play the
 * callbacks by hand. Failures that a helper turns into a plain result are checked through the
 * runtime's log.
 */
#include <numbers>

#include <gmock/gmock.h>
#include <png.h>

#include "sdkkit/files/file_util.h"
#include "sdkkit/util/area_detect_util.h"
#include "sdkkit/util/camera_capturer.h"
#include "sdkkit/util/math_util.h"
#include "sdkkit/util/native_util.h"
#include "sdkkit/util/reflection_util.h"
#include "support/rows.h"
#include "support/test_hub.h"

namespace ViviRor::Util {
namespace {

using namespace Testing;
using namespace MathUtil;
using Android::JavaObject;
using testing::ElementsAre;

TEST(MathUtil, CutsBitFieldsFromEitherEnd) {
  // The bounds of this function count from the highest bit: 12 to 32 drops the leading ABC and
  // keeps D1234.
  EXPECT_EQ(getIntegerSomeBit(0xABCD1234, 0, 8), 0xABU);
  EXPECT_EQ(getIntegerSomeBit(0xABCD1234, 12, 32), 0xD1234U);
  EXPECT_EQ(getIntegerSomeBit_FromLow(0xABCD1234, 4, 12), 0x23U);
  // Bounds in reverse order are accepted, and the full width of 32 gives the whole value.
  EXPECT_EQ(getIntegerSomeBit_FromLow(0xABCD1234, 32, 0), 0xABCD1234);
  EXPECT_EQ(getIntegerSomeBit64_FromLow(0x0123456789ABCDEF, 8, 48), 0x456789ABCDU);
  // The top 40 bits are 0x0123456789, of which the result keeps the lower 32.
  EXPECT_EQ(getUint64SomeBit(0x0123456789ABCDEF, 0, 40), 0x23456789U);

  int32_t mask = 0;
  // The index wraps at 32, so 63 sets bit 31.
  SetBit(mask, 63);
  EXPECT_TRUE(GetBit(mask, 31) && !GetBit(mask, 30));
}

TEST(MathUtil, TimeStampsCountLocalTime) {
  TestRuntime runtime;
  // From 1.5 ms, GetTimeNow rounds up to 2 and NowMillisecond cuts down to 1.
  runtime.Advance(1500us);
  EXPECT_EQ(GetTimeNow(), DateTime(2024, 3, 15, 12).ToUnixMilliseconds() + 2ULL);
  EXPECT_EQ(NowMillisecond(), DateTime(2024, 3, 15, 12).Ticks() / 10'000 + 1);
}

TEST(MathUtil, ATriangleHoldsItsOutlineButNotTheRestOfItsLines) {
  // The point (2, 2) lies on the slanted edge; (5, -1) and (-1, 5) lie on its line x + y = 4 but
  // past its ends. Each point is tried with the corners in both turning directions.
  for (auto [x, y, inside] : Rows<float, float, bool>{
           {1, 1, true}, {0, 0, true}, {2, 2, true}, {5, -1, false}, {-1, 5, false}, {-1, 0, false}, {3, 3, false}}) {
    EXPECT_EQ(IsPointInTriangle(x, y, 0, 0, 4, 0, 0, 4), inside) << x << ", " << y;
    EXPECT_EQ(IsPointInTriangle(x, y, 0, 0, 0, 4, 4, 0), inside) << x << ", " << y;
  }
  EXPECT_FALSE(IsPointInTriangle(3, 3, 4, 6, 1, 1, 2, 2));  // on the line of an edge, and within the bounding box
  // All corners lie on one line with the point, so the cross products are 0 and a test of signs
  // alone would accept it.
  EXPECT_FALSE(IsPointInTriangle(5, 0, 0, 0, 1, 0, 2, 0));
}

TEST(MathUtil, CirclesMeetSegmentsRectanglesAndSectors) {
  // The distance equals the radius here, and touching counts as meeting.
  EXPECT_TRUE(IsCircleIntersectLineSeg(2, 1, 1, 0, 0, 4, 0));
  EXPECT_FALSE(IsCircleIntersectLineSeg(5.5, 0, 1, 0, 0, 4, 0));
  // Both ends coincide, so the segment acts as a single point.
  EXPECT_TRUE(IsCircleIntersectLineSeg(1, 0, 1, 0, 0, 0, 0));
  EXPECT_FALSE(IsCircleIntersectLineSeg(2, 0, 1, 0, 0, 0, 0));

  EXPECT_TRUE(IsCircleIntersectRectangle(4.5, 0, 1, 0, 0, 4, 0, 0, 1));
  // Beside the corner (4, 1) the distance to the corner decides: offsets of 0.6 give 0.85, within
  // the radius, and offsets of 0.8 give 1.13, beyond it, though 0.8 on one axis alone would be
  // near enough.
  EXPECT_TRUE(IsCircleIntersectRectangle(4.6f, 1.6f, 1, 0, 0, 4, 0, 0, 1));
  EXPECT_FALSE(IsCircleIntersectRectangle(4.8f, 1.8f, 1, 0, 0, 4, 0, 0, 1));

  constexpr float kPi = std::numbers::pi_v<float>;
  // The sector starts at the origin, points to (10, 0) and opens by half of theta to each side. At
  // a right angle, (4, -5) is outside the edge at 45 degrees but only 0.71 away from it, so the
  // circle meets it, while (2, 5) is 2.12 away. At 270 degrees the edges stand at 135, which takes
  // in (0, 5) and leaves out (-5, 0).
  for (auto [x, y, theta, meets] : Rows<float, float, float, bool>{{5, 0, kPi / 2, true},
                                                                   {12, 0, kPi / 2, false},
                                                                   {4, -5, kPi / 2, true},
                                                                   {2, 5, kPi / 2, false},
                                                                   {0, 5, 1.5f * kPi, true},
                                                                   {-5, 0, 1.5f * kPi, false},
                                                                   {-5, 0, 2 * kPi, true},
                                                                   {-5, 0, 0, false}}) {
    EXPECT_EQ(IsCircleIntersectFan(x, y, 1, 0, 0, 10, 0, theta), meets) << x << ", " << y << " at " << theta;
  }
  EXPECT_NEAR(Vec2ToAngle(AngleToVec2(120)), 120, 1e-3);
}

TEST(AreaDetectUtil, EachStrategyTellsTheMainlandApart) {
  using namespace AreaDetectUtil;
  using Strategy = CountryDetectionStrategy;
  TestRuntime runtime;
  const RecordingAndroid android;
  // The default locale is an object that the recorder knows as "locale"; its country is set anew
  // for each row.
  android.Answer("java.util.Locale", "getDefault", android.Object("locale"));
  // The three strategies must agree on each row. The last row shows that a bare "zh" and a
  // lower-case "cn" do not count.
  for (const auto& [language, locale, country, china, mainland] :
       Rows<SystemLanguage, std::string, std::string, bool, bool>{
           {SystemLanguage::ChineseSimplified, "zh-CN", "CN", true, true},
           {SystemLanguage::ChineseTraditional, "zh-TW", "HK", true, false},
           {SystemLanguage::English, "zh", "cn", false, false}}) {
    runtime.Device().ChangeInfo([&](DeviceInfo& info) { info = {.Language = language, .Locale = locale}; });
    android.Answer("locale", "getCountry", country);
    for (const Strategy strategy : {Strategy::SystemLanguage, Strategy::CultureInfo, Strategy::Native}) {
      EXPECT_EQ(IsChina(strategy), china) << locale;
      EXPECT_EQ(IsChinaMainLand(strategy), mainland) << locale;
    }
  }
  EXPECT_TRUE(IsChinaMainLandByNativeIOS());
  // In both calls the flag decides against the country code.
  EXPECT_TRUE(Detect("US", true, ""));
  EXPECT_FALSE(Detect("CN", false, ""));
}

TEST(NativeUtil, AStoreCheckThatCannotBeMadeIsFalse) {
  TestRuntime runtime;
  const RecordingAndroid android;
  // A throwing method and, further down, a class that does not exist both end in false, but each
  // leaves its own message in the log.
  android.Throw("com.tavimor.sdk.agent.GooglePlaySpecialAgent", "isGooglePlayGamesInstalled", "broken");
  EXPECT_FALSE(NativeUtil::Inst().callIsGooglePlayGamesInstalled());
  EXPECT_TRUE(runtime.Log().Contains("[MT] Exception when calling isGooglePlayGamesInstalled: broken,"));

  android.RemoveClass("com.tavimor.sdk.agent.GooglePlaySpecialAgent");
  EXPECT_FALSE(NativeUtil::Inst().callIsGooglePlayServicesAvailable());
  EXPECT_TRUE(runtime.Log().Contains("class not found,api: isGooglePlayServicesAvailable"));
}

TEST(NativeUtil, ADateIsReportedOnceAndNeverAfterAFailureToOpen) {
  TestRuntime runtime;
  TestHub hub(runtime);
  int reports = 0;
  const auto open_and_pick_twice = [&] {
    NativeUtil::Inst().CallShowDatePicker([&](DateTime) { ++reports; }, DateTime(2024, 2, 29));
    // The dialog is built in a runnable posted to the UI thread, so the test must run it before
    // there is a listener to call.
    hub.Android().Calls("activity", "runOnUiThread").back().Arguments[0].As<JavaObject>().Call("run");
    const auto listener = hub.Android().Calls("android.app.DatePickerDialog", "<init>").back().Arguments[2];
    // Android counts months from 0, so 2 is March. The second pick repeats the callback and must
    // not be reported.
    for (const int day : {3, 4}) listener.As<JavaObject>().Call("onDateSet", nullptr, 2025, 2, day);
  };
  open_and_pick_twice();
  EXPECT_EQ(reports, 1);

  // The same steps are played after the failed post, and the count has to stay at 1.
  hub.Android().Throw("activity", "runOnUiThread", "finishing");
  open_and_pick_twice();
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(runtime.Log().Contains("[MT] Exception when calling ShowDatePickerAndoird: finishing"));
}

TEST(PermissionUtil, SendsTheNamesAsOneText) {
  using namespace PermissionUtil;
  TestRuntime runtime;
  const RecordingAndroid android;
  CheckPermissions({AndroidPermissions::CAMERA, AndroidPermissions::RECORD_AUDIO});
  EXPECT_THAT(android.Calls("com.tavimorsdk.sdkbridge.util.PermissionUtil"),
              ElementsAre(R"(checkPermissions("android.permission.CAMERA;android.permission.RECORD_AUDIO"))"));
  // An empty list is refused with an exception.
  EXPECT_THROW(CheckPermissions({}), ArgumentError);
}

TEST(ReflectionUtil, ListsEachMarkedClassOnceByItsFullName) {
  TestRuntime runtime;
  TestHub hub(runtime);
  std::vector<std::string> names;
  for (const auto& type : ReflectionUtil::GetAllTypesWithAttribute<Agent::BaseAdAgent>())
    names.push_back(type.FullName);
  EXPECT_THAT(names, ElementsAre("ViviRor.Agent.AndroidAdAgent", "ViviRor.Agent.EmptyAdAgent"));
}

/// Each camera appends its size to the bytes of the picture, which begin at the lower left.
class CountingRenderer : public Render::Renderer {
  void Draw(const Render::Camera& camera) override {
    // Bytes are kept per target, so their order is the order in which the cameras drew into it.
    drawn_[camera.Target.get()].push_back(static_cast<uint8_t>(camera.OrthographicSize));
  }
  void ReadPixels(const Render::RenderTarget* source, int, int, Render::Picture& picture) override {
    // Only as many bytes as were drawn are overwritten; the rest of the picture stays as it came.
    // The lookup throws if no camera drew into this target.
    std::ranges::copy(drawn_.at(source), picture.Pixels.begin());
  }

  std::map<const Render::RenderTarget*, std::vector<uint8_t>> drawn_;
};

TEST(CameraCapturer, DrawsTheCamerasInOrderAndSavesAnUprightPng) {
  TestRuntime runtime;
  runtime->Provide<Render::Renderer>(std::make_shared<CountingRenderer>());
  const std::vector cameras{Node::Create()->Add<Render::Camera>(), Node::Create()->Add<Render::Camera>()};
  // The first camera keeps its default size of 5, so the two leave different bytes.
  cameras[1]->OrthographicSize = 9;
  const auto path = runtime->Folders().Data / "shot.png";
  // The width of 1.9 is cut to 1, which makes a picture of 1 by 2 pixels with 3 bytes each.
  CameraCapturer::CaptureCameraAndSave(path, {.Width = 1.9f, .Height = 2}, cameras);
  // The capture must not leave its own target behind on the cameras.
  EXPECT_FALSE(cameras[0]->Target || cameras[1]->Target);

  const std::string png = FileUtil::ReadByte(path);
  png_image image{.version = PNG_IMAGE_VERSION};
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
  std::vector<uint8_t> rows_from_the_top(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rows_from_the_top.data(), 0, nullptr));
  // The 5 and 9 belong to the lower pixel. PNG rows run from the top, so the untouched upper pixel
  // comes first.
  EXPECT_THAT(rows_from_the_top, ElementsAre(0, 0, 0, 5, 9, 0));
}

}  // namespace
}  // namespace ViviRor::Util
