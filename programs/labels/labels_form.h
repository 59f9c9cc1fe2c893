#pragma once

#include <memory>
#include <optional>
#include <string>

#include "addressbook/host_settings.h"
#include "ui/button.h"
#include "ui/combo_box.h"
#include "ui/edit.h"
#include "ui/file_dialog.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/timer.h"

namespace platform {
class ChildProcess;
}
namespace ui {
class Screen;
}

namespace zarizelabels {

class SheetMaker;

// Where the label host finds and leaves things.
struct TLabelsPlaces {
  std::string ProgramFolder;  // Zeravu, its zeder.INI and the labels/ layouts
  std::string ConfigFile;     // the choices remembered from one start to the next
  std::string WorkFolder;     // a folder only the user can write: Zeravu's TMPDIR, gLabels' files
  std::string AddressFolder;  // where address lists are kept, for the open dialog
  std::string OutputFolder;   // where the PDF sheets go
  std::string Glabels = "glabels-3-batch";
  std::string Viewer = "xdg-open";
};

// "주소록 라벨": the host a person starts from the desktop's menu. It starts Zeravu on the chosen
// address list (mode 1, or mode 0 for a new one), waits for it without holding the window up,
// and when the user finished with "라벨 디자인" makes the chosen A4 sheet from hhh.csv with
// gLabels and opens the PDF in the desktop's viewer.
class TFAddressLabels : public ui::TForm {
 public:
  TFAddressLabels(ui::Screen& screen, TLabelsPlaces places);
  ~TFAddressLabels() override;

  ui::TLabel lblList{"lblList"};
  ui::TEdit edtList{"edtList"};
  ui::TButton spbBrowse{"spbBrowse"};
  ui::TLabel lblSheet{"lblSheet"};
  ui::TComboBox cbSheet{"cbSheet"};
  ui::TButton spbMake{"spbMake"};
  ui::TButton spbNewList{"spbNewList"};
  ui::TButton spbClose{"spbClose"};
  ui::TLabel lblStatus{"lblStatus"};
  ui::TTimer tmWait{"tmWait"};
  ui::TFileDialog ODList{ui::TFileDialog::TKind::Open};

  // The last list offered, else the sample's place in the user's folder when a list is there;
  // the sheet chosen last, else 3 x 7.
  void FormCreate();
  void spbBrowseClick();
  void spbMakeClick();
  void spbNewListClick();
  void cbSheetChange();
  void tmWaitTimer();
  void FormCloseQuery(bool& canClose);

  // Whether Zeravu or gLabels is at work, so the buttons wait.
  bool Busy() const { return FZeravu || FMaker; }

 private:
  void StartZeravu(int mode, const std::string& list);
  void Poll();
  void ZeravuEnded(int exitCode);
  void MakeSheet(const addressbook::ZeravuKeys& keys);
  void SheetEnded(const std::string& complaint);
  void Idle(const std::string& status);
  void Fail(const std::string& text);
  void Remember(const std::string& key, const std::string& value);
  std::string IniPath() const;
  std::string SheetName() const;

  ui::Screen& FScreen;
  TLabelsPlaces FPlaces;
  int FMode = 1;
  addressbook::ZeravuKeys FKeysBefore;
  std::unique_ptr<platform::ChildProcess> FZeravu;
  std::unique_ptr<SheetMaker> FMaker;
  std::string FPdf;
  std::size_t FLabelCount = 0;
};

}  // namespace zarizelabels
