// The tweak's work on the home screen against its floors: one overlay tick over N running
// downloads against the walks a tick has to make; one second of a home screen with N overlays
// (their ticks, and the layout and display passes their labels ask for) against the ticks alone,
// and the same second's run loop and passes without the ticks against the writes alone; and a reload of the preference file with all 19 keys, from XML and from binary, against the
// file's read alone.
#include "BenchSupport.h"
#include "IconProgressOverlay.h"
#include "Tweak.h"
#include "TweakSettings.h"
#include "common/Prefs.h"
#include "foundation/DeviceFiles.h"
#include "foundation/KeyedArchive.h"
#include "foundation/PropertyList.h"
#include "foundation/RunLoop.h"
#include "springboard/SpringBoardModel.h"
#include "uikit/UILabel.h"
#include "uikit/UIWindow.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr NSTimeInterval kStart = 432639660;

// One device root, clock and main thread for the whole program, and the tweak loaded once.
void setUpProcess() {
  static const bool done = [] {
    char pattern[] = "/tmp/zk-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    static const std::string root = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(root, ignored);
    });
    DeviceRoot::set(root);
    NSFileManager::defaultManager()->createDirectoryAtPath("/var/mobile/Library/Preferences");
    static auto clock = useVirtualClock(kStart);
    setMainThreadToCurrent();
    InitializeTweak();
    return true;
  }();
  (void)done;
}

std::string appID(long i) {
  char text[48];
  std::snprintf(text, sizeof text, "com.example.downloading.app%04ld", i);
  return text;
}

// A visible window stays in the application's list until it is hidden, and with it every view
// and overlay of its home screen, whose timers would go on ticking in the next benchmark's seconds.
struct HideWindowFirst {
  void operator()(SpringBoardModel* model) const {
    model->window()->setHidden(true);
    delete model;
  }
};
using HomeScreen = std::unique_ptr<SpringBoardModel, HideWindowFirst>;

// A home screen with `count` running downloads, each a quarter done.
HomeScreen homeScreenWith(long count) {
  setUpProcess();
  HomeScreen model(new SpringBoardModel);
  for (long i = 0; i < count; ++i) {
    DownloadRequest request;
    request.bundleID = appID(i);
    request.name = "App " + std::to_string(i);
    request.bytesTotal = 48 << 20;
    if (!model->startDownload(request)) std::abort();
    model->setDownloadedBytes(request.bundleID, 12 << 20);
  }
  NSRunLoop::mainRunLoop().runUntilIdle();  // the overlays' timers start, the first passes run
  return model;
}

// --- One tick --------------------------------------------------------------------------------

// The tick of an overlay on the last download's icon, so that no walk can stop early.
void BM_OverlayTick(benchmark::State& state) {
  const auto model = homeScreenWith(state.range(0));
  const auto overlay = IconProgressOverlay::attach(model->progressView(appID(state.range(0) - 1)));
  for (auto _ : state) overlay->tick();
  NSRunLoop::mainRunLoop().runUntilIdle();
}

// What a tick has to do at least: five walks of the host's list of downloads, each asked of the
// manager afresh, with one message and one comparison of identifiers per element.
void BM_OverlayTickFloor(benchmark::State& state) {
  const auto model = homeScreenWith(state.range(0));
  const std::string wanted = appID(state.range(0) - 1);
  std::vector<std::string> identifiers;
  for (long i = 0; i < state.range(0); ++i) identifiers.push_back(appID(i));
  const Class manager = objc_getClass("SSDownloadManager");
  for (auto _ : state) {
    for (int walk = 0; walk < 5; ++walk) {
      const id list = send<id>(send<id>(manager, "softwareDownloadManager"_sel), "downloads"_sel);
      const auto& items = static_cast<const NSArray*>(list.get())->items();
      id found;
      for (std::size_t i = 0; i < items.size(); ++i) {
        const id metadata = send<id>(items[i], "metadata"_sel);
        if (identifiers[i] == wanted) found = metadata;
      }
      benchmark::DoNotOptimize(found);
    }
  }
}

// --- One second of the home screen -------------------------------------------------------------

// The views the passes entered in each second.
void reportPassVisits(benchmark::State& state, std::uint64_t before) {
  state.counters["visits"] = benchmark::Counter(static_cast<double>(UIView::passVisits() - before),
                                                benchmark::Counter::kAvgIterations);
}

// A second of the run loop: every overlay's timer fires once, and the passes its label asks for run.
void BM_HostSecond(benchmark::State& state) {
  const auto model = homeScreenWith(state.range(0));
  const std::uint64_t before = UIView::passVisits();
  for (auto _ : state) NSRunLoop::mainRunLoop().runFor(1.0);
  reportPassVisits(state, before);
}

// The ticks of that second alone, on overlays of their own, with no turn of the run loop.
void BM_HostSecondTicks(benchmark::State& state) {
  const auto model = homeScreenWith(state.range(0));
  std::vector<std::shared_ptr<IconProgressOverlay>> overlays;
  for (long i = 0; i < state.range(0); ++i) overlays.push_back(IconProgressOverlay::attach(model->progressView(appID(i))));
  for (auto _ : state) {
    for (const auto& overlay : overlays) overlay->tick();
    state.PauseTiming();
    NSRunLoop::mainRunLoop().runUntilIdle();  // the passes the ticks asked for, out of the figure
    state.ResumeTiming();
  }
}

// --- The same second without the ticks ---------------------------------------------------------

// A window laid out as the home screen's: an icon list of N icons, each an icon view over an
// image view over a progress view, which holds a label and a bar. Every second a timer per icon
// writes what a tick writes: the label's text (a display) and the bar's progress (a layout).
class IconListWindow {
 public:
  explicit IconListWindow(long count) : window_((setUpProcess(), UIWindow::make())) {
    const auto list = UIView::make(window_->bounds());
    window_->addSubview(list);
    for (long i = 0; i < count; ++i) {
      const auto icon = UIView::make(CGRectMake(0, 0, 60, 74));
      const auto image = UIView::make(CGRectMake(0, 0, 60, 60));
      const auto progress = UIView::make(CGRectMake(0, 0, 60, 60));
      labels_.push_back(UILabel::make(CGRectMake(0, 0, 62, 62)));
      bars_.push_back(UIView::make(CGRectMake(10, 55, 40, 2)));
      progress->addSubview(labels_.back());
      progress->addSubview(bars_.back());
      image->addSubview(progress);
      icon->addSubview(image);
      list->addSubview(icon);
    }
    window_->makeKeyAndVisible();
    NSRunLoop::mainRunLoop().runUntilIdle();  // the first passes
  }
  ~IconListWindow() {
    for (const auto& timer : timers_) timer->invalidate();
    window_->setHidden(true);
  }
  IconListWindow(const IconListWindow&) = delete;
  IconListWindow& operator=(const IconListWindow&) = delete;

  // What one tick writes on icon `i`.
  void write(std::size_t i) {
    ++writes_;
    labels_[i]->setText(std::to_string(writes_ % 100) + "%");
    bars_[i]->setNeedsLayout();
  }
  void startTimers() {
    for (std::size_t i = 0; i < labels_.size(); ++i)
      timers_.push_back(NSTimer::scheduledTimerWithTimeInterval(1.0, true, [this, i](NSTimer&) { write(i); }));
  }
  std::size_t count() const { return labels_.size(); }

 private:
  UIWindowRef window_;
  std::vector<UILabelRef> labels_;
  std::vector<UIViewRef> bars_;
  std::vector<NSTimerRef> timers_;
  long writes_ = 0;
};

// A second of the run loop whose N timers write as the ticks do, with the passes they ask for:
// what the run loop and the passes add to a host second, without the ticks' lookups.
void BM_HostSecondPasses(benchmark::State& state) {
  IconListWindow home(state.range(0));
  home.startTimers();
  const std::uint64_t before = UIView::passVisits();
  for (auto _ : state) NSRunLoop::mainRunLoop().runFor(1.0);
  reportPassVisits(state, before);
  state.SetComplexityN(state.range(0));
}

// The N writes of that second alone, with no turn of the run loop.
void BM_HostSecondWrites(benchmark::State& state) {
  IconListWindow home(state.range(0));
  for (auto _ : state) {
    for (std::size_t i = 0; i < home.count(); ++i) home.write(i);
    state.PauseTiming();
    NSRunLoop::mainRunLoop().runUntilIdle();  // the passes the writes asked for, out of the figure
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}

// --- A settings reload -----------------------------------------------------------------------

// Every key of the file, each with a value of its kind, the colour archived as the settings
// bundle archives it.
NSDictionaryRef fullPreferences() {
  NSDictionary::Storage entries;
  for (const auto& row : kSettingsTable<PlainSetting>) {
    switch (row.kind) {
      case SettingKind::Boolean:
        entries[row.key] = NSNumber::withBool(row.fallback == 0);
        break;
      case SettingKind::Integer:
        entries[row.key] = NSNumber::withInteger(2);
        break;
      case SettingKind::Opacity:
        entries[row.key] = NSNumber::withDouble(0.5);
        break;
      case SettingKind::Color:
        entries[row.key] = NSKeyedArchiver::archivedDataWithRootObject(UIColor::colorWithRed(0.25f, 0.5f, 0.75f, 0.5f));
        break;
    }
  }
  return NSDictionary::make(entries);
}

void writePreferences(PlistFormat format) {
  setUpProcess();
  const auto bytes = PlistSerialize(fullPreferences(), format);
  std::string error;
  if (!bytes || !NSFileManager::defaultManager()->writeAtomically(kPreferenceFilePath, *bytes, &error)) std::abort();
}

// LoadSettings as a settings notification runs it: read the file, decode it, fill the 19 fields.
void BM_SettingsReload(benchmark::State& state) {
  writePreferences(static_cast<PlistFormat>(state.range(0)));
  for (auto _ : state) LoadSettings();
}

// The floor: reading the file's bytes, with its checks, and nothing more.
void BM_SettingsFileRead(benchmark::State& state) {
  writePreferences(static_cast<PlistFormat>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(NSFileManager::defaultManager()->contentsAtPath(kPreferenceFilePath, kPropertyListFileLimit));
}

void formats(benchmark::internal::Benchmark* b) {
  b->ArgName("binary")->Arg(static_cast<long>(PlistFormat::XML))->Arg(static_cast<long>(PlistFormat::Binary));
}

}  // namespace

ZK_BENCHMARK(BM_OverlayTick)->Arg(10)->Arg(100)->Arg(1000);
ZK_BENCHMARK(BM_OverlayTickFloor)->Arg(10)->Arg(100)->Arg(1000);
ZK_BENCHMARK(BM_HostSecond)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);
ZK_BENCHMARK(BM_HostSecondTicks)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);
ZK_BENCHMARK(BM_HostSecondPasses)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity();
ZK_BENCHMARK(BM_HostSecondWrites)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity();
ZK_BENCHMARK(BM_SettingsReload)->Apply(formats);
ZK_BENCHMARK(BM_SettingsFileRead)->Apply(formats);
