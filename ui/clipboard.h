#pragma once

#include <string>

namespace ui {

// The desktop's clipboard, as a form needs it; the wx layer gives the real one.
class TClipboard {
 public:
  virtual ~TClipboard() = default;
  // Puts the text on the clipboard, for the next paste in any program. Throws
  // platform::Exception when the clipboard cannot be had.
  virtual void SetText(const std::string& text) = 0;
  // Whether the clipboard still holds the text set last: no other program has taken it since.
  virtual bool Holds() const = 0;
  // Offers the text to the desktop's clipboard manager, when one runs, to keep after this
  // program ends.
  virtual void HandToManager() = 0;
};

}  // namespace ui
