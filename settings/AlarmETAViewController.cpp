// The pane of the time left on the Clock app's alarm rows: the rows of "AlarmETASettings".
#include "AccentListController.h"

using AlarmETAViewController = AccentListController<"AlarmETAViewController", "AlarmETASettings">;
ZK_REGISTER_CLASS(AlarmETAViewController)
