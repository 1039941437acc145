#pragma once

class BaseSearchViewController;
class QWidget;

namespace SearchPanelLayout {
// The panels give their frames in screen points, as if they filled the screen behind the
// centre's ledge; the container puts them right of the ledge instead. This moves the idle bar
// and the pages back by the panel's own offset, so that they start where the ledge ends.
void placeBesideLedge(BaseSearchViewController *panel, QWidget *pages);
}  // namespace SearchPanelLayout
