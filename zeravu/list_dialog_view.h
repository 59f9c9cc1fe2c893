#pragma once

#include "ui/wx/form_view.h"

namespace ui {
class TButton;
class TLabel;
class TListGrid;
}  // namespace ui

namespace zeravu {

// The layout the list's dialogs share: a line of help at the top, the list taking the room the
// dialog has, and the two buttons at the bottom right.
void LayOutListDialog(ui::wx::TFormView& view, ui::TLabel& help, ui::TListGrid& list,
                      ui::TButton& ok, ui::TButton& cancel);

}  // namespace zeravu
