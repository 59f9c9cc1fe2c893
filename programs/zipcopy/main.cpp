// zarize-zipcopy: "우편번호 찾기" in the desktop's menu. Starts Zireziv and puts every postcode
// the user picks in it on the clipboard, ready to paste.
#include <memory>

#include "platform/folders.h"
#include "platform/pick_channel.h"
#include "programs/zipcopy/zip_copy_form.h"
#include "programs/zipcopy/zip_copy_form_view.h"
#include "ui/wx/application.h"
#include "ui/wx/wx_clipboard.h"
#include "ui/wx/wx_screen.h"

namespace {

// The view goes first, then the form, then the clipboard it serves.
struct TProgram {
  ui::wx::WxClipboard Clipboard;
  std::unique_ptr<zarizezipcopy::TFZipCopy> Form;
  std::unique_ptr<zarizezipcopy::TFZipCopyView> View;
};

}  // namespace

int main(int, char** argv) {
  return ui::wx::RunApplication(argv, [&](ui::wx::WxScreen& screen) {
    auto program = std::make_shared<TProgram>();
    program->Form = std::make_unique<zarizezipcopy::TFZipCopy>(
        screen, program->Clipboard, platform::ExecutableFolder(), platform::PickEndpoint());
    program->View = std::make_unique<zarizezipcopy::TFZipCopyView>(screen, *program->Form);
    program->View->Guarded([&] { program->Form->FormCreate(); });
    program->View->Show();
    return std::shared_ptr<void>(program);
  });
}
