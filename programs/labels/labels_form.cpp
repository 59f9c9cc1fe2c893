/*
 * Runs the label host's dialog. It remembers an address list and a sheet in its own configuration
 * file, and starts Zeravu on the list as a child process. A 200 ms timer polls that child, and
 * then a SheetMaker that turns Zeravu's hand-off file into a PDF which the desktop viewer opens.
 * FZeravu and FMaker are never set together, because StartZeravu returns while Busy and MakeSheet
 * runs only after FZeravu was reset. Every path out of a run goes through Idle, which stops the
 * timer and enables the buttons again.
 */
#include "programs/labels/labels_form.h"

#include <fstream>
#include <iterator>
#include <utility>

#include "addressbook/hand_off_text.h"
#include "platform/child_process.h"
#include "platform/cp949.h"
#include "platform/errors.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/profile_file.h"
#include "programs/labels/label_sheets.h"
#include "programs/labels/sheet_maker.h"
#include "ui/screen.h"

namespace zarizelabels {

namespace {

// The section and keys live in the host's own FPlaces.ConfigFile, not in Zeravu's zeder.INI.
constexpr const char* kTitle = "주소록 라벨";
constexpr const char* kSection = "LABELS";
constexpr const char* kListKey = "LIST";
constexpr const char* kSheetKey = "SHEET";
// Looked for in AddressFolder only when no remembered list is a file.
constexpr const char* kSampleList = "주소록.mdb";
// Zeravu's exit code when it refused the launch token.
constexpr int kTokenRefused = 100;

constexpr const char* kReady = "주소록과 라벨 용지를 고르고 \"라벨 만들기\"를 누르세요.";
constexpr const char* kInZeravu = "Zeravu에서 인쇄할 주소를 선택하고 \"라벨 디자인\"을 누르세요.";
constexpr const char* kNoDesign = "Zeravu가 \"라벨 디자인\" 없이 닫혀 라벨을 만들지 않았습니다.";
constexpr const char* kMaking = "라벨 용지를 만드는 중입니다...";

// An empty path is false without asking the file system, so an empty edit or key counts as no
// file.
bool IsFile(const std::string& path) {
  return !path.empty() && platform::FileExists(path);
}

// The file name without its last extension ("주소록.mdb" gives "주소록").
std::string Stem(const std::string& path) {
  const std::string name = platform::FileNamePart(path);
  const std::size_t dot = name.rfind('.');
  // A leading dot is not an extension: ".mdb" stays ".mdb", while "a.b.mdb" gives "a.b".
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // Thrown from MakeSheet inside Poll, so tmWaitTimer catches it and shows it as an error.
  if (!file) throw platform::EInOutError(path + " cannot be read", 0);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

TFAddressLabels::TFAddressLabels(ui::Screen& screen, TLabelsPlaces places)
    : ui::TForm("TFAddressLabels"), FScreen(screen), FPlaces(std::move(places)) {
  SetCaption(kTitle);
  BorderStyle = ui::TBorderStyle::Dialog;
  Position = ui::TPosition::ScreenCenter;
  ClientWidth = 520;
  ClientHeight = 150;
  lblList.SetCaption("주소록");
  spbBrowse.SetCaption("찾기...");
  spbBrowse.SetGlyph(ui::TGlyph::Open);
  lblSheet.SetCaption("라벨 용지");
  spbMake.SetCaption("라벨 만들기");
  spbMake.SetGlyph(ui::TGlyph::Print);
  spbNewList.SetCaption("새 주소록");
  spbNewList.SetGlyph(ui::TGlyph::New);
  spbClose.SetCaption("닫기");
  spbClose.SetGlyph(ui::TGlyph::Cancel);
  // The timer stays off until StartZeravu; Idle turns it off again.
  tmWait.SetInterval(200);
  tmWait.SetEnabled(false);
  ODList.Title = "주소록 열기";
  ODList.FilterName = "주소록 (*.mdb)";
  ODList.FilterMask = "*.mdb";

  spbBrowse.OnClick = [this] { spbBrowseClick(); };
  spbMake.OnClick = [this] { spbMakeClick(); };
  spbNewList.OnClick = [this] { spbNewListClick(); };
  spbClose.OnClick = [this] { Close(); };
  cbSheet.OnChange = [this] { cbSheetChange(); };
  tmWait.OnTimer = [this] { tmWaitTimer(); };
  OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
}

TFAddressLabels::~TFAddressLabels() = default;

void TFAddressLabels::FormCreate() {
  // Falls back from the remembered list to the sample in AddressFolder; when neither exists the
  // edit stays empty and spbMakeClick asks for a list.
  const platform::ProfileSnapshot remembered = platform::ProfileFile(FPlaces.ConfigFile).Read();
  std::string list = remembered.ReadString(kSection, kListKey, "");
  if (!IsFile(list)) list = platform::JoinPath(FPlaces.AddressFolder, kSampleList);
  edtList.SetText(IsFile(list) ? list : "");

  const std::string sheet = remembered.ReadString(kSection, kSheetKey, kDefaultSheet);
  std::vector<std::string> captions;
  // The indexes follow LabelSheets' order, which SheetName relies on. A remembered name no longer
  // in the table falls back, so "a4-4x10" picks index 4, the a4-3x7 entry.
  int chosen = -1, fallback = 0;
  for (const LabelSheet& each : LabelSheets()) {
    if (each.Name == sheet) chosen = static_cast<int>(captions.size());
    if (each.Name == kDefaultSheet) fallback = static_cast<int>(captions.size());
    captions.push_back(each.Caption);
  }
  if (chosen < 0) chosen = fallback;
  // Setting the choice runs no OnChange: only the user's pick is a choice worth keeping again.
  cbSheet.SetItems(captions, chosen);
  Idle(kReady);
}

void TFAddressLabels::spbBrowseClick() {
  const std::string current = edtList.Text();
  // Cancelling the dialog leaves the edit as it was.
  ODList.InitialDir = IsFile(current) ? platform::FolderPart(current) : FPlaces.AddressFolder;
  if (!ODList.Execute(FScreen)) return;
  edtList.SetText(ODList.FileName);
}

void TFAddressLabels::spbMakeClick() {
  const std::string list = edtList.Text();
  if (!IsFile(list)) {
    Fail(list.empty() ? "주소록을 고르세요." : "주소록 파일이 없습니다:\n" + list);
    return;
  }
  // Mode 1 opens the given list; mode 0 lets Zeravu make a new one.
  StartZeravu(1, list);
}

void TFAddressLabels::spbNewListClick() {
  StartZeravu(0, "");
}

void TFAddressLabels::cbSheetChange() {
  Remember(kSheetKey, SheetName());
}

// FKeysBefore keeps Zeravu's last opened list, so ZeravuEnded can tell whether this run opened a
// different one.
void TFAddressLabels::StartZeravu(int mode, const std::string& list) {
  if (Busy()) return;
  const std::string zeravu = platform::JoinPath(FPlaces.ProgramFolder, "Zeravu");
  if (!IsFile(zeravu)) {
    Fail("Zeravu를 찾을 수 없습니다:\n" + zeravu);
    return;
  }
  platform::ProfileFile ini(IniPath());
  // Zeravu only ever sets the flag: a 1 left from an earlier run would pass for this one.
  addressbook::ClearDesignFlag(ini);
  FKeysBefore = addressbook::ReadZeravuKeys(ini);
  // A fixed first argument converted to CP949, then the mode, and for mode 1 the list.
  std::vector<std::string> arguments = {platform::ToCp949("(갑)"), std::to_string(mode)};
  if (mode == 1) arguments.push_back(list);
  // A private TMPDIR: in a shared one another user could plant hhh.csv and block the hand-off.
  FZeravu = std::make_unique<platform::ChildProcess>(
      zeravu, arguments,
      platform::ChildOptions{.Environment = {{"TMPDIR", FPlaces.WorkFolder}}, .OutputFile = ""});
  // FMode is read in ZeravuEnded. The list is kept only after the child object was made, so a
  // start that throws keeps the old choice.
  FMode = mode;
  if (mode == 1) Remember(kListKey, list);
  // Close stays enabled, but FormCloseQuery refuses while Busy.
  for (ui::TButton* button : {&spbBrowse, &spbMake, &spbNewList}) button->SetEnabled(false);
  lblStatus.SetCaption(kInZeravu);
  tmWait.SetEnabled(true);
}

void TFAddressLabels::tmWaitTimer() {
  // Whatever goes wrong once a child has ended ends the wait too, so the window never stays
  // waiting for nothing.
  try {
    Poll();
  } catch (const platform::Exception& e) {
    // Resetting the maker deletes its partial PDF through SheetMaker's destructor. Fail then stops
    // the timer.
    FMaker.reset();
    Fail(e.what());
  }
}

// An empty exit code means the child still runs. Each child is reset before its handler runs, so
// Busy is false there and MakeSheet can set FMaker, which the next tick then watches.
void TFAddressLabels::Poll() {
  if (FZeravu) {
    const std::optional<int> exitCode = FZeravu->ExitCode();
    if (!exitCode) return;
    FZeravu.reset();
    ZeravuEnded(*exitCode);
  } else if (FMaker) {
    const std::optional<std::string> complaint = FMaker->Result();
    if (!complaint) return;
    FMaker.reset();
    SheetEnded(*complaint);
  }
}

void TFAddressLabels::ZeravuEnded(int exitCode) {
  // Checked before the general non-zero case because it has a message of its own.
  if (exitCode == kTokenRefused) {
    Fail("Zeravu가 실행 토큰을 받아들이지 않았습니다. 설치가 올바른지 확인하세요.");
    return;
  }
  if (exitCode != 0) {
    Fail("Zeravu가 비정상적으로 끝났습니다 (종료 코드 " + std::to_string(exitCode) + ").");
    return;
  }
  // Read fresh from zeder.INI, which Zeravu wrote during the run.
  const addressbook::ZeravuKeys keys =
      addressbook::ReadZeravuKeys(platform::ProfileFile(IniPath()));
  // A new list is where Zeravu says it made one.
  const std::string made = platform::JoinPath(keys.OpenDir, keys.OpenName);
  // Example: OpenName went from "a.mdb" to "b.mdb" in the same folder, so newList is true. Only a
  // mode 0 run adopts the list, and only if the file exists.
  const bool newList = keys.OpenDir != FKeysBefore.OpenDir || keys.OpenName != FKeysBefore.OpenName;
  if (FMode == 0 && newList && IsFile(made)) {
    edtList.SetText(made);
    Remember(kListKey, made);
  }
  // Closing Zeravu without the design is no error: the host goes back to ready with a status line
  // and no message box.
  if (!keys.DesignOk) {
    Idle(kNoDesign);
    return;
  }
  MakeSheet(keys);
}

void TFAddressLabels::MakeSheet(const addressbook::ZeravuKeys& keys) {
  // hhh.csv is in WorkFolder because that folder was Zeravu's TMPDIR.
  const std::string handOffPath = platform::JoinPath(FPlaces.WorkFolder, "hhh.csv");
  if (!platform::FileExists(handOffPath)) {
    Fail("Zeravu가 넘겨준 라벨 자료가 없습니다:\n" + handOffPath);
    return;
  }
  const std::string handOff = ReadWhole(handOffPath);
  const std::size_t rows = addressbook::HandOffRows(handOff).size();
  // The first row is the header, so 4 rows make 3 labels and 1 row means nothing was selected.
  if (rows <= 1) {
    Fail(
        "선택된 주소가 없습니다. Zeravu에서 인쇄할 주소를 선택하고 \"라벨 디자인\"을 "
        "누르세요.");
    return;
  }
  const std::optional<std::string> glabels = platform::FindProgram(FPlaces.Glabels);
  if (!glabels) {
    Fail("라벨을 만드는 gLabels(" + FPlaces.Glabels +
         ")가 설치되어 있지 않습니다.\n설치하려면: sudo apt-get install glabels");
    return;
  }
  const std::string layout = platform::JoinPath(platform::JoinPath(FPlaces.ProgramFolder, "labels"),
                                                SheetName() + ".glabels");
  if (!IsFile(layout)) {
    Fail("라벨 용지 양식이 없습니다:\n" + layout);
    return;
  }
  platform::CreateFolders(FPlaces.OutputFolder);
  // The PDF is named after Zeravu's open list, else the edit's list, else a fixed name. "a.mdb"
  // gives OutputFolder/a.pdf, and an existing PDF of that name is replaced.
  const std::string stem = Stem(keys.OpenName.empty() ? edtList.Text() : keys.OpenName);
  FPdf = platform::JoinPath(FPlaces.OutputFolder, (stem.empty() ? "라벨" : stem) + ".pdf");
  FLabelCount = rows - 1;
  FMaker = std::make_unique<SheetMaker>(SheetMaker::TJob{.Glabels = *glabels,
                                                         .Layout = layout,
                                                         .HandOffCp949 = handOff,
                                                         .WorkFolder = FPlaces.WorkFolder,
                                                         .Pdf = FPdf});
  // The timer stays on, so Poll now watches FMaker.
  lblStatus.SetCaption(kMaking);
}

void TFAddressLabels::SheetEnded(const std::string& complaint) {
  if (!complaint.empty()) {
    Fail("gLabels가 라벨 용지를 만들지 못했습니다:\n" + complaint);
    return;
  }
  // Idle runs first, so the count shows whether or not a viewer is found.
  Idle("라벨 " + std::to_string(FLabelCount) + "개를 만들었습니다: " + FPdf);
  // The viewer is started only when it is on PATH; otherwise a message box tells the user where
  // the PDF is.
  if (platform::FindProgram(FPlaces.Viewer)) {
    platform::StartDetached(FPlaces.Viewer, {FPdf});
    return;
  }
  FScreen.MessageBox(this,
                     "라벨 용지를 만들었습니다:\n" + FPdf + "\nPDF를 열 프로그램(" +
                         FPlaces.Viewer + ")이 없으니 직접 열어 인쇄하세요.",
                     kTitle, ui::TMsgButtons::Ok, ui::TMsgIcon::Information);
}

void TFAddressLabels::FormCloseQuery(bool& canClose) {
  if (!Busy()) return;
  canClose = false;
  // The message names whichever child holds the window.
  FScreen.MessageBox(this,
                     FZeravu ? "Zeravu가 아직 실행 중입니다. Zeravu를 먼저 닫으세요."
                             : "라벨 용지를 만드는 중입니다. 끝난 뒤에 닫으세요.",
                     kTitle, ui::TMsgButtons::Ok, ui::TMsgIcon::Warning);
}

void TFAddressLabels::Idle(const std::string& status) {
  tmWait.SetEnabled(false);
  for (ui::TButton* button : {&spbBrowse, &spbMake, &spbNewList}) button->SetEnabled(true);
  lblStatus.SetCaption(status);
}

// The status returns to ready before the error box shows.
void TFAddressLabels::Fail(const std::string& text) {
  Idle(kReady);
  FScreen.MessageBox(this, text, kTitle, ui::TMsgButtons::Ok, ui::TMsgIcon::Error);
}

// A choice that cannot be kept (a read-only configuration folder) costs only the choice next
// time: it says so on the status line and stops nothing.
void TFAddressLabels::Remember(const std::string& key, const std::string& value) {
  try {
    // A fresh account may have no configuration folder yet.
    platform::CreateFolders(platform::FolderPart(FPlaces.ConfigFile));
    platform::ProfileFile(FPlaces.ConfigFile).WriteString(kSection, key, value);
  } catch (const platform::Exception& e) {
    lblStatus.SetCaption("선택을 기억하지 못했습니다 (" + FPlaces.ConfigFile + "): " + e.what());
  }
}

// Zeravu's zeder.INI beside the programs; its design flag is cleared before each run and its keys
// are read after it.
std::string TFAddressLabels::IniPath() const {
  return platform::JoinPath(FPlaces.ProgramFolder, "zeder.INI");
}

// Index -1 (nothing selected) gives kDefaultSheet. Any other index maps into LabelSheets because
// FormCreate filled the combo in that order.
std::string TFAddressLabels::SheetName() const {
  const int index = cbSheet.ItemIndex();
  const auto& sheets = LabelSheets();
  return index < 0 ? kDefaultSheet : sheets.at(static_cast<std::size_t>(index)).Name;
}

}  // namespace zarizelabels
