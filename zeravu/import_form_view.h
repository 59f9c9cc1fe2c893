#pragma once

#include "ui/wx/form_view.h"

namespace zeravu {

class TFImport;

// The import dialog on the desktop: the file and its encoding, the preview, and where the chosen
// column goes.
class TFImportView : public ui::wx::TFormView {
 public:
  TFImportView(ui::wx::WxScreen& screen, TFImport& form);
};

}  // namespace zeravu
