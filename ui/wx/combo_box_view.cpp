/*
 * Mirrors a TComboBox in a wxChoice. The binding calls Refresh to copy the model's items and index
 * in, and the user's pick goes back through the binding's Guarded as Select.
 */
#include "ui/wx/combo_box_view.h"

#include "ui/wx/convert.h"

namespace ui::wx {

TComboBoxView::TComboBoxView(TFormView& form, wxWindow* parent, TComboBox& model,
                             const wxRect& rect)
    : wxChoice(parent, wxID_ANY, rect.GetPosition(), rect.GetSize()),
      FModel(model),
      FBinding(form, model, *this, [this] { Refresh(); }) {
  Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
    const int picked = GetSelection();
    FBinding.Guarded([this, picked] { FModel.Select(picked); });
  });
  FBinding.Refresh();
}

void TComboBoxView::Refresh() {
  wxArrayString items;
  for (const std::string& item : FModel.Items()) items.Add(ToWx(item));
  // An equal item list is not set again, so the control is not rebuilt when only the index
  // changed.
  if (GetStrings() != items) Set(items);
  // The model's -1 for no choice becomes wxNOT_FOUND.
  const int index = FModel.ItemIndex() < 0 ? wxNOT_FOUND : FModel.ItemIndex();
  if (GetSelection() != index) SetSelection(index);
}

}  // namespace ui::wx
