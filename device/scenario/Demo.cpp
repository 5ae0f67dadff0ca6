/*
 * Keeps the demo as three scenario scripts in raw string literals and joins those that can run
 * into one script text. demoScript walks the part table in order, lets allBuilt compare each
 * part's hosts with the given ones and appends the scripts that pass, then a closing echo. Each
 * script starts by removing the preferences file and ends by stopping the hosts it booted, so a
 * part needs no earlier one to have run. Their commands are those of ScenarioRunner::execute, or
 * words it forwards to a running host.
 */
#include "scenario/Demo.h"

#include <algorithm>
#include <array>

namespace zk::device {

namespace {

// Sizes are in bytes: 50331648 is 48 * 1024 * 1024, so 12582912 is 25 percent, 25165824 is 50 and
// 37748736 is 75. Each progress step is followed by an advance before the dump, because the
// overlay follows the download by the second in virtual time. Edited preferences are announced
// with notify, and the download is started again after each respring.
const char* const kHomeScreenPart = R"scn(# The home screen.
echo "== The home screen starts; the injector loads Zentak into it"
prefs remove-file
boot springboard
libraries springboard
app install com.apple.mobilesafari "Safari"

echo "== An app starts downloading: 48 MB"
download start com.pellworth.mapspro "Maps Pro" 50331648 developer="Pellworth Labs" item=914563248
advance 1s
dump springboard
download progress com.pellworth.mapspro 12582912
advance 1s
dump springboard
download progress com.pellworth.mapspro 25165824
advance 1s
dump springboard

echo "== A double tap on the downloading icon opens the information alert"
tap com.pellworth.mapspro 2
dump springboard

echo "== Every second the alert's message and bar follow the download"
download progress com.pellworth.mapspro 31457280
advance 1s
dump springboard
download progress com.pellworth.mapspro 37748736
advance 1s
dump springboard

echo "== At 100 percent the alert closes by itself"
download progress com.pellworth.mapspro 50331648
advance 1s
advance 500ms
dump springboard

echo "== The settings change: a ring instead of the bar, and the time left on the label"
prefs set progressBarStyle int 1
prefs set percentOnIconStyle int 2
notify com.pellworth.Zentak.notify
download start com.pellworth.notes "Notes Plus" 8388608 developer="Pellworth Labs"
download progress com.pellworth.notes 2097152
advance 1s
dump springboard

echo "== Both downloads install and finish"
download state com.pellworth.mapspro installing
download progress com.pellworth.notes 8388608
download state com.pellworth.notes installing
advance 1s
dump springboard
download finish com.pellworth.mapspro
download finish com.pellworth.notes
advance 1s
dump springboard

echo "== Another download, with the settings as they were: the bar and the percent"
prefs remove-file
notify com.pellworth.Zentak.notify
download start com.pellworth.weather "Weather Now" 50331648 developer="Pellworth Labs"
download progress com.pellworth.weather 25165824
advance 1s
dump springboard

echo "== A striped bar in a random colour and no label: an icon already downloading keeps its look"
prefs set progressBarStyle int 2
prefs set progressTintColor int 38
prefs set isPercentOnIcon bool no
notify com.pellworth.Zentak.notify
download progress com.pellworth.weather 37748736
advance 1s
dump springboard

echo "== After a respring the home screen makes the downloading icon anew, with them"
respring
download start com.pellworth.weather "Weather Now" 50331648 developer="Pellworth Labs"
download progress com.pellworth.weather 37748736
advance 1s
dump springboard

echo "== The master switch goes off: the running home screen keeps the tweak until the next respring"
prefs set isEnabled bool no
notify com.pellworth.Zentak.notify
download progress com.pellworth.weather 41943040
advance 1s
dump springboard
respring
download start com.pellworth.weather "Weather Now" 50331648 developer="Pellworth Labs"
download progress com.pellworth.weather 41943040
advance 1s
dump springboard
prefs remove-file
stop springboard
)scn";

// The two dumps stand on either side of the switch to the 12-hour format, with one alarm on and
// one off, so both kinds of row appear in either format.
const char* const kClockPart = R"scn(# The Clock app.
echo "== The Clock app shows how long until each alarm rings"
prefs remove-file
boot mobiletimer
alarm add 07:30
alarm add 22:15 off
dump mobiletimer
clock format 12h
dump mobiletimer
stop mobiletimer
)scn";

// The expect lines make this part check itself: each searches the dump taken just before it, and a
// miss stops the script there. The text "00:00:" leaves the seconds open. The raw literal passes
// the \" escapes on unchanged, for the runner's word splitter to resolve. Row 2.1 is section 2,
// row 1, counted from 0.
const char* const kSettingsPart = R"scn(# The Settings app, beside the home screen and the Clock app.
echo "== The Settings app starts beside the home screen and the Clock app; Zentak has its entry"
prefs remove-file
boot springboard
boot mobiletimer
boot preferences
alarm add 07:30
dump preferences

echo "== An app downloads on the home screen, its label in percent"
download start com.pellworth.mapspro "Maps Pro" 50331648 developer="Pellworth Labs"
download progress com.pellworth.mapspro 12582912
advance 1s
dump springboard

echo "== The user opens Zentak: the root pane in the accent colour, with the share button"
settings open "Zentak"
dump preferences

echo "== On the Configuration screen the label shows the time left from the home screen's next second"
settings tap "Configuration"
settings segment 2.1 2
dump preferences
download progress com.pellworth.mapspro 25165824
advance 1s
dump springboard
expect "icon com.pellworth.mapspro name=\"Maps Pro\" downloading=yes label=\"00:00:"

echo "== The label colour becomes red: an icon that starts downloading now shows it at once"
settings tap "Label Color"
settings tap "Red"
dump preferences
download start com.pellworth.notes "Notes Plus" 8388608 developer="Pellworth Labs"
download progress com.pellworth.notes 2097152
advance 1s
dump springboard
expect "icon com.pellworth.notes name=\"Notes Plus\" downloading=yes label=\"00:00:"
expect "label-color=1.000,0.000,0.000,1.000"

echo "== Back on the root pane the user restarts the home screen: \"Respring?\", \"Yes\"; every icon takes the new look"
settings back
settings back
settings tap "Respring"
dump preferences
settings alert button 1
dump preferences
expect "shell \"killall backboardd\" status=0"
download start com.pellworth.mapspro "Maps Pro" 50331648 developer="Pellworth Labs"
download progress com.pellworth.mapspro 37748736
advance 1s
dump springboard
expect "icon com.pellworth.mapspro name=\"Maps Pro\" downloading=yes label=\"00:00:00\" label-shown=yes label-color=1.000,0.000,0.000,1.000"

echo "== The Clock app ran beside them, its alarm rows telling the time left"
dump mobiletimer
prefs remove-file
stop preferences
stop mobiletimer
stop springboard
)scn";

// A part runs when every host it names is built.
struct DemoPart {
  // Slots a part does not fill are null: {"springboard"} sets one and aggregate initialization
  // clears the other two.
  std::array<const char*, 3> hosts;
  const char* script;
};
// The order of the entries is the order in which the parts run.
constexpr DemoPart kParts[] = {
    {{"springboard"}, kHomeScreenPart},
    {{"mobiletimer"}, kClockPart},
    {{"preferences", "springboard", "mobiletimer"}, kSettingsPart},
};

// A null slot counts as built. With springboard and mobiletimer as hosts the first two parts pass,
// and the third fails on preferences.
bool allBuilt(const DemoPart& part, const std::vector<std::string>& hosts) {
  return std::all_of(part.hosts.begin(), part.hosts.end(), [&](const char* host) {
    return host == nullptr || std::find(hosts.begin(), hosts.end(), host) != hosts.end();
  });
}

}  // namespace

std::string demoScript(const std::vector<std::string>& hosts) {
  std::string script;
  for (const DemoPart& part : kParts) {
    // Each script ends with a newline, so the next one starts on a line of its own.
    if (allBuilt(part, hosts)) script += part.script;
  }
  // Without any part the text stays empty, so a caller can tell that there is nothing to run.
  return script.empty() ? script : script + "echo \"== The end\"\n";
}

}  // namespace zk::device
