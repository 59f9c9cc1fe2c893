#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ui/clipboard.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/timer.h"

namespace platform {
class ChildProcess;
class PickReceiver;
}  // namespace platform
namespace ui {
class Screen;
}

namespace zarizezipcopy {

// A pick as the text a person pastes: the postcode, a blank and the address, in UTF-8 on one
// line ("110-033 서울특별시 종로구 청운동 1번지"); line breaks and tabs in either become blanks.
std::string ClipboardText(std::string_view pickBlock);

// "우편번호 찾기": starts Zireziv, receives each postcode it sends, puts it on the clipboard and
// shows what was copied in its small window. When Zireziv ends the window goes; on X11 the text
// on the clipboard lives only as long as the program that set it, so the program stays, without
// a window, and serves it until another program takes the clipboard over (a clipboard manager
// that took it included).
class TFZipCopy : public ui::TForm {
 public:
  // Zireziv is looked for in `programFolder`; picks are received at `endpoint`.
  TFZipCopy(ui::Screen& screen, ui::TClipboard& clipboard, std::string programFolder,
            std::string endpoint);
  ~TFZipCopy() override;

  ui::TLabel lblHint{"lblHint"};
  ui::TLabel lblCopied{"lblCopied"};
  ui::TTimer tmPoll{"tmPoll"};

  void FormCreate();
  void tmPollTimer();
  // The window's close box ends Zireziv; the program then ends as it does when Zireziv ends.
  void FormCloseQuery(bool& canClose);

  // Zireziv has ended: the window is hidden and only the clipboard is served.
  bool Serving() const { return FServing; }

 private:
  void Copy(const std::string& block);
  void ZirezivEnded(int exitCode);
  void End(int exitCode);

  ui::Screen& FScreen;
  ui::TClipboard& FClipboard;
  std::string FProgramFolder;
  std::string FEndpoint;
  std::unique_ptr<platform::PickReceiver> FReceiver;
  std::unique_ptr<platform::ChildProcess> FZireziv;
  bool FCopied = false;
  bool FServing = false;
};

}  // namespace zarizezipcopy
