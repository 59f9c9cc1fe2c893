// Zeravu: the host starts it with the launch token, a mode and a database path.
#include <iostream>
#include <memory>

#include "addressbook/data_module.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/single_instance.h"
#include "postcode/zip_search.h"
#include "postcode/zip_search_view.h"
#include "ui/instance_guard.h"
#include "ui/wx/application.h"
#include "ui/wx/wx_screen.h"
#include "zeravu/duplicates_form_view.h"
#include "zeravu/entry_form.h"
#include "zeravu/entry_form_view.h"
#include "zeravu/environment.h"
#include "zeravu/groups_form_view.h"
#include "zeravu/import_form_view.h"
#include "zeravu/main_form.h"
#include "zeravu/main_form_view.h"
#include "zeravu/renewal_form_view.h"

namespace {

// Every form and the data module live from start-up to the end of the program; views are
// declared last so they go first.
struct TZeravu {
  // Members are built in declaration order, so dm and FZipSearch exist before FAddrInfoIn and
  // FMain take them. It also means FZipSearch reads ExecutableFolder before environment is moved
  // into FMain.
  TZeravu(ui::wx::WxScreen& screen, zeravu::TEnvironment environment)
      : FZipSearch(screen, environment.ExecutableFolder),
        FAddrInfoIn(screen, FZipSearch),
        FMain(screen, dm, FAddrInfoIn, std::move(environment)) {}

  addressbook::Tdm dm;
  postcode::TFZipSearch FZipSearch;
  zeravu::TFAddrInfoIn FAddrInfoIn;
  zeravu::TFMain FMain;
  std::unique_ptr<zeravu::TFMainView> mainView;
  std::unique_ptr<postcode::TZipSearchView> zipSearchView;
  std::unique_ptr<zeravu::TFAddrInfoInView> entryView;
  std::unique_ptr<zeravu::TFGroupsView> groupsView;
  std::unique_ptr<zeravu::TFDuplicatesView> duplicatesView;
  std::unique_ptr<zeravu::TFImportView> importView;
  std::unique_ptr<zeravu::TFRenewalView> renewalView;
  // Declared last, so the single-instance lock is released before any view or form is destroyed.
  std::unique_ptr<platform::InstanceLock> instance;
};

}  // namespace

int main(int argc, char** argv) {
  // The environment is read before the application starts and is moved into the program object
  // inside the callback.
  zeravu::TEnvironment environment = zeravu::TEnvironment::FromProcess(argc, argv);

  return ui::wx::RunApplication(argv, [&](ui::wx::WxScreen& screen) -> std::shared_ptr<void> {
    // The guard comes before any window: a second copy never makes one of its own.
    auto instance = ui::CheckSingleInstance(
        screen, platform::FileNamePart(platform::ExecutablePath()), std::cerr);
    // A null result means another copy holds the lock, so nothing of this program is built.
    if (!instance) return nullptr;
    auto program = std::make_shared<TZeravu>(screen, std::move(environment));
    program->instance = std::move(instance);
    program->mainView = std::make_unique<zeravu::TFMainView>(screen, program->FMain);
    // FormCreate needs the main view to exist already. When it ends the program, as it does on a
    // missing launch token, nothing is shown and no other view is made.
    program->FMain.FormCreate();
    if (screen.Terminated()) return program;
    program->mainView->Show();
    // The remaining views are made after the main window shows. The postcode form's FormCreate
    // runs once its view exists, in the same order as the main form.
    program->zipSearchView = std::make_unique<postcode::TZipSearchView>(
        screen, program->FZipSearch, postcode::TZipSearchView::TLayout::ZeravuDialog);
    program->FZipSearch.FormCreate();
    program->entryView = std::make_unique<zeravu::TFAddrInfoInView>(screen, program->FAddrInfoIn);
    program->groupsView = std::make_unique<zeravu::TFGroupsView>(screen, program->FMain.FGroups);
    program->duplicatesView =
        std::make_unique<zeravu::TFDuplicatesView>(screen, program->FMain.FDuplicates);
    program->importView = std::make_unique<zeravu::TFImportView>(screen, program->FMain.FImport);
    program->renewalView = std::make_unique<zeravu::TFRenewalView>(screen, program->FMain.FRenewal);
    return program;
  });
}
