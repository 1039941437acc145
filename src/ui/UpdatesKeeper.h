#pragma once

class QWidget;

// Qt hands a widget its pending move and resize events when anything in the window is rendered
// (a grab, a transition's snapshot, the paint of a faded view), holding that widget's updates
// off meanwhile. A child it makes or adopts in that handler copies the held-off state, and Qt
// gives it back to the widget alone: the child would never be drawn again. The keeper, one
// process-wide filter installed as the application starts, gives a child its updates back as it
// is adopted unless they are off for real (setUpdatesEnabled(false) on it or an ancestor).
namespace UpdatesKeeper {

// Installs the filter once (the kit's containers call it; further calls do nothing).
void install();

// Whether updates are off for the view by a setUpdatesEnabled(false) on it or an ancestor.
bool switchedOff(const QWidget *view);

}  // namespace UpdatesKeeper
