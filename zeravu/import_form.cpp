/*
 * Drives the import dialog: Open reads a preview of the file, and the preview's ColumnMapping, one
 * target per source column, is the state every control reads and changes. cbColumn picks a source
 * column, cbTarget shows and sets that column's target, and ShowPreview redraws the grid with
 * "source → target" headers after every change. Changing the encoding reads the file again and
 * carries the earlier targets over when the number of columns is the same. bbnOK closes only once
 * at least one column has a target.
 */
#include "zeravu/import_form.h"

#include <algorithm>

#include "addressbook/address_columns.h"
#include "platform/paths.h"
#include "ui/screen.h"

namespace zeravu {

namespace {

// Item 0 of cbTarget; choosing it stands for an empty target.
const char* const kNowhere = "(가져오지 않음)";

// The encodings the user may choose, in the order of cbEncoding.
constexpr addressbook::TextEncoding kEncodings[] = {addressbook::TextEncoding::Detect,
                                                    addressbook::TextEncoding::Utf8,
                                                    addressbook::TextEncoding::Cp949};

// kNowhere comes first, so a cbTarget index i above 0 is importable column i-1.
std::vector<std::string> TargetItems() {
  std::vector<std::string> items = {kNowhere};
  for (const addressbook::ColumnInfo& column : addressbook::ImportableColumns())
    items.emplace_back(column.Name);
  return items;
}

}  // namespace

TFImport::TFImport(ui::Screen& screen) : ui::TForm("TFImport"), FScreen(screen) {
  SetCaption("가져오기");
  FormStyle = ui::TFormStyle::StayOnTop;
  Position = ui::TPosition::MainFormCenter;
  ClientWidth = 700;
  ClientHeight = 420;
  Color = ui::clFormBlue;

  lblEncoding.SetCaption("문자 코드: ");
  cbEncoding.SetItems({"자동", "UTF-8", "CP949"});
  cbEncoding.OnChange = [this] { cbEncodingChange(); };
  lstPreview.OnTitleClick = [this](int col) { lstPreviewTitleClick(col); };
  lstPreview.OnClickCell = [this](int, int col) { lstPreviewTitleClick(col); };
  lblColumn.SetCaption("열: ");
  cbColumn.OnChange = [this] { cbColumnChange(); };
  lblTarget.SetCaption("넣을 곳: ");
  // Starts with no item chosen.
  cbTarget.SetItems(TargetItems(), -1);
  cbTarget.OnChange = [this] { cbTargetChange(); };
  bbnOK.SetCaption("가져오기");
  bbnOK.SetGlyph(ui::TGlyph::Ok);
  bbnOK.OnClick = [this] { bbnOKClick(); };
  bbnCancel.SetCaption("취소");
  bbnCancel.SetGlyph(ui::TGlyph::Cancel);
  bbnCancel.OnClick = [this] { bbnCancelClick(); };
}

addressbook::TextEncoding TFImport::Encoding() const {
  const int index = cbEncoding.ItemIndex();
  // Index 0 and -1 (nothing chosen) both give Detect; 1 and 2 pick the matching kEncodings entry.
  return index > 0 ? kEncodings[index] : addressbook::TextEncoding::Detect;
}

void TFImport::Open(const std::string& path) {
  FPath = path;
  FPreview.reset();
  // Each opened file starts with automatic detection, and with no preview to carry a mapping over
  // from another file.
  cbEncoding.SetItemIndex(0);
  ReadPreview();
}

void TFImport::ReadPreview() {
  // The previous preview is set aside only so that its mapping can be carried over.
  std::optional<addressbook::ImportPreview> before = std::move(FPreview);
  FPreview.reset();
  FReadError.clear();
  std::string kind;
  try {
    addressbook::ImportFile file(FPath, Encoding());
    kind = file.Kind() == addressbook::ImportKind::VCard ? " (vCard)" : " (CSV)";
    FPreview.emplace(file.Source(), kPreviewRows);
  } catch (const platform::EInOutError&) {
    // A file that cannot be opened goes to the caller, while content errors become FReadError; the
    // preview then stays empty and bbnOK is disabled.
    throw;
  } catch (const platform::Exception& e) {
    FReadError = e.what();
  }
  // The same columns read in another encoding still go where the user sent them.
  if (FPreview && before &&
      before->Mapping.SourceColumns().size() == FPreview->Mapping.SourceColumns().size()) {
    const std::size_t count = before->Mapping.SourceColumns().size();
    // Clearing every target first leaves, once the copy is done, exactly the targets the previous
    // mapping had.
    for (std::size_t i = 0; i < count; ++i) FPreview->Mapping.SetTarget(i, "");
    for (std::size_t i = 0; i < count; ++i)
      FPreview->Mapping.SetTarget(i, before->Mapping.Target(i));
  }
  // The kind suffix is empty when the file could not be read.
  lblFile.SetCaption(platform::FileNamePart(FPath) + kind);
  std::vector<std::string> columns;
  if (FPreview) columns = FPreview->Mapping.SourceColumns();
  // The first source column is chosen whenever there is one.
  cbColumn.SetItems(columns, columns.empty() ? -1 : 0);
  ShowPreview();
  ShowTarget();
}

void TFImport::ShowPreview() {
  std::vector<ui::TListColumn> columns;
  std::vector<std::vector<std::string>> rows;
  std::string problem;
  if (FPreview) {
    const addressbook::ColumnMapping& mapping = FPreview->Mapping;
    // The first grid column holds the row number, headed for cards or for lines by the preview's
    // row noun.
    columns.push_back({FPreview->RowNoun() == "card" ? "카드" : "줄", 4, false});
    for (std::size_t i = 0; i < mapping.SourceColumns().size(); ++i) {
      const std::string& target = mapping.Target(i);
      columns.push_back(
          {mapping.SourceColumns()[i] + " → " + (target.empty() ? kNowhere : target), 14, false});
    }
    for (std::size_t i = 0; i < FPreview->Rows().size(); ++i) {
      const addressbook::SourceRow& row = FPreview->Rows()[i];
      std::vector<std::string> cells = {std::to_string(row.Number)};
      cells.insert(cells.end(), row.Values.begin(), row.Values.end());
      rows.push_back(std::move(cells));
      // Only the first problem among the shown rows is kept; with none, the preview's overall
      // Error is used.
      if (problem.empty()) problem = FPreview->Problem(i);
    }
    if (problem.empty()) problem = FPreview->Error();
  }
  lstPreview.SetColumns(std::move(columns));
  lstPreview.SetRows(std::move(rows));
  // A read error takes precedence over a row problem.
  if (!FReadError.empty())
    lblProblem.SetCaption("읽을 수 없는 파일입니다: " + FReadError);
  else if (!problem.empty())
    lblProblem.SetCaption("가져올 수 없는 자료가 있습니다: " + problem);
  else
    lblProblem.SetCaption("");
  // bbnOK is enabled whenever a preview exists, even with a problem shown.
  bbnOK.SetEnabled(FPreview.has_value());
}

void TFImport::ShowTarget() {
  const int column = cbColumn.ItemIndex();
  if (!FPreview || column < 0) {
    cbTarget.SetItemIndex(-1);
    return;
  }
  const std::string& target = FPreview->Mapping.Target(static_cast<std::size_t>(column));
  const std::vector<std::string>& items = cbTarget.Items();
  const auto found = std::find(items.begin(), items.end(), target.empty() ? kNowhere : target);
  cbTarget.SetItemIndex(static_cast<int>(found - items.begin()));
}

void TFImport::cbEncodingChange() {
  ReadPreview();
}

void TFImport::lstPreviewTitleClick(int col) {
  // The first column is the row's number.
  if (col < 1) return;
  cbColumn.SetItemIndex(col - 1);
  ShowTarget();
}

void TFImport::cbColumnChange() {
  ShowTarget();
}

void TFImport::cbTargetChange() {
  const int column = cbColumn.ItemIndex();
  if (!FPreview || column < 0) return;
  addressbook::ColumnMapping& mapping = FPreview->Mapping;
  // Item 0, or no item chosen, gives an empty target.
  const std::string target = cbTarget.ItemIndex() > 0 ? cbTarget.Text() : std::string();
  // A column of the list takes one column of the file: the one that had it gives it up.
  for (std::size_t i = 0; i < mapping.SourceColumns().size(); ++i)
    if (!target.empty() && mapping.Target(i) == target) mapping.SetTarget(i, "");
  // If column 0 held "이름" and column 2 is now sent there, the loop clears column 0 before column 2
  // takes it.
  mapping.SetTarget(static_cast<std::size_t>(column), target);
  ShowPreview();
}

void TFImport::bbnOKClick() {
  if (!FPreview) return;
  bool any = false;
  for (std::size_t i = 0; i < FPreview->Mapping.SourceColumns().size(); ++i)
    any = any || !FPreview->Mapping.Target(i).empty();
  // A mapping with no target would import nothing, so the dialog stays open and says so.
  if (!any) {
    FScreen.MessageBox(this, "가져올 열을 하나 이상 고르십시오.", "알림", ui::TMsgButtons::Ok,
                       ui::TMsgIcon::None);
    return;
  }
  SetModalResult(ui::mrOk);
}

void TFImport::bbnCancelClick() {
  SetModalResult(ui::mrCancel);
}

}  // namespace zeravu
