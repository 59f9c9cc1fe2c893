#pragma once

#include <wx/grid.h>

#include <cstddef>
#include <vector>

#include "ui/list_grid.h"
#include "ui/wx/control_binding.h"

namespace ui::wx {

class TFormView;

// The wx grid that shows a TListGrid: read-only cells, check-box columns, whole rows selected;
// clicks on cells and titles go to the model. The model must outlive the view.
class TListGridView : public wxGrid {
 public:
  TListGridView(TFormView& form, wxWindow* parent, TListGrid& model, const wxRect& rect);
  ~TListGridView() override;

 private:
  class Table;

  void SyncRows();
  void SyncCurrent();

  TListGrid& FModel;
  TControlBinding FBinding;
  std::size_t FRowsChangedId;
  std::vector<TListColumn> FShownColumns;
  bool FSyncing = false;
};

}  // namespace ui::wx
