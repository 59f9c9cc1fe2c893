#pragma once

#include <optional>
#include <string>

#include "addressbook/column_mapping.h"
#include "addressbook/import_file.h"
#include "addressbook/import_preview.h"
#include "addressbook/text_encoding.h"
#include "ui/button.h"
#include "ui/combo_box.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/list_grid.h"

namespace ui {
class Screen;
}

namespace zeravu {

// The import dialog: the first rows of a spreadsheet list or a vCard file with the column each
// value goes to. The user may read the file in another encoding and send any of its columns to
// another column of the address list, or nowhere; "가져오기" closes it with mrOk, and the main
// window then imports the whole file with the encoding and the mapping shown.
class TFImport : public ui::TForm {
 public:
  explicit TFImport(ui::Screen& screen);

  // Rows the preview shows.
  static constexpr std::size_t kPreviewRows = 20;

  ui::TLabel lblFile{"lblFile"};
  ui::TLabel lblEncoding{"lblEncoding"};
  ui::TComboBox cbEncoding{"cbEncoding"};
  ui::TListGrid lstPreview{"lstPreview"};
  ui::TLabel lblColumn{"lblColumn"};
  ui::TComboBox cbColumn{"cbColumn"};
  ui::TLabel lblTarget{"lblTarget"};
  ui::TComboBox cbTarget{"cbTarget"};
  ui::TLabel lblProblem{"lblProblem"};
  ui::TButton bbnOK{"bbnOK"};
  ui::TButton bbnCancel{"bbnCancel"};

  // Reads the first rows of the file at `path`, its encoding found out from its bytes. Throws
  // platform::EInOutError when the file cannot be opened; what its content makes impossible to
  // preview shows in lblProblem.
  void Open(const std::string& path);

  const std::string& FileName() const { return FPath; }
  addressbook::TextEncoding Encoding() const;
  // The file's first rows and the columns as the user left them; nothing when the file could not
  // be previewed.
  const std::optional<addressbook::ImportPreview>& Preview() const { return FPreview; }

  void cbEncodingChange();
  void lstPreviewTitleClick(int col);
  void cbColumnChange();
  void cbTargetChange();
  void bbnOKClick();
  void bbnCancelClick();

 private:
  // Reads the preview again in the chosen encoding; the mapping stays when the columns do.
  void ReadPreview();
  void ShowPreview();
  void ShowTarget();

  ui::Screen& FScreen;
  std::string FPath;
  std::optional<addressbook::ImportPreview> FPreview;
  std::string FReadError;  // why the file could not be previewed
};

}  // namespace zeravu
