// The pane of the label on a downloading icon: the rows of "LabelOnIconSettings".
#include "AccentListController.h"

using LabelOnIconController = AccentListController<"LabelOnIconController", "LabelOnIconSettings">;
ZK_REGISTER_CLASS(LabelOnIconController)
