// Every method the tweak adds to a host class and every hook that replaces one, with the slot in
// which a replacement keeps the host's previous implementation.
//
// Each function has the exact C++ type of the host method it stands beside (the runtime checks
// it): the receiver as Object*, the selector, then the method's own arguments. A slot is filled by
// the replacement itself, at load, before its hook can run, and never changes afterwards; a slot
// that stays empty means the host had no such method, and its hook is never called.
//
// The table that installs them, in its order, is in HookTable.cpp.
#pragma once

#include "runtime/Runtime.h"
#include "uikit/Geometry.h"

// --- SBIconProgressView: the lookups (DownloadLookups.cpp) ---------------------------------------
id progressViewCurrentIconView(Object* self, SEL sel);
id progressViewCurrentDownload(Object* self, SEL sel);

// --- SBIconProgressView: the overlay and the host's drawing (IconProgressOverlay.cpp) ------------
id progressViewInitWithFrame(Object* self, SEL sel, CGRect frame);
extern id (*previousProgressViewInitWithFrame)(Object*, SEL, CGRect);
void progressViewUpdateFractionTransition(Object* self, SEL sel, bool animated);
extern void (*previousProgressViewUpdateFractionTransition)(Object*, SEL, bool);
void progressViewDrawPause(Object* self, SEL sel, CGPoint center);
extern void (*previousProgressViewDrawPause)(Object*, SEL, CGPoint);
void progressViewDrawIncomingCircle(Object* self, SEL sel, CGPoint center);
extern void (*previousProgressViewDrawIncomingCircle)(Object*, SEL, CGPoint);
void progressViewDrawOutgoingCircle(Object* self, SEL sel, CGPoint center);
extern void (*previousProgressViewDrawOutgoingCircle)(Object*, SEL, CGPoint);
void progressViewDrawPie(Object* self, SEL sel, CGPoint center);
extern void (*previousProgressViewDrawPie)(Object*, SEL, CGPoint);

// --- SBFolderIconView: the lookups (DownloadLookups.cpp) -----------------------------------------
id folderIconViewCurrentDownload(Object* self, SEL sel);
id folderIconViewCurrentApplication(Object* self, SEL sel);

// --- SBApplicationPlaceholder (PlaceholderHooks.cpp) ---------------------------------------------
void placeholderProgressChanged(Object* self, SEL sel);
extern void (*previousPlaceholderProgressChanged)(Object*, SEL);

// --- SBIconView (PlaceholderHooks.cpp, DownloadLookups.cpp) --------------------------------------
id iconViewInitWithDefaultSize(Object* self, SEL sel);
extern id (*previousIconViewInitWithDefaultSize)(Object*, SEL);
id iconViewCurrentDownload(Object* self, SEL sel);
id iconViewCurrentApplication(Object* self, SEL sel);

// --- SBIconView: the double tap that opens the information alert (DownloadInfoAlert.cpp) ---------
void iconViewTouchesEnded(Object* self, SEL sel, id touches, id event);
extern void (*previousIconViewTouchesEnded)(Object*, SEL, id, id);

// --- AlarmViewController: the time left on alarm rows (AlarmTimeLeft.cpp) ------------------------
id alarmCellForRow(Object* self, SEL sel, id tableView, id indexPath);
extern id (*previousAlarmCellForRow)(Object*, SEL, id, id);
void alarmWillDisplayCell(Object* self, SEL sel, id tableView, id cell, id indexPath);
extern void (*previousAlarmWillDisplayCell)(Object*, SEL, id, id, id);
