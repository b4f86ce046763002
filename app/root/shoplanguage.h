#pragma once

namespace marovelle {

// The shop's language, whatever the system's: every number, date and time is written the Vietnamese way
// (QLocale's default, which Qt Quick's Qt.locale() and the controls' locale follow), and the few texts that
// Qt draws itself (the dialogs' standard buttons, the file dialog's labels) read in Vietnamese. Qt 6.4 ships
// no Vietnamese translation of its own, so those texts come from a small table here.
namespace shoplanguage {

// After the application object exists and before any screen is made. The translator goes in once however
// often this runs.
void install();

} // namespace shoplanguage
} // namespace marovelle
