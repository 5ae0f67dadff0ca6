/*
 * Turns command words into calls on a SpringBoardModel and reads that model back as text lines.
 * handleCommand picks a handler by the first word, and the handler checks its arguments before it
 * touches the model or an alert, so a malformed command changes nothing. Refusals by the model
 * come back through an error string that becomes the failure text. dump walks the model's
 * elements, then adds the top alert, opened URLs and new taps. The model exists only between start
 * and stop; outside that span commands fail and dump returns no lines.
 */
#include "springboard/SpringBoardApp.h"

#include "common/Words.h"
#include "components/ThemedAlertView.h"
#include "host/AlertLines.h"
#include "host/DumpFormat.h"
#include "uikit/UILabel.h"

using zk::device::CommandResult;
using zk::device::DumpLine;
using zk::device::dumpColor;
using zk::device::dumpFixed;

ZK_REGISTER_HOST_APP("springboard", SpringBoardApp)

namespace {

CommandResult usage(const std::string& form) { return CommandResult::failure("usage: " + form); }

// key=value words after the fixed ones.
struct Options {
  // Complete only while error is empty; a parse that fails leaves the options read up to then.
  std::map<std::string, std::string> values;
  std::string error;
};
// Reads words from index first on and stops at the first bad one. Callers must look at error
// before values, since a refused word and a repeated key are reported only there.
Options parseOptions(const std::vector<std::string>& words, std::size_t first, const std::vector<std::string>& allowed) {
  Options out;
  for (std::size_t i = first; i < words.size(); ++i) {
    const auto eq = words[i].find('=');
    const std::string key = eq == std::string::npos ? words[i] : words[i].substr(0, eq);
    if (eq == std::string::npos || std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
      out.error = "unexpected " + zk::device::quoteWord(words[i]) + " (options: " + zk::device::joinDumpItems(allowed, "=, ") + "=)";
      return out;
    }
    if (out.values.count(key)) {
      out.error = key + "= is given twice";
      return out;
    }
    // The split is at the first equals sign, so folder=A=B gives the key folder and the value A=B,
    // and folder= gives an empty value.
    out.values[key] = words[i].substr(eq + 1);
  }
  return out;
}

// Zero passes because a download may stand at 0 bytes. A TOTAL of 0 also gets through here and is
// refused later by startDownload.
std::optional<std::int64_t> byteCount(const std::string& word) {
  auto n = zk::device::parseInteger(word);
  if (!n || *n < 0) return std::nullopt;
  return *n;
}

// What the overlay put into a progress view, found by class name as anything outside the
// library that made it would find it.
void addOverlay(DumpLine& line, const SBIconProgressView& progress) {
  const Class labelClass = objc_getClass("UILabel");
  const std::pair<const char*, const char*> indicatorKinds[] = {
      {"UIProgressView", "bar"}, {"RingProgressView", "ring"}, {"StripedProgressBar", "stripe"}};
  id label, indicator;
  std::string kind = "none";
  for (const auto& sub : progress.subviews()) {
    // The first match wins for the label and for the indicator, so later subviews of the same
    // kinds do not change the line.
    if (!label && isKindOfClass(sub, labelClass)) label = sub;
    for (const auto& [className, word] : indicatorKinds)
      if (!indicator && isKindOfClass(sub, objc_getClass(className))) {
        indicator = sub;
        kind = word;
      }
  }
  const auto text = label ? stringOf(send<id>(label, "text"_sel)) : std::nullopt;
  line.string("label", text.value_or(""))
      .yesNo("label-shown", label && !send<bool>(label, "isHidden"_sel))
      .field("label-color", label ? dumpColor(send<id>(label, "textColor"_sel)) : "none")
      .field("indicator", kind);
  // The bar names its color differently from the ring and the stripe, so the selector depends on
  // the kind found above. The result is printed only when there is an indicator.
  id color = kind == "bar" ? send<id>(indicator, "progressTintColor"_sel) : send<id>(indicator, "primaryColor"_sel);
  line.field("indicator-color", indicator ? dumpColor(color) : "none")
      .field("progress", dumpFixed(indicator ? send<float>(indicator, "progress"_sel) : progress.fraction()))
      .field("host-drawing", progress.lastDrawing().empty() ? "none" : zk::device::joinDumpItems(progress.lastDrawing(), ","));
}

}  // namespace

void SpringBoardApp::start() {
  // Call stop before starting again: the assignment builds the new model before it destroys the
  // old one, and both would then be registered with the shared download manager for a while.
  model_ = std::make_unique<SpringBoardModel>();
  openedURLs_.skipOpenedSoFar();
}

void SpringBoardApp::stop() { model_.reset(); }

CommandResult SpringBoardApp::handleCommand(const std::vector<std::string>& words) {
  // app, download and tap use model_ without testing it, so this check has to come before the
  // dispatch.
  if (!model_) return CommandResult::failure("the home screen has not started");
  if (words.empty()) return CommandResult::failure("empty command");
  if (words[0] == "app") return app(words);
  if (words[0] == "download") return download(words);
  if (words[0] == "tap") return tap(words);
  if (words[0] == "alert") return alert(words);
  return CommandResult::failure("unknown command " + zk::device::quoteWord(words[0]));
}

CommandResult SpringBoardApp::app(const std::vector<std::string>& words) {
  const char* form = "app install ID \"NAME\" [folder=\"NAME\"]";
  if (words.size() < 4 || words[1] != "install") return usage(form);
  auto options = parseOptions(words, 4, {"folder"});
  if (!options.error.empty()) return CommandResult::failure(options.error);
  std::string error;
  // Without folder= the lookup yields an empty string, which the model takes as the top level of
  // the home screen.
  if (!model_->installApp(words[2], words[3], options.values["folder"], &error)) return CommandResult::failure(error);
  return CommandResult::success();
}

CommandResult SpringBoardApp::download(const std::vector<std::string>& words) {
  const std::string verb = words.size() > 1 ? words[1] : "";
  std::string error;
  bool done = false;
  if (verb == "start") {
    const char* form =
        "download start ID \"NAME\" TOTAL [developer=\"...\"] [item=N] [artwork=URL] [folder=\"NAME\"]";
    if (words.size() < 5) return usage(form);
    auto total = byteCount(words[4]);
    if (!total) return CommandResult::failure("TOTAL takes a byte count, not " + zk::device::quoteWord(words[4]));
    auto options = parseOptions(words, 5, {"developer", "item", "artwork", "folder"});
    if (!options.error.empty()) return CommandResult::failure(options.error);
    DownloadRequest request;
    request.bundleID = words[2];
    request.name = words[3];
    request.bytesTotal = *total;
    // The count tests keep an option that was left out apart from one given empty: developer=
    // still puts an empty artist entry into the store dictionary, while no developer option leaves
    // the entry out.
    if (options.values.count("developer")) request.developer = options.values["developer"];
    if (options.values.count("artwork")) request.artworkURL = options.values["artwork"];
    if (options.values.count("folder")) request.folder = options.values["folder"];
    if (options.values.count("item")) {
      auto item = zk::device::parseInteger(options.values["item"]);
      if (!item || *item < 0) return CommandResult::failure("item= takes a store item number");
      request.itemId = *item;
    }
    done = model_->startDownload(request, &error);
  } else if (verb == "progress") {
    if (words.size() != 4) return usage("download progress ID BYTES");
    auto bytes = byteCount(words[3]);
    if (!bytes) return CommandResult::failure("BYTES takes a byte count, not " + zk::device::quoteWord(words[3]));
    done = model_->setDownloadedBytes(words[2], *bytes, &error);
  } else if (verb == "state") {
    if (words.size() != 4) return usage("download state ID downloading|installing|paused");
    // Only these three states can be set by word. Finishing and cancelling have verbs of their own
    // because they also replace or remove the app.
    std::optional<DownloadState> state;
    if (words[3] == "downloading") state = DownloadState::Downloading;
    else if (words[3] == "installing") state = DownloadState::Installing;
    else if (words[3] == "paused") state = DownloadState::Paused;
    else return usage("download state ID downloading|installing|paused");
    done = model_->setDownloadState(words[2], *state, &error);
  } else if (verb == "finish" || verb == "cancel") {
    if (words.size() != 3) return usage("download " + verb + " ID");
    done = verb == "finish" ? model_->finishDownload(words[2], &error) : model_->cancelDownload(words[2], &error);
  } else {
    return usage("download start|progress|state|finish|cancel ID ...");
  }
  return done ? CommandResult::success() : CommandResult::failure(error);
}

CommandResult SpringBoardApp::tap(const std::vector<std::string>& words) {
  if (words.size() != 3) return usage("tap ID COUNT");
  auto count = zk::device::parseInteger(words[2]);
  // The range is checked while the number is still signed; a negative count cast to NSUInteger
  // would turn into a huge one.
  if (!count || *count < 1 || *count > 100) return CommandResult::failure("COUNT takes a tap count from 1 to 100");
  std::string error;
  if (!model_->tap(words[1], static_cast<NSUInteger>(*count), &error)) return CommandResult::failure(error);
  return CommandResult::success();
}

CommandResult SpringBoardApp::alert(const std::vector<std::string>& words) {
  if (words.size() != 3 || words[1] != "button") return usage("alert button INDEX");
  auto index = zk::device::parseInteger(words[2]);
  if (!index) return usage("alert button INDEX");
  auto shown = ThemedAlertView::topAlert();
  if (!shown) return CommandResult::failure("no alert is shown");
  // The index range is not tested here. The alert decides, and a false result becomes the failure
  // text.
  if (!shown->tapButtonAtIndex(static_cast<NSInteger>(*index)))
    return CommandResult::failure("the alert has no button " + words[2] + " to tap");
  return CommandResult::success();
}

// Adds the taps this view has handled since the last dump. With three handled and a mark of 1, the
// taps at index 1 and 2 are written and the mark becomes 3.
void SpringBoardApp::dumpTaps(const std::string& key, const SBIconViewRef& view, std::vector<std::string>& taps) {
  if (!view) return;
  TapMark& mark = tapsDumped_[key];
  // A key can get a new view, for instance when an app is cancelled and installed again, or after
  // stop and start. The old count would then skip taps of the new view, so counting restarts at 0.
  // The mark holds its view weakly and so does not keep a removed icon alive.
  if (mark.view.lock() != view) mark = {view, 0};
  const auto& handled = view->handledTaps();
  for (std::size_t i = mark.dumped; i < handled.size(); ++i)
    taps.push_back(DumpLine("tap").word(key).field("count", std::to_string(handled[i])));
  mark.dumped = handled.size();
}

std::vector<std::string> SpringBoardApp::dump() {
  // Taps are gathered apart from the other lines so that they can follow them all, although they
  // are found during the same walk. Reading them moves the marks, so a second dump right after
  // this one does not repeat them.
  std::vector<std::string> lines, taps;
  if (!model_) return lines;
  for (const auto& element : model_->elements()) {
    if (element.kind == SpringBoardModel::Element::Kind::App) {
      DumpLine line("icon");
      line.word(element.key)
          .string("name", model_->displayName(element.key))
          .yesNo("downloading", model_->isDownloading(element.key));
      if (auto progress = model_->progressView(element.key)) addOverlay(line, *progress);
      if (!element.folder.empty()) line.string("folder", element.folder);
      lines.push_back(line);
      dumpTaps(element.key, model_->iconView(element.key), taps);
    } else {
      auto progress = model_->folderProgressView(element.key);
      DumpLine line("folder");
      // A folder has no download of its own; it counts as downloading while the model keeps a
      // progress view on it, which refreshFolder ties to the apps inside.
      line.string("name", element.key)
          .field("icons", std::to_string(model_->folderApps(element.key).size()))
          .yesNo("downloading", progress != nullptr);
      if (progress) addOverlay(line, *progress);
      lines.push_back(line);
      dumpTaps(element.key, model_->folderIconView(element.key), taps);
    }
  }
  if (auto shown = ThemedAlertView::topAlert()) lines.push_back(zk::device::themedAlertLine(*shown));
  for (auto& line : openedURLs_.take()) lines.push_back(std::move(line));
  lines.insert(lines.end(), taps.begin(), taps.end());
  return lines;
}
