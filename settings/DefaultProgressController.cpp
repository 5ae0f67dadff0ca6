// The pane of the system's own progress drawing, kept or hidden: the rows of "DefaultProgressSettings".
#include "AccentListController.h"

using DefaultProgressController = AccentListController<"DefaultProgressController", "DefaultProgressSettings">;
ZK_REGISTER_CLASS(DefaultProgressController)
