// zarize-labels: "주소록 라벨" in the desktop's menu. The host of Zeravu a person starts: it runs
// Zeravu on an address list and turns what Zeravu hands over into a printable A4 label sheet.
#include <iostream>
#include <memory>

#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/single_instance.h"
#include "programs/labels/labels_form.h"
#include "programs/labels/labels_form_view.h"
#include "ui/instance_guard.h"
#include "ui/wx/application.h"
#include "ui/wx/wx_screen.h"

namespace {

// The view goes first, then the form, then the lock.
struct TProgram {
  std::unique_ptr<platform::InstanceLock> Lock;
  std::unique_ptr<zarizelabels::TFAddressLabels> Form;
  std::unique_ptr<zarizelabels::TFAddressLabelsView> View;
};

zarizelabels::TLabelsPlaces Places() {
  using platform::JoinPath;
  const std::string data = JoinPath(platform::DocumentsFolder(), "ZARIZE");
  return {.ProgramFolder = platform::ExecutableFolder(),
          .ConfigFile = JoinPath(platform::ConfigFolder(), "zarize-labels.INI"),
          .WorkFolder = platform::RuntimeFolder(),
          .AddressFolder = JoinPath(data, "DB/Address"),
          .OutputFolder = JoinPath(data, "Labels")};
}

}  // namespace

int main(int, char** argv) {
  return ui::wx::RunApplication(argv, [&](ui::wx::WxScreen& screen) {
    auto program = std::make_shared<TProgram>();
    // Two copies would share the hand-off file in the runtime folder.
    program->Lock = ui::CheckSingleInstance(
        screen, platform::FileNamePart(platform::ExecutablePath()), std::cerr);
    if (!program->Lock) return std::shared_ptr<void>();
    program->Form = std::make_unique<zarizelabels::TFAddressLabels>(screen, Places());
    program->View = std::make_unique<zarizelabels::TFAddressLabelsView>(screen, *program->Form);
    program->View->Guarded([&] { program->Form->FormCreate(); });
    program->View->Show();
    return std::shared_ptr<void>(program);
  });
}
