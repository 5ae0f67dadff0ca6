#include "TweakSettings.h"

#include "PrefsFileFixture.h"
#include "foundation/KeyedArchive.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

class TweakSettingsConcurrencyTest : public PrefsFileFixture {};

// One thread reloads while others read every field, the colour included, and use what they read:
// each value must be one a load wrote, and a colour must stay alive while its reader uses it
// (ThreadSanitizer and AddressSanitizer see any race or early free).
TEST_F(TweakSettingsConcurrencyTest, ReadersSeeWholeValuesWhileSettingsReload) {
  const NSDictionary::Storage first = {
      {"isEnabled", NSNumber::withBool(false)},
      {"progressTintColor", NSNumber::withInteger(7)},
      {"alertColor", NSKeyedArchiver::archivedDataWithRootObject(UIColor::colorWithRed(0.25f, 0.5f, 0.75f, 1))},
      {"alertAlpha", NSNumber::withDouble(0.25)},
      {"isAutoDismissAfterComplete", NSNumber::withBool(false)},
  };
  const NSDictionary::Storage second = {
      {"progressTintColor", NSNumber::withInteger(-3)},
      {"alertColor", NSKeyedArchiver::archivedDataWithRootObject(UIColor::colorWithRed(1, 0, 0, 1))},
      {"progressBarStyle", NSNumber::withInteger(2)},
  };
  writePrefs(first, PlistFormat::Binary);
  LoadSettings();

  std::atomic<bool> done{false};
  std::atomic<int> faults{0};
  std::atomic<long> colorsRead{0};
  std::atomic<long> otherFields{0};
  auto reader = [&] {
    const TweakSettings& s = settings();
    while (!done.load()) {
      // Every field is read; the ones the two files set are also checked.
      const bool booleans[] = {s.isEnabled,          s.isAutoDismissAfterComplete, s.isSixStyleProgress,
                               s.isPercentOnIcon,    s.isDefaultStyleProgress,     s.isAlarmEta,
                               s.isIconDoubleTap,    s.isIconOnAlert,              s.isAppStoreDownloadButton};
      const std::int32_t integers[] = {s.percentOnIconTintColor, s.alarmEtaStyle, s.percentOnIconStyle,
                                       s.alertStyle, s.alertTextColor, s.alertSelected};
      long sum = 0;
      for (bool b : booleans) sum += b;
      for (std::int32_t i : integers) sum += i;
      otherFields += sum;
      const std::int32_t tint = s.progressTintColor;
      const std::int32_t bar = s.progressBarStyle;
      const float alpha = s.alertAlpha;
      if (tint != 7 && tint != -3) ++faults;
      if (bar != 0 && bar != 2) ++faults;
      if (alpha != 0.25f && alpha != 0.65f) ++faults;

      const UIColorRef color = s.alertColor.load();
      if (!color) {
        ++faults;
        continue;
      }
      const std::string text = color->describe();
      if (text != "0.250,0.500,0.750,1.000" && text != "1.000,0.000,0.000,1.000") ++faults;
      ++colorsRead;
    }
  };

  std::vector<std::thread> readers;
  for (int i = 0; i < 3; ++i) readers.emplace_back(reader);
  for (int round = 0; round < 300; ++round) {
    writePrefs(round % 2 ? first : second, round % 3 ? PlistFormat::Binary : PlistFormat::XML);
    LoadSettings();
  }
  done = true;
  for (std::thread& t : readers) t.join();

  EXPECT_EQ(faults.load(), 0);
  EXPECT_GT(colorsRead.load(), 0);
}

}  // namespace
