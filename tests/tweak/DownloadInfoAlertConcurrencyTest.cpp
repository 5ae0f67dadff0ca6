#include "DownloadInfoAlertFakes.h"

#include "uikit/UIImageView.h"
#include "uikit/UIProgressView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

using namespace alertfakes;

namespace {

std::atomic<int> g_messagesOnMain{0}, g_messagesElsewhere{0}, g_barsOnMain{0}, g_barsElsewhere{0};
std::vector<ThemedAlertView::State> g_statesAtMessage;  // main thread only
void (*g_setMessage)(Object*, SEL, id) = nullptr;
void (*g_setProgress)(Object*, SEL, float, bool) = nullptr;

// The alert view's and the bar's setters, noting the thread each change comes from.
void probeSetMessage(Object* self, SEL sel, id message) {
  if (isMainThread()) {
    g_messagesOnMain++;
    g_statesAtMessage.push_back(static_cast<ThemedAlertView*>(self)->state());
  } else {
    g_messagesElsewhere++;
  }
  g_setMessage(self, sel, message);
}
void probeSetProgress(Object* self, SEL sel, float progress, bool animated) {
  (isMainThread() ? g_barsOnMain : g_barsElsewhere)++;
  g_setProgress(self, sel, progress, animated);
}

std::shared_ptr<UIProgressView> barOf(const std::shared_ptr<ThemedAlertView>& alert) {
  return alert->contentView()->firstSubviewOfType<UIProgressView>();
}

class AlertConcurrency : public AlertTest {
 protected:
  void SetUp() override {
    AlertTest::SetUp();
    // The probes go in once in a process (a second time they would probe themselves); what
    // they counted for an earlier test is cleared.
    static const bool probed = [] {
      MSHookMessageEx(ThemedAlertView::staticClass(), "setMessage:"_sel, &probeSetMessage, &g_setMessage);
      MSHookMessageEx(UIProgressView::staticClass(), "setProgress:animated:"_sel, &probeSetProgress, &g_setProgress);
      return true;
    }();
    (void)probed;
    for (auto* count : {&g_messagesOnMain, &g_messagesElsewhere, &g_barsOnMain, &g_barsElsewhere}) count->store(0);
    g_statesAtMessage.clear();
    IconView::destroyedOnMain = 0;
    IconView::destroyedElsewhere = 0;
  }
};

TEST_F(AlertConcurrency, TheFiguresRunOnTheGlobalQueueWhileTheMainThreadChangesTheDownload) {
  std::atomic<int> readsOnMain{0}, readsElsewhere{0};
  std::atomic<bool> changed{false};
  IconViewRef view;
  const auto download = makeDownload(
      {.fraction = 0.5, .done = 50, .total = 100, .startedAt = kStart - 10, .developer = "Pellworth Labs"});
  download->onBytesRead = [&] {
    if (isMainThread()) {
      readsOnMain++;
      return;
    }
    readsElsewhere++;
    if (changed.load()) return;
    // In the middle of the first step: the main thread changes the download and then takes it
    // out of the manager, while this step waits for it.
    dispatch_async(dispatch_get_main_queue(), [&] {
      download->done = 75;
      download->fraction = 0.75;
      view->setDownload(nullptr);
      changed = true;
      changed.notify_all();
    });
    changed.wait(false);
  };
  view = downloadingView(download);
  tap(view, 2);
  runFor(1);

  ASSERT_TRUE(changed.load());
  const auto alert = shownAlert();
  ASSERT_NE(alert, nullptr);
  // Every value is looked up anew: the developer is read after the download has gone.
  EXPECT_NE(alert->message().find("Developer: Unknown"), std::string::npos) << alert->message();
  EXPECT_FLOAT_EQ(barOf(alert)->progress(), 0);

  view->setDownload(download);
  runFor(2);
  EXPECT_NE(alert->message().find("Size: 75.00 Bytes/100.00 Bytes"), std::string::npos) << alert->message();
  EXPECT_FLOAT_EQ(barOf(alert)->progress(), 0.75f);
  EXPECT_EQ(readsOnMain.load(), 0);
  EXPECT_GE(readsElsewhere.load(), 3);
  EXPECT_EQ(g_messagesElsewhere.load(), 0);
  EXPECT_EQ(g_barsElsewhere.load(), 0);
  EXPECT_EQ(g_messagesOnMain.load(), 3);
  EXPECT_EQ(g_barsOnMain.load(), 3);
}

TEST_F(AlertConcurrency, TheArtworkIsReadOffTheMainThreadAndTheAlertBuiltOnItAfterwards) {
  const auto png = fixtureBytes("artwork-100x100.png");
  std::atomic<bool> readOnMain{false}, mainRanDuringTheRead{false}, alertBeforeTheReadEnded{false};
  setURLReader([&](const std::string&) -> std::optional<std::vector<std::uint8_t>> {
    if (isMainThread()) {
      readOnMain = true;
      return png;
    }
    // The home screen goes on while the network answers.
    dispatch_async(dispatch_get_main_queue(), [&] {
      alertBeforeTheReadEnded = !ThemedAlertView::visibleAlerts().empty();
      mainRanDuringTheRead = true;
      mainRanDuringTheRead.notify_all();
    });
    mainRanDuringTheRead.wait(false);
    return png;
  });

  tap(downloadingView(makeDownload({.total = 100, .thumbnailURL = kArtworkURL})), 2);

  EXPECT_FALSE(readOnMain.load());
  EXPECT_TRUE(mainRanDuringTheRead.load());
  EXPECT_FALSE(alertBeforeTheReadEnded.load());
  ASSERT_NE(shownAlert(), nullptr);
  const auto artwork = shownAlert()->contentView()->firstSubviewOfType<UIImageView>();
  ASSERT_NE(artwork, nullptr);
  EXPECT_NE(artwork->image(), nullptr);
}

TEST_F(AlertConcurrency, AStepUnderWayWhenTheAlertClosesDeliversHarmlesslyAndReleasesOnTheMainThread) {
  std::atomic<bool> closed{false}, holding{false};
  auto download = makeDownload({.fraction = 0.5, .done = 50, .total = 100, .startedAt = kStart - 10});
  download->onBytesRead = [&] {
    if (isMainThread() || holding.exchange(true)) return;
    // The user closes the alert while this step is under way; the step goes on once the close
    // has finished (its completion has run) and then hands its display step to a closed alert.
    dispatch_async(dispatch_get_main_queue(), [&] {
      ThemedAlertView::topAlert()->dismissWithClickedButtonIndex(0, false);
      dispatch_after(dispatch_time(DISPATCH_TIME_NOW, 0), dispatch_get_main_queue(), [&] {
        closed = true;
        closed.notify_all();
      });
    });
    closed.wait(false);
  };
  auto view = downloadingView(download);
  tap(view, 2);
  std::weak_ptr<ThemedAlertView> alert = shownAlert();
  std::weak_ptr<IconView> weakView = view;
  view.reset();  // from now on only the alert's parts hold the icon view
  runFor(1);

  ASSERT_TRUE(closed.load());
  EXPECT_EQ(g_statesAtMessage, std::vector<ThemedAlertView::State>{ThemedAlertView::State::Closed});
  runFor(3);
  EXPECT_EQ(g_messagesOnMain.load(), 1) << "no tick after the close";
  EXPECT_TRUE(alert.expired());
  EXPECT_TRUE(weakView.expired());
  EXPECT_EQ(IconView::destroyedOnMain.load(), 1);
  EXPECT_EQ(IconView::destroyedElsewhere.load(), 0);
}

}  // namespace
