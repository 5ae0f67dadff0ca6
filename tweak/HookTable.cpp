/*
 * Lists the tweak's hooks as one ordered table and installs them class by class. Each entry
 * carries its class and selector names and a pointer to an install function generated for that one
 * method. The installer walks the entries once, resolves a class when the name changes, and hands
 * class and selector to the entry's function. Null classes skip their entries, so the same table
 * serves processes that have only some of these classes.
 */
#include "HookTable.h"

#include "Hooks.h"

#include <cstring>

std::span<const HookEntry> hookTable() {
  // Built at the first call (the initialiser's), so no static initialiser of this library runs
  // before or after it.
  static const HookEntry table[] = {
      // The progress view over a downloading icon.
      addedMethod<&progressViewCurrentIconView>("SBIconProgressView", "currentIconView"),
      addedMethod<&progressViewCurrentDownload>("SBIconProgressView", "currentDownload"),
      replacedMethod<&progressViewInitWithFrame, &previousProgressViewInitWithFrame>("SBIconProgressView",
                                                                                      "initWithFrame:"),
      replacedMethod<&progressViewUpdateFractionTransition, &previousProgressViewUpdateFractionTransition>(
          "SBIconProgressView", "_updateFractionTransitionAnimated:"),
      replacedMethod<&progressViewDrawPause, &previousProgressViewDrawPause>("SBIconProgressView",
                                                                              "_drawPauseUIWithCenter:"),
      replacedMethod<&progressViewDrawIncomingCircle, &previousProgressViewDrawIncomingCircle>(
          "SBIconProgressView", "_drawIncomingCircleWithCenter:"),
      replacedMethod<&progressViewDrawOutgoingCircle, &previousProgressViewDrawOutgoingCircle>(
          "SBIconProgressView", "_drawOutgoingCircleWithCenter:"),
      replacedMethod<&progressViewDrawPie, &previousProgressViewDrawPie>("SBIconProgressView",
                                                                          "_drawPieWithCenter:"),
      // A folder's icon view.
      addedMethod<&folderIconViewCurrentDownload>("SBFolderIconView", "currentDownload"),
      addedMethod<&folderIconViewCurrentApplication>("SBFolderIconView", "currentApplication"),
      // The placeholder of an app being downloaded or installed.
      replacedMethod<&placeholderProgressChanged, &previousPlaceholderProgressChanged>("SBApplicationPlaceholder",
                                                                                        "_progressChanged"),
      // An icon view.
      replacedMethod<&iconViewInitWithDefaultSize, &previousIconViewInitWithDefaultSize>("SBIconView",
                                                                                          "initWithDefaultSize"),
      addedMethod<&iconViewCurrentDownload>("SBIconView", "currentDownload"),
      addedMethod<&iconViewCurrentApplication>("SBIconView", "currentApplication"),
      replacedMethod<&iconViewTouchesEnded, &previousIconViewTouchesEnded>("SBIconView", "touchesEnded:withEvent:"),
      // The Clock app's alarm list.
      replacedMethod<&alarmCellForRow, &previousAlarmCellForRow>("AlarmViewController",
                                                                 "tableView:cellForRowAtIndexPath:"),
      replacedMethod<&alarmWillDisplayCell, &previousAlarmWillDisplayCell>(
          "AlarmViewController", "tableView:willDisplayCell:forRowAtIndexPath:"),
  };
  // The span points into the static array, so it stays valid after the return, and its length
  // follows from the number of entries.
  return table;
}

// Keeps the last class name and its lookup result across iterations. The eight entries of
// SBIconProgressView, for instance, cost one objc_getClass call. Entries of a class placed apart
// would still install, at the price of another lookup.
void installHooks(std::span<const HookEntry> entries) {
  const char* currentName = nullptr;
  Class cls = nullptr;
  for (const HookEntry& entry : entries) {
    // Compares the text rather than the pointers, because equal string literals need not share an
    // address. The null test covers the first entry, when there is no name to compare yet.
    if (currentName == nullptr || std::strcmp(currentName, entry.className) != 0) {
      currentName = entry.className;
      // A failed lookup is remembered too: the name is already stored, so the class's remaining
      // entries skip without asking the runtime again.
      cls = objc_getClass(entry.className);
    }
    if (cls == nullptr) continue;  // this process has no such class: nothing of it is touched
    // Registering returns the selector even if nothing in the process has used that name before,
    // which an added method may need.
    entry.install(cls, sel_registerName(entry.selector));
  }
}
