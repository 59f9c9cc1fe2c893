#pragma once

#include <memory>

#include "ui/clipboard.h"

namespace ui::wx {

// The desktop's clipboard (not the primary selection) through GTK's own clipboard, which the
// toolkit runs on. On X11 a program serves what it put on the clipboard while it runs and owns
// it; GTK tells when another program takes it over, and Holds() then turns false. The toolkit's
// wxClipboard is not used: it keeps GTK believing it owns the clipboard after another program
// took it, and GTK then clears that program's clipboard when this one ends.
class WxClipboard : public TClipboard {
 public:
  void SetText(const std::string& text) override;
  bool Holds() const override { return *FHeld; }
  void HandToManager() override;

 private:
  std::shared_ptr<bool> FHeld = std::make_shared<bool>(false);
};

}  // namespace ui::wx
