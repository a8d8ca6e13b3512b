#pragma once
// The folders the program reads from and writes to by role:
//   Preferences  $XDG_CONFIG_HOME/kavlor (default ~/.config/kavlor), created
//                when missing; "Kavlor-Prefs" lives here
//   Temporary    the system's temporary folder ($TMPDIR, else /tmp)
//   Documents    the XDG documents folder, created when missing; falls back
//                to the home folder when it cannot be made
//   Resources    "Resources" beside the program's folder (bin/../Resources),
//                where "Kavlor Docs.pdf" is installed
// Each returns an absolute path without a trailing separator, or an empty
// string when no such folder can be formed.
#include <QString>

namespace standardfolders {
QString preferences();
QString temporary();
QString documents();
QString resources();
}
