// The pane of the download information alert that a double tap opens: the rows of "DoubleTapSettings".
#include "AccentListController.h"

using DoubleTapController = AccentListController<"DoubleTapController", "DoubleTapSettings">;
ZK_REGISTER_CLASS(DoubleTapController)
