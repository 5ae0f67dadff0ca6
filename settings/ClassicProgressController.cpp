// The pane of the classic progress bar: the thin bar under a downloading icon: the rows of "ClassicProgressSettings".
#include "AccentListController.h"

using ClassicProgressController = AccentListController<"ClassicProgressController", "ClassicProgressSettings">;
ZK_REGISTER_CLASS(ClassicProgressController)
