#pragma once

#include <cstddef>
#include <memory>

#include "ui/wx/form_view.h"

namespace ui::wx {
class TTimerView;
}

namespace zarizezipcopy {

class TFZipCopy;

// The small window beside Zireziv that tells what was copied last. It goes from the screen once
// the form only serves the clipboard.
class TFZipCopyView : public ui::wx::TFormView {
 public:
  TFZipCopyView(ui::wx::WxScreen& screen, TFZipCopy& form);
  ~TFZipCopyView() override;

 private:
  TFZipCopy& FForm;
  std::unique_ptr<ui::wx::TTimerView> FPollTimer;
  std::size_t FChangedId;
};

}  // namespace zarizezipcopy
