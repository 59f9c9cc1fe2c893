#pragma once

#include <memory>

#include "ui/wx/form_view.h"

namespace ui::wx {
class TTimerView;
}

namespace zarizelabels {

class TFAddressLabels;

// The label host's window: the address list with its open button, the sheet choice, the three
// buttons and a status line.
class TFAddressLabelsView : public ui::wx::TFormView {
 public:
  TFAddressLabelsView(ui::wx::WxScreen& screen, TFAddressLabels& form);
  ~TFAddressLabelsView() override;

 private:
  std::unique_ptr<ui::wx::TTimerView> FWaitTimer;
};

}  // namespace zarizelabels
