// What a ready-made progress view shows besides its progress.
#pragma once

#include "uikit/UIKitDefines.h"

enum ProgressAction : NSInteger {
  ProgressActionNone = 0,     // the progress itself
  ProgressActionSuccess = 1,  // the completed state: the ring's check mark, the bar's green
};
