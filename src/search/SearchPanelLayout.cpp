#include "search/SearchPanelLayout.h"

#include "shell/views/BaseSearchViewController.h"
#include "ui/ViewExtensions.h"

namespace SearchPanelLayout {

void placeBesideLedge(BaseSearchViewController *panel, QWidget *pages) {
    if (!panel) return;
    const int left = BaseSearchViewController::kIdleLedge - panel->x();
    if (pages) pages->move(left, pages->y());
    // While editing the bar spans the whole width and the ledge is 0: it stays as it is.
    if (SearchBar *bar = panel->searchBar(); bar && bar->width() < 320) bar->move(left, bar->y());
}

}  // namespace SearchPanelLayout
